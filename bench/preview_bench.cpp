// The preview window's costs on generated pages of the editor's own markup:
//   key    typing in the middle of the page, key handled and repainted, with the preview open
//          beside the same with no preview at all (alternating rounds in one process);
//   move   arrow keys (small caret moves) with and without the preview, and far jumps
//          (Ctrl+End / Ctrl+Home) with it, which scroll it;
//   update one rendering: taking the text, preparing it, the browser's parse and the layout of
//          what is in sight (what blocks the window), and the layout of the rest after it.
// Prints key=value lines per page; preview.sh runs it under Xvfb and prints the table.
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "preview/PreviewMarkup.h"
#include "preview/UpdateSchedule.h"
#include "preview/qt/PreviewBrowser.h"
#include "preview/qt/PreviewHost.h"
#include "preview/qt/PreviewWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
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

void runPage(const char *name, const QString &page, int keys)
{
    Editor e;
    e.buffer->setText(page);
    settle(200);
    PreviewHost host(*e.area, *e.buffer, &e.main, [] { return QString(); }, &e.entry);
    host.pageReplaced();
    const qsizetype bytes = page.toUtf8().size();
    std::printf("page=%s\nbytes=%lld\nlive=%d\n", name, static_cast<long long>(bytes),
                UpdateSchedule::isLive(bytes) ? 1 : 0);

    // Alternating rounds: without the preview (hidden: its notices cost the same as no preview
    // at all, it renders nothing) and with it shown and rendered. Round 0 only warms up: the
    // text area still colours and wraps the fresh page in the background then.
    std::vector<double> without, with, arrowsWithout, arrowsWith;
    for (int round = 0; round < 5; ++round) {
        const bool shown = round % 2 == 0 && round > 0;
        if (shown != (host.window() && host.window()->isVisible()))
            host.toggle();
        if (shown)
            emit host.window()->refreshRequested();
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

    if (!host.window()->isVisible())
        host.toggle();
    emit host.window()->refreshRequested();
    settle();
    e.area->setFocus();
    const std::vector<double> jumps =
        pressKeys(e, {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}}, 5);
    std::printf("jump_median_ms=%.3f\njump_max_ms=%.3f\n", median(jumps), maximum(jumps));

    // One rendering, in its parts, then through the window's own F5.
    std::vector<double> take, prepare, render, rest;
    for (int i = 0; i < 5; ++i) {
        auto t0 = Clock::now();
        QString text = e.buffer->length() > UpdateSchedule::kRenderLimit
                           ? e.buffer->textRange(0, int(UpdateSchedule::kRenderLimit))
                           : e.buffer->text();
        take.push_back(msSince(t0));
        t0 = Clock::now();
        const PreviewMarkup prepared = PreviewMarkup::prepare(text);
        prepare.push_back(msSince(t0));
        t0 = Clock::now();
        emit host.window()->refreshRequested();
        render.push_back(msSince(t0));
        t0 = Clock::now();
        QTextDocument *document = host.window()->browser().document();
        document->documentLayout()->blockBoundingRect(document->lastBlock());
        rest.push_back(msSince(t0));
        settle();
    }
    std::printf("take_ms=%.2f\nprepare_ms=%.2f\nupdate_ms=%.2f\nlayout_rest_ms=%.2f\n", median(take),
                median(prepare), median(render), median(rest));
    std::printf("note=%s\n\n", qPrintable(host.window()->note()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int keys = 100;
    const auto want = [&](const char *name) { return args.size() < 2 || args.contains(QString::fromLatin1(name)); };
    if (want("100kB"))
        runPage("100kB", generatePage(100'000), keys);
    if (want("1MB"))
        runPage("1MB", generatePage(1'000'000), keys);
    if (want("hostile100kB"))
        runPage("hostile100kB", hostilePage(100'000), keys);
    if (want("100MB"))
        runPage("100MB", generatePage(100'000'000), keys / 4);
    return 0;
}
