// The site's costs, on the folder bench/make_site.py writes (key=value lines):
//
//   quorta_bench_site folder DIR   the folder check on as many threads as cores, beside tidy's own
//                                  time for the same pages in one thread; the peak memory
//   quorta_bench_site page FILE    one page's check with its links (the peak, for the memory's ratio)
//   quorta_bench_site links FILE   the page check with links on beside off on the same page, taking
//                                  turns, median of 21 runs each
// Run each in a process of its own, so that the peaks do not mix.
#include "check/PageChecker.h"
#include "check/TidyRunner.h"
#include "files/DocumentFile.h"
#include "site/FolderCache.h"
#include "site/FolderCheck.h"
#include "site/PageReferences.h"
#include "site/SiteRules.h"
#include "text/MemoryBuffer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/resource.h>

using namespace quorta;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// tidy's stack needs the check lane's size: every run here goes on such a thread.
template <class F>
void onBigStack(F f)
{
    std::unique_ptr<QThread> thread(QThread::create(f));
    thread->setStackSize(256u << 20);
    thread->start();
    thread->wait();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: quorta_bench_site folder DIR | page FILE | links FILE\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    if (mode == u"folder") {
        QStringList problems;
        const QStringList pages = site::FolderCheck::listPages(path, &problems);
        // tidy alone, one thread, the same pages' bytes read beforehand.
        std::vector<QByteArray> bytes;
        for (const QString &page : pages) {
            QFile file(page);
            file.open(QIODevice::ReadOnly);
            bytes.push_back(file.readAll());
        }
        double tidyMs = 0;
        onBigStack([&] {
            const auto t0 = Clock::now();
            for (const QByteArray &b : bytes) {
                bool more = false;
                tidyRunner::run(b, true, pageChecker::kTidyLimit, &more);
            }
            tidyMs = msSince(t0);
        });
        const auto t0 = Clock::now();
        const site::FolderReport report = site::FolderCheck::checkFolder(path, {});
        const double folderMs = msSince(t0);
        int messages = 0;
        for (const site::PageReport &page : report.pages)
            messages += int(page.messages.size());
        std::printf("pages=%d\nthreads=%d\nmessages=%d\nfolder_ms=%.1f\ntidy_one_thread_ms=%.1f\nratio=%.2f\npeak_kb=%ld\n",
                    int(pages.size()), QThread::idealThreadCount(), messages, folderMs, tidyMs, folderMs / tidyMs,
                    peakKb());
        return 0;
    }
    MemoryBuffer buffer;
    OpenedPage opened;
    if (!readDocument(path, buffer, &opened)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    const QString text = buffer.text();
    const site::SiteRules rules(site::PagePlace{path, QFileInfo(path).absolutePath()},
                                std::make_shared<site::FolderCache>(false));
    if (mode == u"page") {
        onBigStack([&] { pageChecker::check(text, opened.encoding, &rules); });
        std::printf("page_peak_kb=%ld\n", peakKb());
        return 0;
    }
    std::vector<double> off;
    std::vector<double> on;
    size_t found = 0;
    onBigStack([&] {
        for (int round = 0; round < 21; ++round) {
            auto t0 = Clock::now();
            pageChecker::check(text, opened.encoding);
            off.push_back(msSince(t0));
            // A fresh cache each run, as the first run after opening the page has it.
            const site::SiteRules fresh(site::PagePlace{path, QFileInfo(path).absolutePath()},
                                        std::make_shared<site::FolderCache>(false));
            t0 = Clock::now();
            found = pageChecker::check(text, opened.encoding, &fresh).messages.size();
            on.push_back(msSince(t0));
        }
    });
    std::printf("page_kb=%lld\nlinks=%zu\nmessages=%zu\ncheck_off_ms=%.2f\ncheck_on_ms=%.2f\nadded_ms=%.2f\n",
                qint64(text.toUtf8().size() / 1024), site::findLinks(text).references.size(), found, median(off),
                median(on), median(on) - median(off));
    return 0;
}
