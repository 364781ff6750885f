#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

namespace quorta::site {

// The names in one folder of the disk, as read at one moment.
struct FolderListing
{
    bool readable = false;
    QHash<QString, bool> names;     // name -> is a folder
    QHash<QString, QString> folded; // lower case -> a name of the folder with it
};

// The anchors of a page on the disk; known is false for a page that was not read (too large,
// unreadable).
struct PageAnchors
{
    bool known = false;
    QSet<QString> anchors;
};

// What the site's check reads of the disk, behind an interface so that the editor answers from a
// cache a watcher keeps fresh, the command line from a plain one, and tests from a fake. Called
// from the check's threads.
class SiteDisk
{
public:
    virtual ~SiteDisk() = default;
    // The folder's names (absolute path, no '/' at its end).
    virtual std::shared_ptr<const FolderListing> listing(const QString &folder) = 0;
    // The ids and a names of the page at path.
    virtual std::shared_ptr<const PageAnchors> anchors(const QString &path) = 0;
};

} // namespace quorta::site
