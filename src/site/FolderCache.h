#pragma once

#include "site/SiteDisk.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QMutex>
#include <QObject>
#include <QTimer>

namespace quorta::site {

// The disk as the site's check reads it, each folder listed once and each page's anchors read
// once, until a change says otherwise: with watch on, a file system watcher forgets a folder's
// listing when something in it changes and says so (changed(), a little after the last change);
// a page's anchors are read again when its size or time changed. Thread-safe: the check's
// threads ask, the watcher lives on the thread that made the cache.
class FolderCache final : public QObject, public SiteDisk
{
    Q_OBJECT

public:
    // Pages larger than this are not read for their anchors.
    static constexpr qint64 kAnchorPageBytes = qint64(5) << 20;
    // Folders listed at most; a site with more is no site this check reads whole.
    static constexpr int kMaxWatched = 1000;
    // Changes within this time are told once.
    static constexpr int kSettleMs = 150;

    explicit FolderCache(bool watch, QObject *parent = nullptr);

    std::shared_ptr<const FolderListing> listing(const QString &folder) override;
    std::shared_ptr<const PageAnchors> anchors(const QString &path) override;

    // Forgets everything read (a test, or a new page in another folder).
    void forgetAll();

signals:
    // Something in a watched folder changed: a check of a page there may find otherwise now.
    void changed();

private:
    void watchLater(const QString &folder);
    void folderChanged(const QString &folder);

    struct Anchors
    {
        qint64 size = -1;
        QDateTime modified;
        std::shared_ptr<const PageAnchors> anchors;
    };

    bool m_watch;
    QMutex m_mutex;
    QHash<QString, std::shared_ptr<const FolderListing>> m_listings;
    QHash<QString, Anchors> m_anchors;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_settle;
};

// Reads a page the way Open does (either encoding) and collects its anchors; known false when it
// is larger than limit bytes or cannot be read.
PageAnchors readAnchors(const QString &path, qint64 limit);

} // namespace quorta::site
