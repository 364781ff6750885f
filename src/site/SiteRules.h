#pragma once

#include "check/PageRules.h"
#include "site/SiteDisk.h"

#include <QString>

#include <memory>

namespace quorta::site {

// Where a page stands in its site: its file (empty for a page not saved yet) and the site's root
// folder, above which an address leads out of the site (the page's own folder unless a folder
// check says otherwise).
struct PagePlace
{
    QString path;
    QString root;
};

// The page's local references checked against the disk: files and folders that are missing or
// differ in letter case, fragments that name no anchor, addresses out of the site and on the
// author's own disk. External addresses are never fetched.
class SiteRules final : public PageRules
{
public:
    SiteRules(PagePlace place, std::shared_ptr<SiteDisk> disk);

    std::vector<CheckMessage> check(const QString &text) const override;
    // The same, and the pages of the site (absolute paths as the disk spells them) that the
    // text links to, for the folder check's pages that nothing links to.
    std::vector<CheckMessage> check(const QString &text, QStringList *linked) const;

    // The sentence for an unsaved page, whose files wait for a folder.
    static QString unsavedText();

private:
    PagePlace m_place;
    std::shared_ptr<SiteDisk> m_disk;
};

} // namespace quorta::site
