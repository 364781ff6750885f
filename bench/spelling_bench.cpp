// The spell check's cost: words per second read and looked up, the dictionary's memory, what a
// key costs with the check on and off (1 MB page, end of a 100 MB page, a 2 MB page of one
// line), how soon the lines on screen are checked after a scroll, and how long a whole 5 MB page
// takes with the longest wait an event had meanwhile. Run under Xvfb: bench/spelling.sh.
#include "accessible/qt/AccessibleEvents.h"
#include "spelling/DictionaryChoice.h"
#include "spelling/SpellEngine.h"
#include "spelling/WordSplitter.h"
#include "spelling/SpellChecker.h"
#include "text/MemoryBuffer.h"
#include "text/MemoryMarks.h"
#include "spelling/qt/SpellingHost.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

using namespace quorta;
using Sci = QsciScintillaBase;

namespace {

long rssKb()
{
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * 4;
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

QByteArray pageLine(long n, bool oneLine)
{
    return QStringLiteral("<p class=\"absatz\">Zeile %1: Die <b>Haus</b>tür ist offen, aber das Fenstr bleibt zu. "
                          "Gr&uuml;&szlig;e aus <a href=\"http://example.org\">Wien</a> und Äpfel</p>%2")
        .arg(n)
        .arg(oneLine ? QStringLiteral(" ") : QStringLiteral("\r\n"))
        .toUtf8();
}

void load(TextArea &area, ScintillaBuffer &buffer, qsizetype target, bool oneLine)
{
    qsizetype made = 0;
    long n = 0;
    buffer.loadContent(
        [&](QByteArray &piece) {
            piece.clear();
            while (made < target && piece.size() < (1 << 20)) {
                const QByteArray line = pageLine(++n, oneLine);
                piece += line;
                made += line.size();
            }
            return true;
        },
        target);
}

struct Stats
{
    double median = 0, max = 0;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? Stats{} : Stats{v[v.size() / 2], v.back()};
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct KeyTime
{
    double wallMs = 0;
    // The GUI thread's own processor time: what the key cost, whatever else the machine ran.
    double cpuMs = 0;
};

KeyTime typeKey(TextArea &area, int i)
{
    const QString text(QChar(u'a' + i % 26));
    QElapsedTimer t;
    t.start();
    const double cpu = threadCpuMs();
    // As the other benchmarks type: the event's text, and the turns of the loop that follow.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&area, &press);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    return {msSince(t), threadCpuMs() - cpu};
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Paints of the text and changes of the spell check's marks, counted per key: what a key costs
// the text area, whatever the load.
class KeyCounts final : public QObject
{
public:
    explicit KeyCounts(TextArea &area) : m_area(area) { area.viewport()->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_paints += event->type() == QEvent::Paint;
        return false;
    }
    long paints() const { return m_paints; }
    // Scintilla tells of an indicator only where a fill or clear changed it. The notice is off
    // in the text area (it would cost every key), so it is switched on around counted keys only.
    void countMarks(bool on)
    {
        const unsigned long mask = m_area.SendScintilla(Sci::SCI_GETMODEVENTMASK);
        m_area.SendScintilla(Sci::SCI_SETMODEVENTMASK,
                             on ? mask | Sci::SC_MOD_CHANGEINDICATOR : mask & ~(unsigned long)Sci::SC_MOD_CHANGEINDICATOR);
        if (on && !m_connected) {
            m_connected = true;
            connect(&m_area, &Sci::SCN_MODIFIED, this, [this](int, int type) {
                m_markChanges += (type & Sci::SC_MOD_CHANGEINDICATOR) != 0;
            });
        }
    }
    long markChanges() const { return m_markChanges; }

private:
    TextArea &m_area;
    long m_paints = 0;
    long m_markChanges = 0;
    bool m_connected = false;
};

// 200 keys each with the check off and on, in rounds of 20 that alternate.
enum class Caret { Start, Middle, End };

void keys(const char *name, qsizetype bytes, bool oneLine, Caret caret, const QString &list)
{
    TextArea area;
    // The program's own accessible, as the main window sets it: QScintilla's counts the page's
    // characters at every caret move.
    AccessibleEvents::of(area);
    area.resize(1280, 960);
    area.show();
    ScintillaBuffer buffer(area);
    load(area, buffer, bytes, oneLine);
    std::printf("  %s: %ld lines, large mode %d\n", name, long(area.SendScintilla(Sci::SCI_GETLINECOUNT)),
                int(area.isLargeDocumentMode()));
    SpellingHost host(area, buffer, [](const QString &) {}, list);
    host.pageReplaced();
    area.setFocus();
    buffer.setSelStart(caret == Caret::End ? buffer.length() : caret == Caret::Middle ? buffer.length() / 2 : 40);
    settle(1000);
    KeyCounts counts(area);
    std::vector<double> on, off, cpuOn, cpuOff;
    long paints[2] = {0, 0}, slices[2] = {0, 0};
    double checkMs[2] = {0, 0}, atKeysMs[2] = {0, 0};
    // Where the slowest key of each side fell: a key that waited on the X server or grew the
    // line past the window shows as one key, whichever side it landed on.
    struct Slowest
    {
        double ms = 0;
        int round = 0, key = 0;
    } slowest[2];
    int k = 0;
    for (int round = 0; round < 20; ++round) {
        const bool active = round % 2 == 1;
        host.setEnabled(active);
        settle(100); // the lines on screen, as after any switch
        const long paintsBefore = counts.paints(), slicesBefore = host.sliceCount();
        const double msBefore = host.checker().checkMsTotal();
        const double atKeysBefore = host.checker().atKeysMsTotal();
        for (int i = 0; i < 20; ++i) {
            const KeyTime key = typeKey(area, k++);
            if (key.wallMs > slowest[active].ms)
                slowest[active] = {key.wallMs, round, i};
            (active ? on : off).push_back(key.wallMs);
            (active ? cpuOn : cpuOff).push_back(key.cpuMs);
        }
        paints[active] += counts.paints() - paintsBefore;
        slices[active] += host.sliceCount() - slicesBefore;
        checkMs[active] += host.checker().checkMsTotal() - msBefore;
        atKeysMs[active] += host.checker().atKeysMsTotal() - atKeysBefore;
    }
    const Stats a = stats(off), b = stats(on), ca = stats(cpuOff), cb = stats(cpuOn);
    std::printf("%s: key off median %.3f max %.3f ms, on median %.3f max %.3f ms (%zu keys each)\n", name, a.median,
                a.max, b.median, b.max, on.size());
    std::printf("%s: the GUI thread's processor time per key off median %.3f max %.3f ms, on median %.3f max %.3f ms\n",
                name, ca.median, ca.max, cb.median, cb.max);
    std::printf("%s: the slowest key off was key %d of round %d, on key %d of round %d (rounds of 20, from 0)\n", name,
                slowest[0].key, slowest[0].round, slowest[1].key, slowest[1].round);
    // Then 20 keys more with the check on, with the marks' changes counted.
    counts.countMarks(true);
    const long changesBefore = counts.markChanges();
    for (int i = 0; i < 20; ++i)
        typeKey(area, k++);
    const long changes = counts.markChanges() - changesBefore;
    counts.countMarks(false);
    std::printf("%s: per key off %.2f paints, on %.2f paints, %.2f slices, the check's own time %.3f ms "
                "(%.3f ms of it at the key), longest slice %.1f ms; %.2f changes of marks per key (20 more keys)\n",
                name, double(paints[0]) / off.size(), double(paints[1]) / on.size(), double(slices[1]) / on.size(),
                checkMs[1] / on.size(), atKeysMs[1] / on.size(), host.longestSliceMs(), changes / 20.0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("w.txt"));
    const auto files = DictionaryChoice::find(QString(), DictionaryChoice::folder());
    if (!files) {
        std::fprintf(stderr, "no dictionary\n");
        return 1;
    }
    // The dictionary's memory and opening time.
    const long before = rssKb();
    QElapsedTimer t;
    t.start();
    auto engine = SpellEngine::open(files->aff, files->dic);
    std::printf("dictionary %s: open %.0f ms, memory %ld kB (twice: the check's and the suggestions')\n",
                qPrintable(files->name), msSince(t), rssKb() - before);

    // Words per second: reading a page, and looking its words up (no cache).
    QString page;
    for (long n = 0; page.size() < 5000000; ++n)
        page += QString::fromUtf8(pageLine(n, false));
    t.restart();
    const auto words = WordSplitter::split(page);
    const double splitMs = msSince(t);
    t.restart();
    long unknown = 0;
    for (const PageWord &w : words)
        unknown += !engine->knows(w.text);
    const double lookMs = msSince(t);
    std::printf("5 MB page: %zu words read in %.0f ms (%.0f words/s), looked up in %.0f ms (%.0f words/s), %ld unknown\n",
                words.size(), splitMs, words.size() / splitMs * 1000, lookMs, words.size() / lookMs * 1000, unknown);
    engine.reset();

    // The same page through the checker (its rules, its cache, its marks), pieces as the slices take them.
    {
        MemoryBuffer buffer;
        buffer.setText(page);
        MemoryMarks marks(buffer);
        marks.setVisibleLines({0, 0});
        WordList own(list);
        SpellChecker checker(buffer, marks, own);
        checker.setDictionary(SpellEngine::open(files->aff, files->dic));
        t.restart();
        while (checker.slice(1000, false)) {
        }
        const double checkMs = msSince(t);
        std::printf("5 MB page checked by the checker in %.0f ms (%.0f words/s), %zu marks\n", checkMs,
                    words.size() / checkMs * 1000, marks.ranges(MarkPurpose::MisspeltWord).size());
    }

    // One case alone: "1mb", "end", "oneline" or "onelinemiddle".
    if (argc > 1) {
        if (!std::strcmp(argv[1], "1mb"))
            keys("1 MB page", 1000000, false, Caret::Start, list);
        else if (!std::strcmp(argv[1], "end"))
            keys("end of 100 MB page", 100000000, false, Caret::End, list);
        else if (!std::strcmp(argv[1], "oneline"))
            keys("2 MB page of one line", 2000000, true, Caret::End, list);
        else if (!std::strcmp(argv[1], "onelinemiddle"))
            keys("middle of a 2 MB page of one line", 2000000, true, Caret::Middle, list);
        return 0;
    }
    keys("1 MB page", 1000000, false, Caret::Start, list);
    keys("end of 100 MB page", 100000000, false, Caret::End, list);
    keys("2 MB page of one line", 2000000, true, Caret::End, list);
    keys("middle of a 2 MB page of one line", 2000000, true, Caret::Middle, list);

    // The whole 5 MB page from its opening, and the longest any event waited meanwhile.
    {
        TextArea area;
        AccessibleEvents::of(area);
        area.resize(1280, 960);
        area.show();
        ScintillaBuffer buffer(area);
        load(area, buffer, 5000000, false);
        QElapsedTimer whole;
        whole.start();
        SpellingHost host(area, buffer, [](const QString &) {}, list);
        host.pageReplaced();
        double longest = 0;
        double firstScreen = -1;
        while (whole.elapsed() < 60000) {
            QElapsedTimer step;
            step.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, msSince(step));
            if (firstScreen < 0 && host.checker().hasDictionary() && !host.checker().hasVisibleWork())
                firstScreen = msSince(whole);
            if (host.checker().hasDictionary() && !host.checker().hasWork())
                break;
        }
        std::printf("5 MB page: screen checked %.0f ms after opening (dictionary included), whole page %.0f ms, "
                    "longest slice %.1f ms, longest wait of an event %.1f ms (the text area's own work included)\n",
                    firstScreen, msSince(whole), host.longestSliceMs(), longest);
        // A scroll to lines not yet checked: switch off and on, so that all is to be done again.
        host.setEnabled(false);
        host.setEnabled(true);
        settle(50);
        std::vector<double> scrolls;
        for (int i = 1; i <= 10; ++i) {
            area.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, i * 3000);
            QElapsedTimer s;
            s.start();
            do
                QCoreApplication::processEvents();
            while (host.checker().hasVisibleWork() && s.elapsed() < 1000);
            scrolls.push_back(msSince(s));
        }
        const Stats sc = stats(scrolls);
        std::printf("scroll on a 5 MB page: screen checked after median %.1f ms, max %.1f ms\n", sc.median, sc.max);
    }
    return 0;
}
