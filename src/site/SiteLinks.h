#pragma once

#include "check/PageCheck.h"
#include "document/DocumentObserver.h"
#include "site/FolderCache.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quorta::site {

// The page check's rules for the page's links in the editor: each run gets the page's file as it
// stands and the cache of its folder, which a watcher keeps fresh; a change in the folder (a
// picture copied in) and a new name (Save As) check the page again without a key.
class SiteLinks final : public QObject, public DocumentObserver
{
public:
    SiteLinks(PageCheck &check, std::function<QString()> pagePath);
    ~SiteLinks() override;

    // The folder whose top a folder check took as the site's root, for pages inside it.
    void setRoot(const QString &root) { m_root = root; }
    FolderCache &cache() { return *m_cache; }

    void pageReplaced() override;

private:
    PageCheck &m_check;
    std::function<QString()> m_pagePath;
    std::shared_ptr<FolderCache> m_cache;
    QString m_root;
};

} // namespace quorta::site
