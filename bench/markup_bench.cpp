// Times the Text menu's font command on the real text area: a 1 KB page beside a 100 MB one,
// caret (or a short selection) in the middle, for each way the command can go. The command
// reads only around the selection, so the two pages should cost about the same; "bare insert"
// is the buffer's own cost of such an edit, without the command.
//
//   QT_QPA_PLATFORM=offscreen quorta_bench_markup [MEGABYTES] [RUNS]
//
// Prints one line per page and case: median and maximum time per command in microseconds. Each
// command is undone (untimed) before the next run.
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "markup/TextCommands.h"

#include <QApplication>
#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using quorta::ScintillaBuffer;
using quorta::TextArea;
using quorta::TextCommand;

namespace {

using Clock = std::chrono::steady_clock;

// CR LF lines of markup with umlauts, so that UTF-8 and UTF-16 positions differ.
QByteArray makePage(qsizetype bytes)
{
    const QByteArray line = QString::fromUtf8("<p><font size=3 color=\"#000000\">Größe Übersicht für Kunden</font>"
                                              " und Straße</p>\r\n")
                                .toUtf8();
    QByteArray page = "<html><body bgcolor=\"#C0C0C0\">\r\n";
    page.reserve(bytes + line.size());
    while (page.size() < bytes)
        page += line;
    return page;
}

const TextCommand &command(const char *entry)
{
    for (const TextCommand &c : quorta::textCommands()) {
        if (!std::strcmp(c.entry, entry))
            return c;
    }
    std::fprintf(stderr, "no command %s\n", entry);
    std::exit(2);
}

struct Case
{
    const char *name;
    const char *entry;
    const char *anchor; // the caret goes relative to the first one in the page's second half
    int offset;
    int selLength;
};

// rewrite: caret behind the s of "size"; h3 writes what is there, so the page stays the same.
// add: caret behind the f of "font" (no size before it in the window) adds "size=N ".
// wrap at caret / wrap selection: no keyword near, a new font element.
constexpr Case kCases[] = {
    {"rewrite", "h3", "size=3", 1, 0},
    {"rewrite colour", "blkcolor", "color=", 1, 0},
    {"add to font", "h3", "font size", 1, 0},
    {"wrap at caret", "h3", "Kunden", 3, 0},
    {"wrap selection", "ccolor", "Kunden", 0, 6},
    // The yardstick: the buffer's own cost of inserting as much as "add to font" does.
    {"bare insert", nullptr, "font size", 1, 0},
};

struct Result
{
    double medianUs;
    double maxUs;
};

Result measure(TextArea &area, ScintillaBuffer &buffer, const Case &c, int position, int runs)
{
    const TextCommand *cmd = c.entry ? &command(c.entry) : nullptr;
    const auto bare = [&buffer] {
        quorta::UndoGroup group(buffer);
        buffer.setSelText(QStringLiteral("size=3 "));
    };
    std::vector<double> us;
    us.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        buffer.setSelStart(position);
        buffer.setSelLength(c.selLength);
        const auto t0 = Clock::now();
        if (cmd)
            cmd->run(buffer);
        else
            bare();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        // Taken back, so that every run meets the same line rather than one growing ever longer.
        area.undo();
        QCoreApplication::processEvents();
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us.back()};
}

void runPage(qsizetype bytes, int runs)
{
    TextArea area;
    ScintillaBuffer buffer(area);
    area.resize(800, 600);
    area.show();
    QByteArray page = makePage(bytes);
    const qsizetype size = page.size();
    if (!buffer.loadContent([&page](QByteArray &piece) { piece.swap(page); return true; }, size)) {
        std::fprintf(stderr, "load failed\n");
        std::exit(1);
    }
    QCoreApplication::processEvents();

    for (const Case &c : kCases) {
        const int middle = buffer.length() / 2;
        const qsizetype at = buffer.textRange(middle, 4096).indexOf(QLatin1String(c.anchor));
        if (at < 0) {
            std::fprintf(stderr, "no %s in the page\n", c.anchor);
            std::exit(1);
        }
        const Result r = measure(area, buffer, c, middle + int(at) + c.offset, runs);
        std::printf("bytes=%lld large=%d case=\"%s\" median_us=%.1f max_us=%.1f\n", static_cast<long long>(size), area.isLargeDocumentMode() ? 1 : 0, c.name, r.medianUs,
                    r.maxUs);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
    runPage(1000, runs);
    runPage(megabytes * 1000 * 1000, runs);
    return 0;
}
