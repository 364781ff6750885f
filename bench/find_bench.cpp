// Times the find window's commands on the real text area with a 100 MB page of CR LF lines with
// umlauts (about 1.2 million lines, each holding "Kunden" once): finding a match at the far end
// of the page, finding nothing (both passes over the whole page), and replacing every "Kunden".
//
//   QT_QPA_PLATFORM=offscreen quorta_bench_find [MEGABYTES] [RUNS]
//
// Prints one line per case: median and maximum milliseconds over the runs; for replace-all also
// the undo and the peak memory above the loaded page.
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "find/Finder.h"

#include <QApplication>
#include <QByteArray>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using quorta::Finder;
using quorta::FindRequest;
using quorta::ScintillaBuffer;
using quorta::TextArea;

namespace {

using Clock = std::chrono::steady_clock;

// Adds whole lines until the size is reached, so the page comes out slightly larger than asked.
// "Anfangswört" stands only at the start and "Schlußwört" only at the end, which makes a search
// for either cross nearly the whole page.
QByteArray makePage(qsizetype bytes)
{
    const QByteArray line = QString::fromUtf8("<p><font size=3 color=\"#000000\">Größe Übersicht für Kunden</font>"
                                              " und Straße</p>\r\n")
                                .toUtf8();
    QByteArray page = QString::fromUtf8("<html><body>\r\n<h1>Anfangswört</h1>\r\n").toUtf8();
    // Two lines of room cover the overshoot of less than one line and the closing lines, which are
    // shorter than one, so the page isn't copied again while it grows.
    page.reserve(bytes + 2 * line.size());
    while (page.size() < bytes)
        page += line;
    page += QString::fromUtf8("<p>Schlußwört</p>\r\n</body></html>\r\n").toUtf8();
    return page;
}

double ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The highest resident size so far, in kilobytes on Linux. It never falls, so a difference of two
// readings shows only growth beyond every earlier peak.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Stats
{
    double median;
    double max;
};

// Runs prepare before each measurement and outside the timing. The median is the element at size /
// 2 of the sorted times: the third of five, or the upper middle one of four. It needs at least one
// run.
Stats repeat(int runs, const std::function<void()> &prepare, const std::function<void()> &timed)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto t0 = Clock::now();
        timed();
        times.push_back(ms(t0));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

    TextArea area;
    ScintillaBuffer buffer(area);
    area.resize(1000, 700);
    area.show();
    buffer.setVisible(true);
    QByteArray page = makePage(megabytes * 1000 * 1000);
    // Taken before loading, because the callback swaps the bytes out of page.
    const qsizetype size = page.size();
    if (!buffer.loadContent([&page](QByteArray &piece) { piece.swap(page); return true; }, size)) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    // Work queued by loading is done here, so that it doesn't fall into the first timed case.
    QCoreApplication::processEvents();
    std::printf("page_bytes=%lld utf16_length=%d large_mode=%d\n", static_cast<long long>(size), buffer.length(),
                area.isLargeDocumentMode() ? 1 : 0);

    Finder finder(buffer);
    const int end = buffer.length();
    struct Case
    {
        const char *name;
        FindRequest request;
        int caret;
    };
    // The three flags are match case, whole word and backwards, in that order. The last number is
    // where the caret stands before each run: 0 and end put the whole page between caret and
    // match, end / 2 starts in the middle.
    const Case cases[] = {
        {"next at the far end, any case", {QString::fromUtf8("SCHLUßWÖRT"), false, false, false}, 0},
        {"next at the far end, match case", {QString::fromUtf8("Schlußwört"), true, false, false}, 0},
        {"next at the far end, whole word", {QString::fromUtf8("schlußwört"), false, true, false}, 0},
        {"backwards to the start, any case", {QString::fromUtf8("anfangswört"), false, false, true}, end},
        {"not found (whole page twice), any case", {QStringLiteral("nirgendwo"), false, false, false}, end / 2},
        {"not found (whole page twice), match case", {QStringLiteral("nirgendwo"), true, false, false}, end / 2},
        {"next nearby, any case", {QStringLiteral("kunden"), false, false, false}, end / 2},
    };
    for (const Case &c : cases) {
        QString note;
        // A hit moves the selection, so the caret is put back before every run; without that, the
        // second run would start from the first one's match. The note and position printed are
        // those of the last run.
        const Stats s = repeat(
            runs, [&] { buffer.setSelStart(c.caret); }, [&] { note = finder.findNext(c.request); });
        std::printf("case=\"%s\" median_ms=%.2f max_ms=%.2f found_at=%d note=\"%s\"\n", c.name, s.median, s.max,
                    buffer.selStart(), note.toUtf8().constData());
        std::fflush(stdout);
    }

    // Replace-all, then its undo; each run starts from the page as loaded.
    for (const bool matchCase : {false, true}) {
        std::vector<double> replaceMs, undoMs;
        long peak = 0;
        QString note;
        // At most three runs, however many were asked for, as each one changes every filler line
        // of the page and takes it back.
        for (int i = 0; i < std::min(runs, 3); ++i) {
            const long before = peakKb();
            auto t0 = Clock::now();
            note = finder.replaceAll({QStringLiteral("Kunden"), matchCase, false, false}, QStringLiteral("Kundinnen"));
            replaceMs.push_back(ms(t0));
            // Since the peak never falls, later runs often add nothing; the maximum keeps the
            // growth from the run that caused it.
            peak = std::max(peak, peakKb() - before);
            t0 = Clock::now();
            // A single undo is sent, timed apart from the replacement, and the next run relies on
            // it to bring the loaded page back.
            area.SendScintilla(QsciScintillaBase::SCI_UNDO);
            undoMs.push_back(ms(t0));
            // Handled after both timings, so repaints and other queued work count towards neither.
            QCoreApplication::processEvents();
        }
        std::sort(replaceMs.begin(), replaceMs.end());
        std::sort(undoMs.begin(), undoMs.end());
        // "Kundinnen" is three characters longer than "Kunden", so a replacement not fully undone
        // would leave length_after_undo above the utf16_length printed at the start.
        std::printf("case=\"replace all Kunden -> Kundinnen, %s\" median_ms=%.1f max_ms=%.1f undo_median_ms=%.1f "
                    "peak_growth_mb=%.0f note=\"%s\" length_after_undo=%d\n",
                    matchCase ? "match case" : "any case", replaceMs[replaceMs.size() / 2], replaceMs.back(),
                    undoMs[undoMs.size() / 2], peak / 1024.0, note.toUtf8().constData(), buffer.length());
        std::fflush(stdout);
    }
    return 0;
}
