#pragma once

#include "check/CheckMessage.h"
#include "encoding/PageEncoding.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace quorta::site {

// One page's findings in a folder check.
struct PageReport
{
    QString path;     // absolute
    QString relative; // below the checked folder, as listed
    std::vector<CheckMessage> messages;
    bool cut = false;
    QString failure;  // why it was not checked; empty when it was
    int count(CheckLevel level) const;
};

// What a folder check found: the pages in the order listed, what kept a part of the folder from
// being read (a loop, an unreadable folder, too many pages), the pages nothing links to.
struct FolderReport
{
    QString root;
    std::vector<PageReport> pages;
    QStringList problems;
    std::vector<int> unlinked; // indices into pages
    bool cancelled = false;
    int count(CheckLevel level) const;
};

// The page as the editor holds it, for the page that is open with unsaved changes.
struct OpenPage
{
    QString text;
    PageEncoding encoding = PageEncoding::Utf8;
};

// Checks every page of a folder (.htm and .html, in its sub-folders too, either encoding) as the
// page check does, each against the folder as the site's root, on threads of their own; the
// text's part of each check runs in parallel, tidy's take turns.
class FolderCheck
{
public:
    // More pages than this are not checked: a folder this big is no hand-written site.
    static constexpr int kMaxPages = 5000;
    // Names looked at at most while listing (a home folder chosen by mistake).
    static constexpr int kMaxEntries = 200000;
    // Pages larger than this are left out of the folder's check (the editor checks them on F8).
    static constexpr qint64 kMaxPageBytes = qint64(5) << 20;

    struct Options
    {
        int threads = 0; // 0: as many as cores
        // The editor's page when it is the file at path: checked as it stands.
        std::function<std::optional<OpenPage>(const QString &path)> openPage;
        // Called from the check's threads after each page.
        std::function<void(int done, int total)> progress;
        const std::atomic<bool> *cancel = nullptr;
    };

    // The pages below root (sorted), the problems met on the way into problems.
    static QStringList listPages(const QString &root, QStringList *problems);

    // Checks the pages at paths (absolute), with root as the site's root for all of them.
    static FolderReport checkPages(const QString &root, const QStringList &paths, const Options &options);
    // Lists the folder and checks its pages.
    static FolderReport checkFolder(const QString &root, const Options &options);

    static bool isPage(const QString &name);
    // The note for a page that no page of the folder links to.
    static QString unlinkedText(const QString &relative)
    {
        return QStringLiteral("Keine Seite verweist auf %1").arg(relative);
    }
};

} // namespace quorta::site
