// What an assistive technology costs per key at the end of a large page: the same keys typed with
// accessibility off and switched on (with a listener that reads each event as the AT-SPI bridge
// does), in alternating rounds, one process. Also the one-off cost of switching on, the reads a
// screen reader makes at the caret, and what QScintilla's own accessible counted per key.
//
//   quorta_bench_accessibility [MEGABYTES] [KEYS] [oneline]     (defaults 100, 300, lines)
//
// "oneline" makes the page a single line: offsets are then counted within that line, the one
// case where a key costs more than a search over the lines.
#include "accessible/qt/AccessibleEvents.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using quorta::ScintillaBuffer;
using quorta::TextArea;
using Sci = QsciScintillaBase;

namespace {

long g_events = 0;
long g_chars = 0;

// Takes what the bridge takes: the event's text, and the caret asked back on a caret move.
void listener(QAccessibleEvent *event)
{
    ++g_events;
    switch (event->type()) {
    case QAccessible::TextInserted:
        g_chars += static_cast<QAccessibleTextInsertEvent *>(event)->textInserted().size();
        break;
    case QAccessible::TextRemoved:
        g_chars += static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved().size();
        break;
    case QAccessible::TextCaretMoved:
        if (QAccessibleInterface *iface = event->accessibleInterface())
            if (QAccessibleTextInterface *text = iface->textInterface())
                g_chars += text->cursorPosition() & 1;
        break;
    default:
        break;
    }
}

QByteArray pageLine(long n, bool oneLine)
{
    return QStringLiteral("<p>Zeile %1: Äpfel, Öl und Grüße \U0001F600 – ein wenig Text dazu</p>%2")
        .arg(n)
        .arg(oneLine ? QStringLiteral(" ") : QStringLiteral("\r\n"))
        .toUtf8();
}

struct Stats
{
    double median = 0, p95 = 0, max = 0;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {};
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)], v.back()};
}

// As the AT-SPI bridge does when the bus reports a screen reader.
void setBusActive(bool on)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// One key with everything it sets off: the edit, posted events (the accessible's own among them)
// and the repaint.
double typeKey(TextArea &area, int i)
{
    const bool umlaut = i % 3 == 0;
    const QString text = umlaut ? QStringLiteral("ä") : QString(QChar(u'a' + i % 26));
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, umlaut ? Qt::Key_Adiaeresis : Qt::Key(Qt::Key_A + i % 26), Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, text);
    QCoreApplication::sendEvent(&area, &press);
    QCoreApplication::sendEvent(&area, &release);
    QCoreApplication::processEvents();
    return msSince(t);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 100;
    const int keys = argc > 2 ? std::atoi(argv[2]) : 300;
    const bool oneLine = argc > 3 && !std::strcmp(argv[3], "oneline");

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *area = new TextArea(&window);
    quorta::AccessibleEvents::of(*area);
    layout->addWidget(area);
    window.resize(1000, 700);
    window.show();
    ScintillaBuffer buffer(*area);

    const qsizetype target = qsizetype(megabytes) * 1000 * 1000;
    qsizetype made = 0;
    long lineNo = 0;
    QElapsedTimer load;
    load.start();
    buffer.loadContent(
        [&](QByteArray &piece) {
            piece.clear();
            while (made < target && piece.size() < (1 << 20)) {
                const QByteArray line = pageLine(++lineNo, oneLine);
                piece += line;
                made += line.size();
            }
            return true;
        },
        target);
    std::printf("page_bytes=%ld\nlines=%ld\nload_ms=%.0f\nlarge_mode=%d\n", long(area->SendScintilla(Sci::SCI_GETLENGTH)),
                long(area->SendScintilla(Sci::SCI_GETLINECOUNT)), msSince(load), int(area->isLargeDocumentMode()));
    area->setFocus();
    area->SendScintilla(Sci::SCI_DOCUMENTEND);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(area);
    QAccessibleTextInterface *text = iface ? iface->textInterface() : nullptr;
    if (!text) {
        std::fprintf(stderr, "the text area has no text interface\n");
        return 1;
    }
    QAccessible::installUpdateHandler(listener);

    // Switching on: the first read builds the UTF-16 index anew once.
    QElapsedTimer t;
    t.start();
    setBusActive(true);
    const int count = text->characterCount();
    std::printf("switch_on_first_read_ms=%.1f\ncharacters=%d\n", msSince(t), count);
    setBusActive(false);

    std::vector<double> off, on;
    const int rounds = 6;
    int k = 0;
    for (int r = 0; r < rounds; ++r) {
        const bool active = r % 2 == 1;
        setBusActive(active);
        for (int i = 0; i < keys / rounds * 2; ++i)
            (active ? on : off).push_back(typeKey(*area, k++));
    }
    setBusActive(true);
    const Stats a = stats(off), b = stats(on);
    std::printf("keys_each=%zu\n", off.size());
    std::printf("key_off_median_ms=%.3f\nkey_off_p95_ms=%.3f\nkey_off_max_ms=%.3f\n", a.median, a.p95, a.max);
    std::printf("key_on_median_ms=%.3f\nkey_on_p95_ms=%.3f\nkey_on_max_ms=%.3f\n", b.median, b.p95, b.max);
    std::printf("key_on_minus_off_median_ms=%.3f\n", b.median - a.median);
    std::printf("events_seen=%ld\n", g_events);

    // The reads a screen reader makes after a key, at the end of the page.
    const auto timeRead = [](const char *name, const std::function<void()> &read) {
        QElapsedTimer rt;
        rt.start();
        const int n = 1000;
        for (int i = 0; i < n; ++i)
            read();
        std::printf("%s_us=%.2f\n", name, double(rt.nsecsElapsed()) / 1e3 / n);
    };
    int s = 0, e = 0;
    timeRead("read_caret", [&] { g_chars += text->cursorPosition(); });
    timeRead("read_count", [&] { g_chars += text->characterCount(); });
    timeRead("read_line_at_caret", [&] { g_chars += text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &s, &e).size(); });
    timeRead("read_word_at_caret", [&] { g_chars += text->textAtOffset(text->cursorPosition() - 1, QAccessible::WordBoundary, &s, &e).size(); });
    timeRead("read_char_rect", [&] { g_chars += text->characterRect(text->cursorPosition() - 1).width(); });

    // What QScintilla's accessible computed on every key and caret move.
    t.restart();
    const long counted = area->SendScintilla(Sci::SCI_COUNTCHARACTERS, 0UL, area->SendScintilla(Sci::SCI_GETCURRENTPOS));
    std::printf("qscintilla_count_to_caret_ms=%.1f\ncounted=%ld\n", msSince(t), counted);
    std::printf("checksum=%ld\n", g_chars);
    return 0;
}
