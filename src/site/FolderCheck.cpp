/*
 * Lists the pages below a folder, checks them on several threads and reports their messages, their
 * failures and the pages no link leads to. Worker threads draw page indices from one atomic
 * counter and each writes only to the report at its index, so the reports need no lock. The site
 * rules run before the page checker, which gets their finished messages through a small adapter.
 * One FolderCache serves the whole run, and the link targets of the threads are merged under a
 * mutex. Unlinked pages are worked out after the threads have ended.
 */
#include "site/FolderCheck.h"

#include "check/PageChecker.h"
#include "files/DocumentFile.h"
#include "site/FolderCache.h"
#include "site/SiteRules.h"
#include "text/MemoryBuffer.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <QStringDecoder>

#include <algorithm>
#include <mutex>
#include <thread>

#include <dirent.h>

namespace quorta::site {
namespace {

int countIn(const std::vector<CheckMessage> &messages, CheckLevel level)
{
    return int(std::count_if(messages.begin(), messages.end(), [level](const CheckMessage &m) { return m.level == level; }));
}

// The names in folder whose bytes are no UTF-8: Qt's listing leaves them out, so they are read
// from the file system itself, to say that they were passed over.
QStringList namesNotUtf8(const QString &folder)
{
    QStringList out;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return out;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // A fresh decoder for each name keeps an error in one name from marking the next one as
        // bad.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = decoder.decode(name);
        if (decoder.hasError())
            out << decoded;
    }
    ::closedir(dir);
    // readdir gives names in no particular order; sorting keeps the problem list the same from run
    // to run.
    out.sort();
    return out;
}

// Walks depth first, with a folder's own pages ahead of those in its sub-folders: z.htm comes
// before a/b.htm. The entry count, the page list and the full flag span the whole walk, not one
// folder.
struct Lister
{
    QString root;
    QStringList pages;
    QStringList *problems;
    QSet<QString> seen; // canonical folders, against loops of links
    int entries = 0;
    bool full = false;

    void walk(const QString &folder)
    {
        // The canonical path resolves links, so a folder reached under a second name is
        // recognised. Each is read once per walk, and a later link to it ends here too.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (seen.contains(canonical)) {
            problems->append(QStringLiteral("Ordner-Verknüpfung im Kreis übergangen: %1")
                                 .arg(QDir(root).relativeFilePath(folder)));
            return;
        }
        seen.insert(canonical);
        QDir dir(folder);
        // Without the execute permission the names could be listed, but the files behind them
        // could not be examined.
        if (!QFileInfo(folder).isReadable() || !QFileInfo(folder).isExecutable()) {
            problems->append(QStringLiteral("Ordner nicht lesbar: %1").arg(QDir(root).relativeFilePath(folder)));
            return;
        }
        const QFileInfoList infos =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &name : namesNotUtf8(folder))
            problems->append(QStringLiteral("Name nicht lesbar (kein UTF-8), übergangen: %1")
                                 .arg(QDir(root).relativeFilePath(folder + u'/' + name)));
        QFileInfoList folders;
        for (const QFileInfo &info : infos) {
            // After a limit was met deeper down, the calls still due for other folders stop here
            // at their first entry, so the limit is reported only once.
            if (full)
                return;
            // Folders and files that are no pages count too. The return also leaves out the
            // sub-folders gathered so far.
            if (++entries > FolderCheck::kMaxEntries) {
                full = true;
                problems->append(QStringLiteral("Mehr als %1 Dateien: der Rest des Ordners wurde nicht gelesen")
                                     .arg(FolderCheck::kMaxEntries));
                return;
            }
            if (info.isDir()) {
                folders << info;
                continue;
            }
            if (!FolderCheck::isPage(info.fileName()) || !info.isFile())
                continue;
            // Exactly 5000 pages pass without a message; the 5001st sets full.
            if (pages.size() >= FolderCheck::kMaxPages) {
                full = true;
                problems->append(QStringLiteral("Mehr als %1 Seiten: nur die ersten %1 wurden geprüft")
                                     .arg(FolderCheck::kMaxPages));
                return;
            }
            pages << info.absoluteFilePath();
        }
        for (const QFileInfo &info : folders)
            walk(info.absoluteFilePath());
    }
};

// Fills the report of one page. A page that fails gets only its failure text and adds nothing to
// linked, which belongs to the calling thread.
void checkOne(PageReport &report, const QString &root, const FolderCheck::Options &options,
              const std::shared_ptr<FolderCache> &cache, QStringList &linked)
{
    const QFileInfo info(report.path);
    // A page supplied by openPage skips the tests for existence and size below, so it is checked
    // even above kMaxPageBytes.
    std::optional<OpenPage> open = options.openPage ? options.openPage(report.path) : std::nullopt;
    if (!open) {
        if (!info.exists() || !info.isReadable()) {
            report.failure = QStringLiteral("Datei nicht lesbar");
            return;
        }
        if (info.size() > FolderCheck::kMaxPageBytes) {
            report.failure = QStringLiteral("größer als %1 MB, nicht geprüft (im Editor mit F8 prüfen)")
                                 .arg(FolderCheck::kMaxPageBytes >> 20);
            return;
        }
        MemoryBuffer buffer;
        OpenedPage opened;
        if (!readDocument(report.path, buffer, &opened)) {
            report.failure = QStringLiteral("Datei nicht lesbar");
            return;
        }
        open = OpenPage{buffer.text(), opened.encoding};
    }
    const SiteRules rules(PagePlace{report.path, root}, cache);
    // The links first, on this thread, while another thread's page is in tidy.
    QStringList pageLinks;
    std::vector<CheckMessage> own = rules.check(open->text, &pageLinks);
    linked << pageLinks;
    // Wraps the finished messages as PageRules, the form in which they are passed to
    // pageChecker::check. Its check ignores the text, so the site rules are not run a second time.
    struct Given final : PageRules
    {
        std::vector<CheckMessage> messages;
        std::vector<CheckMessage> check(const QString &) const override { return messages; }
    } given;
    given.messages = std::move(own);
    CheckResult result = pageChecker::check(open->text, open->encoding, &given);
    if (result.tooDeep) {
        CheckMessage m;
        m.level = CheckLevel::Warning;
        m.key = "TOO_DEEP";
        m.text = pageChecker::tooDeepText();
        result.messages.insert(result.messages.begin(), m);
    }
    report.messages = std::move(result.messages);
    report.cut = result.cut;
}

} // namespace

int PageReport::count(CheckLevel level) const
{
    return countIn(messages, level);
}

int FolderReport::count(CheckLevel level) const
{
    int n = 0;
    for (const PageReport &page : pages)
        n += page.count(level);
    // Unlinked pages count as notes although they have no CheckMessage: 3 notes in the pages and 2
    // unlinked pages give 5.
    return n + (level == CheckLevel::Note ? int(unlinked.size()) : 0);
}

bool FolderCheck::isPage(const QString &name)
{
    return name.endsWith(u".htm", Qt::CaseInsensitive) || name.endsWith(u".html", Qt::CaseInsensitive);
}

QStringList FolderCheck::listPages(const QString &root, QStringList *problems)
{
    QStringList ignored;
    // The initialisers follow the order of Lister's members, so a member added or moved there must
    // be matched here.
    Lister lister{QDir(root).absolutePath(), {}, problems ? problems : &ignored, {}, 0, false};
    lister.walk(lister.root);
    return lister.pages;
}

FolderReport FolderCheck::checkPages(const QString &root, const QStringList &paths, const Options &options)
{
    FolderReport report;
    report.root = QDir(root).absolutePath();
    // Sized before the threads start, because growing the vector later would invalidate the
    // references they hold.
    report.pages.resize(size_t(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        report.pages[size_t(i)].path = paths[i];
        report.pages[size_t(i)].relative = QDir(report.root).relativeFilePath(paths[i]);
    }
    // Without a watcher a folder keeps its first stored listing until the run ends.
    auto cache = std::make_shared<FolderCache>(false);
    // No more threads than pages: 8 cores and 3 pages give 3. The inner max keeps the upper bound
    // at 1 for an empty list, as clamp needs bounds in order.
    const int threads = std::clamp(options.threads > 0 ? options.threads : QThread::idealThreadCount(), 1,
                                   std::max(1, int(paths.size())));
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    QSet<QString> linked;
    // Each thread collects its links in a list of its own and takes the lock once, at its end. A
    // cancel is noticed between pages, not within one.
    auto work = [&] {
        QStringList mine;
        for (int i = next++; i < int(paths.size()); i = next++) {
            if (options.cancel && options.cancel->load())
                break;
            checkOne(report.pages[size_t(i)], report.root, options, cache, mine);
            // Progress calls can overtake each other: the thread that counted 5 may report before
            // the one that counted 4.
            const int now = ++done;
            if (options.progress)
                options.progress(now, int(paths.size()));
        }
        const std::lock_guard lock(mutex);
        for (const QString &page : mine)
            linked.insert(page);
    };
    // tidy recurses deeply on nested pages: each thread gets the check lane's stack.
    std::vector<std::unique_ptr<QThread>> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back(QThread::create(work));
        running.back()->setStackSize(256u << 20);
        running.back()->start();
    }
    // The threads use this function's locals by reference, so they must end before it returns;
    // only then is linked complete.
    for (auto &thread : running)
        thread->wait();
    report.cancelled = options.cancel && options.cancel->load();
    // Pages skipped by a cancel have given no links, so their targets would wrongly appear as
    // unlinked.
    if (report.cancelled)
        return report;
    for (int i = 0; i < int(report.pages.size()); ++i) {
        const PageReport &page = report.pages[size_t(i)];
        const QString name = QFileInfo(page.path).fileName().toLower();
        // An index page directly in the root is where a visitor enters and needs no link; one in a
        // sub-folder does.
        const bool entry = !page.relative.contains(u'/') && (name == u"index.htm" || name == u"index.html");
        if (!entry && page.failure.isEmpty() && !linked.contains(page.path))
            report.unlinked.push_back(i);
    }
    return report;
}

FolderReport FolderCheck::checkFolder(const QString &root, const Options &options)
{
    QStringList problems;
    const QStringList pages = listPages(root, &problems);
    FolderReport report = checkPages(root, pages, options);
    report.problems = problems + report.problems;
    return report;
}

} // namespace quorta::site
