/*
 * Answers questions about folders and page anchors from two maps that one mutex guards. Disk reads
 * run outside the lock, so two threads may read the same folder at once, and the later insert
 * replaces the earlier one. With watching on, a reported folder change drops the listings and
 * starts the settle timer, whose timeout emits changed(). Anchors do not depend on the watcher:
 * each request compares the page's size and time with the stored ones.
 */
#include "site/FolderCache.h"

#include "files/DocumentFile.h"
#include "site/PageReferences.h"
#include "text/MemoryBuffer.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutexLocker>

namespace quorta::site {

PageAnchors readAnchors(const QString &path, qint64 limit)
{
    PageAnchors out;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > limit)
        return out;
    MemoryBuffer buffer;
    if (!readDocument(path, buffer))
        return out;
    out.known = true;
    out.anchors = findAnchors(buffer.text());
    return out;
}

FolderCache::FolderCache(bool watch, QObject *parent) : QObject(parent), m_watch(watch)
{
    // Starting a running timer begins its interval again: changes at 0, 100 and 200 ms give one
    // changed() at about 350 ms.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &FolderCache::changed);
    if (m_watch) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderCache::folderChanged);
    }
}

std::shared_ptr<const FolderListing> FolderCache::listing(const QString &folder)
{
    {
        QMutexLocker lock(&m_mutex);
        if (auto found = m_listings.value(folder))
            return found;
    }
    auto listing = std::make_shared<FolderListing>();
    QDir dir(folder);
    if (dir.exists() && QFileInfo(folder).isReadable()) {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        listing->readable = true;
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const QString name = info.fileName();
            listing->names.insert(name, info.isDir());
            listing->folded.insert(name.toLower(), name);
        }
    }
    {
        QMutexLocker lock(&m_mutex);
        // With watching on, a folder beyond the first 1000 is not stored and is listed afresh at
        // each request; without it there is no limit.
        if (m_listings.size() < kMaxWatched || !m_watch)
            m_listings.insert(folder, listing);
    }
    if (m_watch)
        watchLater(folder);
    return listing;
}

std::shared_ptr<const PageAnchors> FolderCache::anchors(const QString &path)
{
    const QFileInfo info(path);
    // A missing page is stored with size -1, which no existing file has, so the entry stops
    // matching once the page is created.
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.lastModified();
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_anchors.constFind(path);
        if (found != m_anchors.constEnd() && found->size == size && found->modified == modified)
            return found->anchors;
    }
    auto read = std::make_shared<const PageAnchors>(readAnchors(path, kAnchorPageBytes));
    QMutexLocker lock(&m_mutex);
    m_anchors.insert(path, {size, modified, read});
    return read;
}

void FolderCache::forgetAll()
{
    QMutexLocker lock(&m_mutex);
    m_listings.clear();
    m_anchors.clear();
}

void FolderCache::watchLater(const QString &folder)
{
    // The watcher belongs to this object's thread; a check's thread asks it there.
    QMetaObject::invokeMethod(
        this,
        [this, folder] {
            if (m_watcher->directories().size() < kMaxWatched && !m_watcher->directories().contains(folder))
                m_watcher->addPath(folder);
        },
        Qt::QueuedConnection);
}

void FolderCache::folderChanged(const QString &folder)
{
    {
        // A folder made in it (bilder/) was listed as missing: every listing may be old now.
        Q_UNUSED(folder);
        QMutexLocker lock(&m_mutex);
        m_listings.clear();
    }
    m_settle.start();
}

} // namespace quorta::site
