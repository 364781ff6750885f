// Opens one page the way the editor does (readDocument into a ScintillaBuffer over a shown
// TextArea), then measures: first paint, when a posted key is taken, when Scintilla's idle work
// (wrapping) ends, typing latency at the start, middle and end, memory, and the save beside a
// raw write of the same bytes. One page per process, so that VmHWM belongs to that page alone.
// Prints key=value lines; run.sh makes the table.
#include "files/DocumentFile.h"
#include "files/PageGuard.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "markup/LongLines.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <thread>
#include <unistd.h>
#include <vector>

using quorta::ScintillaBuffer;
using quorta::TextArea;
using Sci = QsciScintillaBase;

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_origin = Clock::now();

// CPU time of the calling thread: less disturbed than the clock by other work on the machine.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double nowMs()
{
    return std::chrono::duration<double, std::milli>(Clock::now() - g_origin).count();
}

struct Status
{
    long rssKb = 0;
    long hwmKb = 0;
};

Status readStatus()
{
    Status s;
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return s;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (!std::strncmp(line, "VmRSS:", 6))
            s.rssKb = std::atol(line + 6);
        else if (!std::strncmp(line, "VmHWM:", 6))
            s.hwmKb = std::atol(line + 6);
    }
    std::fclose(f);
    return s;
}

// Restarts VmHWM from the current RSS, so the peak excludes the start-up of Qt.
void resetPeak()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Measures how long any posted event (a key, for instance) waits: a thread posts a stamped
// event every few milliseconds; the worst wait per phase is how long the window was blocked.
class Pinger : public QObject
{
public:
    static constexpr int kPhases = 8;
    static inline const QEvent::Type kType = QEvent::Type(QEvent::registerEventType());

    struct Ping : QEvent
    {
        Ping(double at, int phase) : QEvent(kType), at(at), phase(phase) {}
        double at;
        int phase;
    };

    Pinger()
    {
        std::fill(std::begin(m_worst), std::end(m_worst), 0.0);
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                QCoreApplication::postEvent(this, new Ping(nowMs(), m_phase.load()));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~Pinger() override
    {
        m_stop = true;
        m_thread.join();
        QCoreApplication::removePostedEvents(this);
    }
    void setPhase(int p) { m_phase = p; }
    double worst(int p) const { return m_worst[p]; }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != kType)
            return QObject::event(e);
        auto *ping = static_cast<Ping *>(e);
        m_worst[ping->phase] = std::max(m_worst[ping->phase], nowMs() - ping->at);
        return true;
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_phase{0};
    double m_worst[kPhases];
    std::thread m_thread;
};

class BenchArea : public TextArea
{
public:
    int paints = 0;
    double firstPaintEnd = -1;
    double lastPaintEnd = -1;
    double worstPaint = 0;
    double lastKeyEnd = -1;
    // Time spent in the key handler and in painting, summed since the last reset.
    double keySpent = 0;
    double paintSpent = 0;
    std::function<void()> onFirstPaint;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        const double t = nowMs();
        TextArea::paintEvent(e);
        lastPaintEnd = nowMs();
        worstPaint = std::max(worstPaint, lastPaintEnd - t);
        paintSpent += lastPaintEnd - t;
        if (paints++ == 0 || firstPaintEnd < 0) {
            firstPaintEnd = lastPaintEnd;
            if (onFirstPaint)
                std::exchange(onFirstPaint, nullptr)();
        }
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        const double t = nowMs();
        TextArea::keyPressEvent(e);
        lastKeyEnd = nowMs();
        keySpent += lastKeyEnd - t;
    }
};

// Scintilla's idle work (wrapping, idle styling) runs from a zero-interval QTimer owned by
// QScintilla's parentless QsciScintillaQt; its first tick makes it known here.
class IdleWatch : public QObject
{
public:
    bool busy() const { return m_timer && m_timer->isActive(); }
    long ticks = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Timer && o->parent()
            && !std::strcmp(o->parent()->metaObject()->className(), "QsciScintillaQt")) {
            if (auto *t = qobject_cast<QTimer *>(o); t && t->interval() == 0) {
                m_timer = t;
                ++ticks;
            }
        }
        return false;
    }

private:
    QPointer<QTimer> m_timer;
};
IdleWatch *g_idle = nullptr;


bool scintillaBusy(QObject &)
{
    return g_idle->busy();
}

// Runs the event loop until done() or the cap; true when done() came first.
bool spinUntil(const std::function<bool()> &done, double capMs)
{
    const double end = nowMs() + capMs;
    QEventLoop loop;
    QTimer poll;
    bool ok = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) {
            ok = true;
            loop.quit();
        } else if (nowMs() > end) {
            loop.quit();
        }
    });
    poll.start(2);
    loop.exec();
    return ok;
}

void typeKey(QWidget &w, int i)
{
    // Mostly letters, every fifth an umlaut, so multi-byte input is timed too.
    const bool umlaut = i % 5 == 4;
    const auto key = umlaut ? Qt::Key_Adiaeresis : Qt::Key(Qt::Key_A + i % 26);
    const QString text = umlaut ? QString(QChar(0xE4)) : QString(QChar('a' + i % 26));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
    QApplication::sendEvent(&w, &release);
}

// One key with its repaint and the events it leaves; a function of its own so that a profiler
// can count it alone (valgrind --toggle-collect=*typeAndShow*).
[[gnu::noinline]] void typeAndShow(QAbstractScrollArea &area, int i)
{
    typeKey(area, i);
    area.viewport()->repaint();
    QCoreApplication::processEvents();
}

struct Series
{
    std::vector<double> ms;
    double median() const
    {
        if (ms.empty())
            return -1;
        auto v = ms;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double max() const { return ms.empty() ? -1 : *std::max_element(ms.begin(), ms.end()); }
};

// Writes count bytes with write() and fsync() the way a plain file copy would, as the yardstick
// for the save.
double rawWriteMs(const QString &path, qint64 count)
{
    std::vector<char> block(1 << 20, 'x');
    const double t = nowMs();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return -1;
    for (qint64 left = count; left > 0;) {
        const ssize_t n = ::write(fd, block.data(), size_t(std::min<qint64>(left, qint64(block.size()))));
        if (n <= 0)
            break;
        left -= n;
    }
    ::fsync(fd);
    ::close(fd);
    const double d = nowMs() - t;
    QFile::remove(path);
    return d;
}

void put(const char *key, double v)
{
    std::printf("%s=%.1f\n", key, v);
}
void put(const char *key, long v)
{
    std::printf("%s=%ld\n", key, v);
}
void put(const char *key, const QString &v)
{
    std::printf("%s=%s\n", key, qPrintable(v));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "usage: %s PAGE [--large before|after] [--idle-cap SECONDS] [--keys N]"
                     " [--key-budget SECONDS] [--min-keys N] [--save-dir DIR]\n"
                     "  experiments: [--annotations hidden] [--mod-events before] [--a11y plain] [--fixes on]\n",
                     argv[0]);
        return 2;
    }
    const QString path = args[1];
    QString large = QStringLiteral("no");
    double idleCapMs = 30000;
    int keys = 20;
    double keyBudgetMs = 4000;
    int minKeys = 3;
    QString saveDir = QDir::tempPath();
    // Experiments for fixes in src/, off by default: hide annotations before loading.
    bool noAnnotations = false;
    // ... and keep SC_MOD_INSERTTEXT/DELETETEXT notifications away from QScintilla.
    bool beforeOnly = false;
    // ... and give the text area Qt's plain accessible instead of QScintilla's.
    bool plainAccessible = false;
    // ... and a larger cache of measured segments (Scintilla's default is 1024).
    unsigned long positionCache = 0;
    // ... and any Scintilla message with its argument after the load ("--send 2514=4096").
    QList<QPair<unsigned int, long>> sends;
    // Opens through the guard the editor's open command uses ("--guard on").
    bool guarded = false;
    // Runs Bearbeiten › Lange Zeilen umbrechen once the page is shown ("--break-lines on").
    bool breakLines = false;
    // Loads, then only keeps the window up for another program to type into ("--serve SECONDS").
    double serveSeconds = 0;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--large"))
            large = args[i + 1];
        else if (args[i] == QLatin1String("--idle-cap"))
            idleCapMs = args[i + 1].toDouble() * 1000;
        else if (args[i] == QLatin1String("--keys"))
            keys = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--min-keys"))
            minKeys = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--key-budget"))
            keyBudgetMs = args[i + 1].toDouble() * 1000;
        else if (args[i] == QLatin1String("--save-dir"))
            saveDir = args[i + 1];
        else if (args[i] == QLatin1String("--annotations"))
            noAnnotations = args[i + 1] == QLatin1String("hidden");
        else if (args[i] == QLatin1String("--mod-events"))
            beforeOnly = args[i + 1] == QLatin1String("before");
        else if (args[i] == QLatin1String("--fixes") && args[i + 1] == QLatin1String("on"))
            noAnnotations = beforeOnly = plainAccessible = true;
        else if (args[i] == QLatin1String("--position-cache"))
            positionCache = args[i + 1].toULong();
        else if (args[i] == QLatin1String("--guard"))
            guarded = args[i + 1] == QLatin1String("on");
        else if (args[i] == QLatin1String("--break-lines"))
            breakLines = args[i + 1] == QLatin1String("on");
        else if (args[i] == QLatin1String("--serve"))
            serveSeconds = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--send")) {
            const QStringList m = args[i + 1].split(QLatin1Char('='));
            sends.append({m.value(0).toUInt(), m.value(1).toLong()});
        } else if (args[i] == QLatin1String("--a11y"))
            plainAccessible = args[i + 1] == QLatin1String("plain");
    }
    const qint64 fileSize = QFileInfo(path).size();
    if (args.contains(QLatin1String("--app-no-kerning"))) {
        QFont f = QApplication::font();
        f.setKerning(false);
        QApplication::setFont(f);
    }

    IdleWatch idleWatch;
    g_idle = &idleWatch;
    app.installEventFilter(&idleWatch);

    if (plainAccessible) {
        // QScintilla's factory is installed by the first QsciScintillaBase; Qt asks the newest
        // factory first, so this one wins for every text area made after it.
        delete new TextArea;
        QAccessible::installFactory([](const QString &, QObject *o) -> QAccessibleInterface * {
            if (o && o->inherits("QsciScintillaBase"))
                return new QAccessibleWidget(static_cast<QWidget *>(o), QAccessible::EditableText);
            return nullptr;
        });
    }

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new BenchArea;
    layout->addWidget(area);
    window.resize(1280, 960);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "window not exposed\n");
        return 1;
    }
    area->setFocus();
    ScintillaBuffer buffer(*area);
    QTest::qWait(300);
    Pinger pinger;
    QTest::qWait(50);

    const Status base = readStatus();
    resetPeak();
    put("platform", QGuiApplication::platformName());
    put("file", QFileInfo(path).fileName());
    put("file_bytes", long(fileSize));
    put("large", large);
    put("experiments", QStringLiteral("annotations=%1 mod_events=%2 a11y=%3")
                           .arg(noAnnotations ? "hidden" : "shown", beforeOnly ? "before" : "all",
                                plainAccessible ? "plain" : "qscintilla"));
    put("base_rss_kb", base.rssKb);
    put("annotation_visible", long(area->SendScintilla(Sci::SCI_ANNOTATIONGETVISIBLE)));
    if (noAnnotations)
        area->SendScintilla(Sci::SCI_ANNOTATIONSETVISIBLE, 0UL);
    if (positionCache)
        area->SendScintilla(Sci::SCI_SETPOSITIONCACHE, positionCache);
    put("accessibility_active", long(QAccessible::isActive()));

    // Open: blocking load, then the event loop until the first paint, a posted key and the end
    // of Scintilla's idle work.
    pinger.setPhase(1);
    const double t0 = nowMs();
    if (large == QLatin1String("before"))
        area->setLargeDocumentMode(true);
    quorta::PageGuard guard(path);
    if (!quorta::readDocument(path, buffer, nullptr, guarded ? &guard : nullptr)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(path), qPrintable(guard.refusal()));
        put("refused", 1L);
        return 1;
    }
    const double tLoad = nowMs();
    if (large == QLatin1String("after"))
        area->setLargeDocumentMode(true);
    const double tMode = nowMs();
    const Status afterLoad = readStatus();
    put("large_after_load", long(area->isLargeDocumentMode()));
    put("lines_broken", long(guard.brokeLines()));
    if (serveSeconds > 0) {
        window.setWindowTitle(QStringLiteral("quorta_bench_open %1").arg(QFileInfo(path).fileName()));
        area->SendScintilla(Sci::SCI_DOCUMENTEND);
        QTimer::singleShot(int(serveSeconds * 1000), &app, &QCoreApplication::quit);
        std::fflush(stdout);
        return app.exec();
    }
    for (const auto &[msg, value] : sends)
        area->SendScintilla(msg, static_cast<unsigned long>(value));
    // The mask lives in the view; set after the load so the bench's own document is unaffected.
    if (beforeOnly)
        area->SendScintilla(Sci::SCI_SETMODEVENTMASK,
                            static_cast<unsigned long>(Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE));
    pinger.setPhase(2);

    double tReady = -1, tKeyPosted = -1, tKeyTaken = -1, tKeyShown = -1;
    area->firstPaintEnd = -1;
    area->onFirstPaint = [&] {
        QTimer::singleShot(0, area, [&] { tReady = nowMs(); });
        tKeyPosted = nowMs();
        QCoreApplication::postEvent(area, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        QCoreApplication::postEvent(area,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    };
    area->lastKeyEnd = -1;
    const bool shown = spinUntil(
        [&] {
            if (tKeyTaken < 0 && area->lastKeyEnd > 0)
                tKeyTaken = area->lastKeyEnd;
            if (tKeyTaken > 0 && tKeyShown < 0 && area->lastPaintEnd > tKeyTaken)
                tKeyShown = area->lastPaintEnd;
            return tKeyShown > 0;
        },
        idleCapMs);
    const bool idle = shown && spinUntil([&] { return !scintillaBusy(*area); }, std::max(0.0, idleCapMs - (nowMs() - t0)));
    const double tIdle = nowMs();
    const Status afterIdle = readStatus();
    const long byteLen = area->SendScintilla(Sci::SCI_GETLENGTH);
    const long lineCount = area->SendScintilla(Sci::SCI_GETLINECOUNT);

    put("lines", lineCount);
    put("utf8_bytes", byteLen);
    put("load_ms", tLoad - t0);
    put("mode_ms", tMode - tLoad);
    put("first_paint_ms", area->firstPaintEnd > 0 ? area->firstPaintEnd - t0 : -1.0);
    put("ready_ms", tReady > 0 ? tReady - t0 : -1.0);
    put("key_taken_ms", tKeyTaken > 0 ? tKeyTaken - t0 : -1.0);
    put("key_wait_ms", tKeyTaken > 0 ? tKeyTaken - tKeyPosted : -1.0);
    put("key_shown_ms", tKeyShown > 0 ? tKeyShown - t0 : -1.0);
    put("idle_done", long(idle));
    put("idle_ms", tIdle - t0);
    put("idle_ticks", idleWatch.ticks);
    put("open_block_ms", pinger.worst(2));
    put("worst_paint_ms", area->worstPaint);
    put("rss_load_kb", afterLoad.rssKb);
    put("rss_idle_kb", afterIdle.rssKb);
    put("hwm_open_kb", afterIdle.hwmKb);

    if (breakLines) {
        put("rss_before_break_kb", readStatus().rssKb);
        resetPeak();
        const double t = nowMs();
        const quorta::LongLines::Result r = quorta::LongLines::breakLines(buffer);
        area->viewport()->repaint();
        put("break_ms", nowMs() - t);
        put("breaks", long(r.breaks));
        put("longest_after_break", long(r.longestLine));
        put("hwm_break_kb", readStatus().hwmKb);
    }

    // Diagnosis: the cost of single Scintilla calls at the end of the page (stderr).
    if (qEnvironmentVariableIsSet("QUORTA_BENCH_PROBE")) {
        const unsigned long end = area->SendScintilla(Sci::SCI_GETLENGTH);
        const unsigned long lastLine = area->SendScintilla(Sci::SCI_GETLINECOUNT) - 1;
        const auto probe = [&](const char *name, unsigned int msg, unsigned long w, long l) {
            const double t = nowMs();
            const long r = area->SendScintilla(msg, w, l);
            std::fprintf(stderr, "probe %s -> %ld: %.2f ms\n", name, r, nowMs() - t);
        };
        probe("GETCOLUMN", Sci::SCI_GETCOLUMN, end, 0);
        probe("LINEFROMPOSITION", Sci::SCI_LINEFROMPOSITION, end, 0);
        probe("POSITIONFROMLINE", Sci::SCI_POSITIONFROMLINE, lastLine, 0);
        const auto probeIndex = [&](const char *name) {
            const double t = nowMs();
            const int r = area->index().unitsOf(long(end));
            std::fprintf(stderr, "probe %s -> %d: %.2f ms\n", name, r, nowMs() - t);
        };
        probeIndex("index unitsOf(end)");
        probe("GOTOPOS", Sci::SCI_GOTOPOS, end, 0);
        probe("GETCURRENTPOS", Sci::SCI_GETCURRENTPOS, 0, 0);
        probe("GETCOLUMN", Sci::SCI_GETCOLUMN, end, 0);
        probe("ADDTEXT", Sci::SCI_ADDTEXT, 1, long("q"));
        probe("GETCOLUMN", Sci::SCI_GETCOLUMN, end, 0);
        probe("LINEFROMPOSITION", Sci::SCI_LINEFROMPOSITION, end, 0);
        probe("ADDTEXT", Sci::SCI_ADDTEXT, 1, long("q"));
        probeIndex("index unitsOf(end)");
        probe("ADDTEXT", Sci::SCI_ADDTEXT, 1, long("q"));
        probe("GETLINECOUNT", Sci::SCI_GETLINECOUNT, 0, 0);
        probe("ADDTEXT", Sci::SCI_ADDTEXT, 1, long("q"));
    }

    // Typing at the start, the middle and the end, each key with its repaint and the events it
    // left behind.
    pinger.setPhase(3);
    struct Where
    {
        const char *name;
        std::function<long()> pos;
    };
    const Where places[] = {
        {"start", [] { return 0L; }},
        {"middle",
         [&] {
             const long mid = area->SendScintilla(Sci::SCI_GETLENGTH) / 2;
             return long(area->SendScintilla(Sci::SCI_POSITIONBEFORE,
                                             static_cast<unsigned long>(
                                                 area->SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(mid)))));
         }},
        {"end", [&] { return long(area->SendScintilla(Sci::SCI_GETLENGTH)); }},
    };
    Series all;
    for (const Where &w : places) {
        const double tMove = nowMs();
        area->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(w.pos()));
        area->viewport()->repaint();
        const double moveMs = nowMs() - tMove;
        spinUntil([&] { return !scintillaBusy(*area); }, 2000);
        Series s, inKey, inPaint, cpu;
        const double budgetEnd = nowMs() + keyBudgetMs;
        for (int i = 0; i < keys && (i < minKeys || nowMs() < budgetEnd); ++i) {
            const double t = nowMs();
            const double c = cpuMs();

            area->keySpent = area->paintSpent = 0;
            typeAndShow(*area, i);
            s.ms.push_back(nowMs() - t);
            cpu.ms.push_back(cpuMs() - c);

            inKey.ms.push_back(area->keySpent);
            inPaint.ms.push_back(area->paintSpent);
        }
        all.ms.insert(all.ms.end(), s.ms.begin(), s.ms.end());
        const QByteArray k = QByteArray("key_") + w.name;
        put((k + "_goto_ms").constData(), moveMs);
        put((k + "_n").constData(), long(s.ms.size()));
        put((k + "_median_ms").constData(), s.median());
        put((k + "_max_ms").constData(), s.max());
        put((k + "_cpu_median_ms").constData(), cpu.median());

        put((k + "_handler_median_ms").constData(), inKey.median());
        put((k + "_paint_median_ms").constData(), inPaint.median());
    }
    put("key_median_ms", all.median());
    put("key_max_ms", all.max());
    put("key_block_ms", pinger.worst(3));

    pinger.setPhase(4);
    // The caret blinks meanwhile: what the idle page costs per second.
    const double idleCpu = cpuMs();
    QTest::qWait(2000);
    put("idle_cpu_ms_per_s", (cpuMs() - idleCpu) / 2);
    const Status settled = readStatus();
    put("rss_settled_kb", settled.rssKb);
    put("hwm_kb", settled.hwmKb);

    // Save beside a raw write of the same byte count, both ending with fsync.
    pinger.setPhase(5);
    const QString out = QDir(saveDir).filePath(QStringLiteral("quorta-bench-save-%1.htm").arg(getpid()));
    const double tSave = nowMs();
    const bool saved = quorta::writeDocument(out, buffer, {}, {});
    const double saveMs = nowMs() - tSave;
    const qint64 savedBytes = QFileInfo(out).size();
    QFile::remove(out);
    const Status afterSave = readStatus();
    put("saved", long(saved));
    put("saved_bytes", long(savedBytes));
    put("save_ms", saveMs);
    put("raw_write_ms", rawWriteMs(out + QStringLiteral(".raw"), savedBytes));
    put("hwm_save_kb", afterSave.hwmKb);
    put("rss_save_kb", afterSave.rssKb);

    malloc_trim(0);
    put("rss_trimmed_kb", readStatus().rssKb);
    std::fflush(stdout);
    // Skip tearing down a huge document: nothing more is measured.
    std::_Exit(0);
}
