#include "site/SiteLinks.h"

#include "site/SiteRules.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace quorta::site {

SiteLinks::SiteLinks(PageCheck &check, std::function<QString()> pagePath)
    : m_check(check), m_pagePath(std::move(pagePath)),
      // A run on the check's lane may hold the cache last, after the window has gone: the cache,
      // its watcher and its timer then go on the thread they belong to.
      m_cache(new FolderCache(true), [](FolderCache *cache) {
          if (cache->thread() == QThread::currentThread())
              delete cache;
          else
              cache->deleteLater();
      })
{
    m_check.setRules([this]() -> std::shared_ptr<const PageRules> {
        const QString path = m_pagePath ? m_pagePath() : QString();
        QString root;
        if (!path.isEmpty() && !m_root.isEmpty()) {
            const QString folder = QFileInfo(path).absolutePath();
            if (folder == m_root || folder.startsWith(m_root + u'/'))
                root = m_root;
        }
        return std::make_shared<SiteRules>(PagePlace{path, root}, m_cache);
    });
    connect(m_cache.get(), &FolderCache::changed, this, [this] { m_check.refresh(); });
}

SiteLinks::~SiteLinks()
{
    m_check.setRules({});
}

void SiteLinks::pageReplaced()
{
    // Save As gives the page a folder; the text's own replaced() does not hear of it.
    m_check.refresh();
}

} // namespace quorta::site
