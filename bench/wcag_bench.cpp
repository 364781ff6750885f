// The accessibility check's figures: axe-core's run on a page of about 100 KB of ordinary markup
// after its rendering (from the Audit message to the Audited answer, the helper's side of the
// wire in this process, the renderer in the engine's), reading and placing its result (the
// editor's worker's part), the first run's cost of loading axe into the page, and the renderer's
// memory before axe and with it. Run under Xvfb or with QT_QPA_PLATFORM=offscreen:
//   QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=offscreen build/bench/quorta_bench_wcag [KB]
#include "previewhelper/qt/AxeRunner.h"
#include "previewhelper/qt/PaneServer.h"
#include "previewhelper/qt/PreviewWindow.h"
#include "wcag/AxeFindings.h"
#include "wcag/AxeRules.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace quorta;

namespace {

// Paragraphs, headings, lists, a table, links, pictures and a form, as a club's page has them,
// with a few faults among them.
QByteArray ordinaryPage(int kilobytes)
{
    QByteArray page = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>Verein</title>\n"
                      "<style>.blass { color: #aaaaaa; }</style>\n</head>\n<body>\n<header><nav><a href=\"index.htm\">Start</a> "
                      "<a href=\"termine.htm\">Termine</a></nav></header>\n<main>\n<h1>Verein</h1>\n";
    // The size is checked before each section, so the page ends up a little over the size asked
    // for, by the last section and the closing part. With 0, or an argument that is no number,
    // only the head, the heading and the form remain.
    for (int i = 0; page.size() < kilobytes * 1000; ++i) {
        // The counter spreads the faults: pictures 0, 7, 14 and so on have no alt text, and
        // sections 0, 11, 22 use the pale class from the head's style.
        page += "<h2>Abschnitt " + QByteArray::number(i) + "</h2>\n<p>Die Mitglieder treffen sich jeden Montag im Saal; "
                "<a href=\"seite" + QByteArray::number(i) + ".htm\">mehr über das Treffen</a> und "
                "<em>wichtige</em> Hinweise.</p>\n<ul><li>Chor<li>Turnen<li>Schach</ul>\n"
                "<img src=\"bild" + QByteArray::number(i) + ".png\" width=\"40\" height=\"30\"" + (i % 7 ? " alt=\"Foto\"" : "") + ">\n"
                "<table><tr><th>Tag<th>Zeit</tr><tr><td>Montag<td>19 Uhr</tr></table>\n"
                + (i % 11 ? QByteArray("<p>Text</p>\n") : QByteArray("<p class=\"blass\">Blasser Text</p>\n"));
    }
    page += "<form><label for=\"n\">Name</label><input id=\"n\"></form>\n</main>\n</body>\n</html>\n";
    return page;
}

long rssKb(qint64 pid)
{
    // A process can end between the listing and this read; it then counts as 0.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line looks like "VmRSS:   51200 kB": dropping six characters and the blanks leaves
    // "51200 kB", whose first word is the figure in kB.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The engine's processes below this one (the renderer and its zygotes), their resident memory.
long engineRssKb()
{
    // Child to parent, gathered in full first, since the walk below climbs through processes in
    // any order.
    QHash<qint64, qint64> parent;
    // Entries that are not numbers land on key 0. Even "self" does no harm there: its chain starts
    // at this process's parent and so never meets this process.
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // The process name stands in parentheses and may hold blanks, so the fields are counted
        // from behind it: "4242 (Web Content) S 4200 ..." leaves "S 4200 ...", and the second word
        // is the parent.
        if (stat.open(QIODevice::ReadOnly))
            parent.insert(pid.toLongLong(), stat.readAll().split(')').value(1).trimmed().split(' ').value(1).toLongLong());
    }
    long total = 0;
    const qint64 self = QCoreApplication::applicationPid();
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        // Climbs from the parent, so this process itself is not counted but descendants at any
        // depth are. A parent missing from the table gives 0, which ends the climb. Pages shared
        // between processes count once in each of them.
        for (qint64 up = it.value(); up > 1; up = parent.value(up, 0)) {
            if (up == self) {
                total += rssKb(it.key());
                break;
            }
        }
    }
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int kilobytes = argc > 1 ? std::atoi(argv[1]) : 100;
    PreviewWindow window;
    PaneReader reader;
    // The server's answers go straight into the reader, which is declared first and so outlives
    // the callback that refers to it.
    PaneServer server(window, [&](const QByteArray &bytes) { reader.feed(bytes); });
    const QByteArray page = ordinaryPage(kilobytes);
    const auto render = [&] {
        QSignalSpy rendered(&window, &PreviewWindow::rendered);
        server.feed(PaneWire::encode({PaneMessage::Page, {"", page, "0"}}));
        // The wait runs the event loop and gives false when no rendering is reported within 60
        // seconds.
        return rendered.wait(60000);
    };
    int run = 0;
    QByteArray json;
    const auto audit = [&] {
        // A new number for each run, so that a late answer to an earlier one is not taken for this
        // one's.
        const QByteArray id = QByteArray::number(++run);
        QElapsedTimer clock;
        clock.start();
        QByteArray options = wcag::runOptions();
        // Each name goes together with its quotes and the comma after it, so the list stays valid
        // JSON: "a","b" without a leaves "b".
        if (qEnvironmentVariableIsSet("QUORTA_BENCH_WITHOUT"))
            for (const QByteArray &rule : qgetenv("QUORTA_BENCH_WITHOUT").split(','))
                options.replace("\"" + rule + "\",", "");
        // Replaces the options whole, so names left out above no longer matter. The value a,b
        // becomes "a","b".
        if (qEnvironmentVariableIsSet("QUORTA_BENCH_ONLY"))
            options = "{\"runOnly\":{\"type\":\"rule\",\"values\":[\"" + qgetenv("QUORTA_BENCH_ONLY").replace(",", "\",\"")
                + "\"]},\"resultTypes\":[\"violations\",\"incomplete\"],\"selectors\":false,\"elementRef\":true,\"iframes\":false}";
        // Put in before the closing brace, so the value has to be bare members such as
        // "performanceTimer":true. Coming last, it also extends the options built from a single
        // list of rules.
        if (qEnvironmentVariableIsSet("QUORTA_BENCH_OPTIONS"))
            options.insert(options.size() - 1, "," + qgetenv("QUORTA_BENCH_OPTIONS"));
        server.feed(PaneWire::encode({PaneMessage::Audit, {id, options}}));
        // Events are processed here because the server works in this same thread; the answer
        // reaches the reader during them.
        while (clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            while (const auto m = reader.next())
                if (m->kind == PaneMessage::Audited && m->fields.value(0) == id) {
                    // Kept for the reading and placing below, and stored even when the run reports
                    // failure. Without an answer the previous run's text stays.
                    json = m->fields.value(2);
                    // A run that failed gives -1, as does one without an answer in time.
                    return m->fields.value(1) == "1" ? clock.nsecsElapsed() / 1e6 : -1.0;
                }
        }
        return -1.0;
    };
    if (!render())
        return 1;
    QTest::qWait(500);
    // Has to be read before the first audit, which brings axe into the page.
    const long before = engineRssKb();
    const double first = audit();
    QTest::qWait(500);
    const long with = engineRssKb();
    std::vector<double> runs;
    std::vector<double> reads;
    for (int i = 0; i < 7; ++i) {
        if (!render())
            return 1;
        // Must come before the reading below, which takes the JSON this run stores.
        runs.push_back(audit());
        QElapsedTimer clock;
        clock.start();
        // The time covers parsing, converting the page to text and placing the findings.
        const wcag::AxeOutcome outcome = wcag::parseAxeResult(json);
        const auto placed = wcag::placeFindings(QString::fromUtf8(page), outcome.findings);
        reads.push_back(clock.nsecsElapsed() / 1e6);
        if (i == 0)
            std::printf("findings=%zu\n", placed.size());
        if (i == 0 && qEnvironmentVariableIsSet("QUORTA_BENCH_PROFILE")) {
            // The slowest of axe's measures (options with "performanceTimer":true).
            std::vector<std::pair<double, QString>> timing;
            // Each entry is a name followed by its time; the pair turns them round so that sorting
            // goes by time, and the reverse iterators put the slowest first.
            for (const QJsonValue &entry : QJsonDocument::fromJson(json).object().value(QStringLiteral("timing")).toArray())
                timing.emplace_back(entry.toArray().at(1).toDouble(), entry.toArray().at(0).toString());
            std::sort(timing.rbegin(), timing.rend());
            // The rules' own time against the audit's: the rest is the pauses between them.
            double rules = 0;
            // Names with a '#' are phases within a rule, already part of that rule's own measure;
            // adding them would count their time twice.
            for (const auto &[ms, name] : timing)
                if (name.startsWith(QLatin1String("rule_")) && !name.contains(QLatin1Char('#')))
                    rules += ms;
            std::printf("  %8.1f ms  the rules together\n", rules);
            for (size_t k = 0; k < timing.size() && k < 30; ++k)
                std::printf("  %8.1f ms  %s\n", timing[k].first, qPrintable(timing[k].second));
        }
    }
    // Again on the same rendering: axe is loaded already.
    std::vector<double> again;
    // No rendering in between, so nothing is loaded again.
    for (int i = 0; i < 5; ++i)
        again.push_back(audit());
    std::sort(again.begin(), again.end());
    std::printf("run_loaded_ms_median=%.1f (axe already in the page)\n", again[again.size() / 2]);
    // Both the median and the maximum below rely on this order: of seven runs the fourth is the
    // median and the last the slowest.
    std::sort(runs.begin(), runs.end());
    std::sort(reads.begin(), reads.end());
    const QString folder = AxeRunner::axeFolder();
    // The real size, since the page overshoots the size asked for.
    std::printf("page_bytes=%lld\n", qlonglong(page.size()));
    std::printf("axe_bytes=%lld locale_bytes=%lld\n", qlonglong(QFile(folder + "/axe.min.js").size()),
                qlonglong(QFile(folder + "/de.json").size()));
    std::printf("first_run_ms=%.1f (axe loaded into the page, then run)\n", first);
    std::printf("run_ms_median=%.1f run_ms_max=%.1f (after each rendering, axe loaded anew)\n", runs[runs.size() / 2], runs.back());
    std::printf("read_and_place_ms_median=%.1f\n", reads[reads.size() / 2]);
    std::printf("engine_rss_before_mb=%.1f engine_rss_with_axe_mb=%.1f\n", before / 1024.0, with / 1024.0);
    return 0;
}
