// The preview window's costs on generated pages of the editor's own markup:
//   key    typing in the middle of the page, key handled and repainted, with the preview open
//          beside the same with no preview at all (alternating rounds in one process);
//   move   arrow keys (small caret moves) with and without the preview, and far jumps
//          (Ctrl+End / Ctrl+Home) with it, which scroll it;
//   update one rendering: what the hand-over of the text blocks the window for, the time
//          from the request to the renderer's finished page (in its own process), and how long
//          the GUI thread was held meanwhile in one piece at most and in all (a timer every
//          millisecond that comes late: the web engine's own side of a load runs on that thread);
//   first  from the window's first showing (the web engine starting) to the first page;
//   rss    of this process and of the web engine's processes, in MB.
// The window stays in this process, as in the preview's helper (the program itself only hands the
// text to that process: bench/preview_x.sh measures the program).
// Prints key=value lines per page; preview.sh runs it under Xvfb and prints the table.
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "preview/UpdateSchedule.h"
#include "preview/qt/PreviewHost.h"
#include "preview/qt/RemotePane.h"
#include "previewhelper/qt/PaneServer.h"
#include "previewhelper/qt/PreviewProfile.h"
#include "previewhelper/qt/PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quorta;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double maximum(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// The markup the editor's commands write: sizes, colours, alignment, styles, tables, lists,
// lines, pictures and links, in the proportions of a hand-made page.
QString generatePage(qsizetype bytes)
{
    QString page = QStringLiteral("<html><title>Hier Seitenname eingeben</title>\r\n"
                                  "<body bgcolor=\"#C0C0C0\" link=\"#6633FF\" background=\"hinter.gif\">\r\n");
    const char *colors[] = {"#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#FF00FF", "#00FFFF"};
    for (int i = 0; page.size() < bytes; ++i) {
        switch (i % 8) {
        case 0:
            page += QStringLiteral("<h%1>Abschnitt %2</h%1>\r\n").arg(1 + i % 6).arg(i);
            break;
        case 1:
        case 2:
        case 5:
            page += QStringLiteral("<p align=\"center\"><font size=\"%1\" color=\"%2\">Absatz %3 mit <b>fettem</b>, "
                                   "<i>kursivem</i> und <u>unterstrichenem</u> Text, der lang genug ist, um in "
                                   "der Vorschau umzubrechen.</font></p>\r\n")
                        .arg(1 + i % 7).arg(QLatin1String(colors[i % 6])).arg(i);
            break;
        case 3:
            page += QStringLiteral("<table border=\"1\" width=\"80%\"><tr><td>Zelle %1</td><td>Zelle</td></tr>\r\n"
                                   "<tr><td colspan=\"2\">breite Zelle mit <a href=\"seite%1.htm\">Link</a></td></tr>"
                                   "</table>\r\n").arg(i);
            break;
        case 4:
            page += QStringLiteral("<ul>\r\n<li>Punkt eins\r\n<li>Punkt zwei\r\n<li>Punkt drei\r\n</ul>\r\n");
            break;
        case 6:
            page += QStringLiteral("<img src=\"bild%1.gif\" width=\"40\" height=\"30\"><br>\r\n<hr size=\"2\" width=\"50%\">\r\n").arg(i % 10);
            break;
        default:
            page += QStringLiteral("Text ohne Absatz, nur mit Zeilenumbruch %1<br>\r\n").arg(i);
            break;
        }
    }
    return page + QStringLiteral("</body></html>\r\n");
}

// Pages made to hurt the browser: deep nesting, unclosed tags, binary bytes.
QString hostilePage(qsizetype bytes)
{
    QString page;
    quint32 seed = 7;
    while (page.size() < bytes) {
        page += QStringLiteral("<table><tr><td><ul><li><b><font size=7>");
        for (int i = 0; i < 200; ++i) {
            seed = seed * 1103515245u + 12345u;
            page += QChar(char16_t((seed >> 16) & 0xFF));
        }
    }
    return page;
}

// Resident memory of one process, in MB.
double rssMb(const QString &pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The web engine's processes: every descendant of this one.
double childrenRssMb()
{
    double sum = 0;
    QStringList parents{QString::number(QCoreApplication::applicationPid())};
    for (int depth = 0; depth < 4 && !parents.isEmpty(); ++depth) {
        QStringList next;
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (parents.contains(QString::fromLatin1(fields.value(1)))) {
                next << pid;
                sum += rssMb(pid);
            }
        }
        parents = next;
    }
    return sum;
}

// Waits for the renderer to finish the page handed over; the time it took in ms.
// The GUI thread's holds while it runs: a timer due every millisecond, and how late each comes.
class Holds final : public QObject
{
public:
    Holds()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const auto now = Clock::now();
            const double gap = std::chrono::duration<double, std::milli>(now - m_last).count() - 1.0;
            m_last = now;
            m_longest = std::max(m_longest, gap);
            if (gap > 1.0)
                m_total += gap;
        });
        m_last = Clock::now();
        m_timer.start();
    }
    double longestMs() const { return m_longest; }
    // Only holds of more than a millisecond, each counted whole.
    double totalMs() const { return m_total; }

private:
    QTimer m_timer;
    Clock::time_point m_last;
    double m_longest = 0, m_total = 0;
};

double waitRendered(PreviewWindow &window, const std::function<void()> &start)
{
    QSignalSpy done(&window, &PreviewWindow::rendered);
    const auto t0 = Clock::now();
    start();
    done.wait(60000);
    return msSince(t0);
}

struct Editor
{
    QWidget main;
    TextArea *area;
    std::unique_ptr<ScintillaBuffer> buffer;
    QAction entry{nullptr};

    Editor()
    {
        auto *layout = new QVBoxLayout(&main);
        area = new TextArea(&main);
        layout->addWidget(area);
        buffer = std::make_unique<ScintillaBuffer>(*area);
        entry.setCheckable(true);
        main.setGeometry(0, 0, 1000, 900);
        main.show();
        // Unexposed, the figures would leave out the painting.
        if (!QTest::qWaitForWindowExposed(&main))
            std::fprintf(stderr, "window not exposed\n");
    }
};

void settle(int ms = 50)
{
    QTest::qWait(ms);
    QCoreApplication::processEvents();
}

// Keys typed into the middle of the page; each timed with the repaint it causes.
std::vector<double> typeKeys(Editor &e, int keys)
{
    e.area->setFocus();
    e.buffer->setSelStart(e.buffer->length() / 2);
    settle();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        const auto t0 = Clock::now();
        QTest::keyClick(e.area, Qt::Key_A);
        QCoreApplication::processEvents();
        times.push_back(msSince(t0));
    }
    for (int i = 0; i < keys; ++i)
        QTest::keyClick(e.area, Qt::Key_Backspace);
    return times;
}

std::vector<double> pressKeys(Editor &e, std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys, int rounds)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        for (const auto &[key, modifiers] : keys) {
            const auto t0 = Clock::now();
            QTest::keyClick(e.area, key, modifiers);
            QCoreApplication::processEvents();
            times.push_back(msSince(t0));
        }
    }
    return times;
}

// The helper's side in this process: the window and what drives it from the messages.
std::unique_ptr<PreviewWindow> g_window;
std::unique_ptr<PaneServer> g_server;

PreviewWindow *window(const PreviewHost &)
{
    return g_window.get();
}

std::unique_ptr<PreviewPane> localPane()
{
    g_server.reset();
    g_window = std::make_unique<PreviewWindow>();
    auto pane = std::make_unique<RemotePane>([](const QByteArray &bytes) { g_server->feed(bytes); });
    g_server = std::make_unique<PaneServer>(*g_window, [pane = pane.get()](const QByteArray &bytes) {
        pane->fromHelper(bytes);
    });
    return pane;
}

void runPage(const char *name, const QString &page, int keys)
{
    Editor e;
    e.buffer->setText(page);
    settle(200);
    PreviewHost host(*e.area, *e.buffer, &e.main, [] { return QString(); }, &e.entry);
    host.setPaneMaker(localPane);
    host.pageReplaced();
    const qsizetype bytes = page.toUtf8().size();
    std::printf("page=%s\nbytes=%lld\nlive=%d\n", name, static_cast<long long>(bytes),
                UpdateSchedule::isLive(bytes) ? 1 : 0);

    // Alternating rounds: without the preview (hidden: its notices cost the same as no preview
    // at all, it renders nothing) and with it shown and rendered. Round 0 only warms up: the
    // text area still colours and wraps the fresh page in the background then.
    std::vector<double> without, with, arrowsWithout, arrowsWith;
    static bool first = true;
    if (first) {
        first = false;
        std::printf("rss_before_engine_mb=%.0f\n", rssMb(QStringLiteral("self")));
        const auto t0 = Clock::now();
        host.toggle();
        QSignalSpy done(window(host), &PreviewWindow::rendered);
        done.wait(60000);
        std::printf("first_page_ms=%.0f\n", msSince(t0));
        host.toggle();
    }
    for (int round = 0; round < 5; ++round) {
        const bool shown = round % 2 == 0 && round > 0;
        if (shown != (window(host) && window(host)->isVisible()))
            host.toggle();
        if (shown)
            emit window(host)->refreshRequested();
        settle(UpdateSchedule::kDelayMs + 100);
        const std::vector<double> t = typeKeys(e, keys);
        settle(UpdateSchedule::kDelayMs + 100);
        const std::vector<double> a =
            pressKeys(e, {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}}, keys / 2);
        if (round == 0)
            continue;
        (shown ? with : without).insert((shown ? with : without).end(), t.begin(), t.end());
        (shown ? arrowsWith : arrowsWithout).insert((shown ? arrowsWith : arrowsWithout).end(), a.begin(), a.end());
    }
    std::printf("key_median_without_ms=%.3f\nkey_median_with_ms=%.3f\nkey_max_without_ms=%.3f\nkey_max_with_ms=%.3f\n",
                median(without), median(with), maximum(without), maximum(with));
    std::printf("arrow_median_without_ms=%.3f\narrow_median_with_ms=%.3f\n", median(arrowsWithout),
                median(arrowsWith));

    if (!window(host)->isVisible())
        host.toggle();
    emit window(host)->refreshRequested();
    settle();
    e.area->setFocus();
    const std::vector<double> jumps =
        pressKeys(e, {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}}, 5);
    std::printf("jump_median_ms=%.3f\njump_max_ms=%.3f\n", median(jumps), maximum(jumps));

    // One rendering: what the hand-over blocks, and the time to the renderer's finished page.
    std::vector<double> handover, rendered, longestHold, totalHold;
    for (int i = 0; i < 5; ++i) {
        settle(200);
        std::unique_ptr<Holds> holds;
        rendered.push_back(waitRendered(*window(host), [&] {
            const auto t0 = Clock::now();
            emit window(host)->refreshRequested();
            handover.push_back(msSince(t0));
            holds = std::make_unique<Holds>();
        }));
        longestHold.push_back(holds->longestMs());
        totalHold.push_back(holds->totalMs());
    }
    std::printf("handover_ms=%.2f\nrendered_ms=%.1f\n", median(handover), median(rendered));
    std::printf("hold_longest_ms=%.1f\nhold_total_ms=%.1f\n", median(longestHold), median(totalHold));
    std::printf("rss_own_mb=%.0f\nrss_engine_mb=%.0f\n", rssMb(QStringLiteral("self")), childrenRssMb());
    std::printf("note=%s\n\n", qPrintable(window(host)->note()));
    std::fflush(stdout);
    // The page and its profile go while the application still stands.
    g_server.reset();
    g_window.reset();
}

} // namespace

int main(int argc, char **argv)
{
    PreviewProfile::registerScheme();
    QApplication app(argc, argv);
    PreviewWindow::chooseGraphics();
    const QStringList args = app.arguments();
    const int keys = 100;
    const auto want = [&](const char *name) { return args.size() < 2 || args.contains(QString::fromLatin1(name)); };
    if (want("100kB"))
        runPage("100kB", generatePage(100'000), keys);
    if (want("1MB"))
        runPage("1MB", generatePage(1'000'000), keys);
    if (want("10MB"))
        runPage("10MB", generatePage(10'000'000), keys / 2);
    if (want("hostile100kB"))
        runPage("hostile100kB", hostilePage(100'000), keys);
    return 0;
}
