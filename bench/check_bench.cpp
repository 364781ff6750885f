// The page check's costs: one check of the generator's pages (time, peak memory), putting 1,000
// marks into the text area, and what a typed key costs with the check on beside off, on the same
// page in the same run (median and max over 200 keys each).
//
//   quorta_bench_check tidy PAGE    one check of a Windows-1252 page; run once per process, so
//                                   that the peak is this page's
//   quorta_bench_check keys PAGE    keys with the check off and on, and the 1,000 marks
//   quorta_bench_check shapes       one check of each of the shapes tidy finds hardest, 1 MB
//                                   each, made here (the longest should stay under 2 s)
//
// With QUORTA_BENCH_TRACE=1 the keys run prints each key over 1 ms, with its round and place,
// and the events that took over 0.3 ms of it on the GUI thread (receiver's class, event type).
// Wall times depend on the machine's load; the keys' CPU time on the GUI thread far less.
//
// From outside the repository, with the generator's pages in /tmp/quorta-bench-pages:
//   cd /tmp && for p in lines-1000kB.htm lines-100MB.htm; do xvfb-run -a -s "-screen 0 1920x1080x24" \
//     BUILD/bench/quorta_bench_check keys /tmp/quorta-bench-pages/$p; done
#include "check/NestingGuard.h"
#include "check/PageChecker.h"
#include "check/qt/CheckHost.h"
#include "check/qt/CheckWindow.h"
#include "encoding/Cp1252.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

using namespace quorta;
using Clock = std::chrono::steady_clock;

namespace {

// What ran on the GUI thread during the key being timed, for QUORTA_BENCH_TRACE.
struct Ran
{
    double ms;
    QString what;
};
std::vector<Ran> g_ran;
bool g_timingKey = false;

class TracingApplication final : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!g_timingKey)
            return QApplication::notify(receiver, event);
        const int type = event->type();
        const QString receiverClass = QString::fromLatin1(receiver->metaObject()->className());
        const auto t0 = Clock::now();
        const bool result = QApplication::notify(receiver, event);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (ms > 0.3)
            g_ran.push_back({ms, QStringLiteral("%1 event %2").arg(receiverClass).arg(type)});
        return result;
    }
};

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The GUI thread's own CPU time: what a key costs apart from the other processes on the machine.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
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

// kB from /proc/self/status.
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QString readPage(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return cp1252::decode(file.readAll());
}

class NoProfile final : public Profile
{
public:
    QString read(const QString &, const QString &, const QString &defaultValue, int) const override
    {
        return defaultValue;
    }
    void write(const QString &, const QString &, const QString &) override {}
};

int tidyPage(const char *path)
{
    const QString page = readPage(path);
    const long before = statusKb("VmRSS:");
    const auto t0 = Clock::now();
    const CheckResult result = pageChecker::check(page, PageEncoding::Windows1252);
    const double ms = msSince(t0);
    const long peak = statusKb("VmHWM:");
    std::printf("page=%s\nbytes=%lld\ncheck_ms=%.1f\npeak_over_page_MB=%.1f\nmessages=%zu\n", path,
                static_cast<long long>(page.size()), ms, double(peak - before) / 1024.0, result.messages.size());
    return 0;
}

// A piece repeated to about bytes, between a head and a tail.
QString grown(const QString &head, const QString &piece, qsizetype bytes, const QString &tail = QString())
{
    return head + piece.repeated(std::max<qsizetype>(1, (bytes - head.size() - tail.size()) / piece.size())) + tail;
}

// The shapes at 1 MB: each one the worst of its kind that the fuzz target or the guard's limits
// leave, the limits themselves included.
int shapes()
{
    constexpr qsizetype kBytes = 1000000;
    QString distinct; // a tag of as many valid attributes as tidy is given: no finding stops it early
    for (int i = 0; i < nestingGuard::kMaxAttributes; ++i)
        distinct += QStringLiteral(" data-%1").arg(i, 0, 36);
    QString declaration = QStringLiteral("<?xml");
    for (int i = 0; declaration.size() < kBytes; ++i)
        declaration += QStringLiteral(" a%1=x").arg(i, 0, 36);
    const struct
    {
        const char *name;
        QString page;
    } rows[] = {
        {"repeated-attribute", grown(QStringLiteral("<p title=\""), QStringLiteral("=\"y"), kBytes, QStringLiteral("\""))},
        {"tags-of-1000-attributes", grown(QString(), QStringLiteral("<p") + distinct + QStringLiteral(">x</p>\n"), kBytes)},
        {"xml-declaration-attributes", declaration + QStringLiteral("?>")},
        {"long-line-fault-every-9", grown(QStringLiteral("<p>"), QStringLiteral("a&b </i> "), kBytes)},
        {"long-line-stray-end-tags", grown(QStringLiteral("<p>"), QStringLiteral("x</x>"), kBytes)},
        {"open-inline-stray-ends", grown(QStringLiteral("<p>"), QStringLiteral("<i>ab</i....>"), kBytes)},
        {"huge-attribute", grown(QStringLiteral("<p title=\""), QStringLiteral("x"), kBytes, QStringLiteral("\">x</p>"))},
        {"deep-nesting-2000", grown(QStringLiteral("<div>").repeated(nestingGuard::kMaxDepth), QStringLiteral("x "), kBytes)},
        {"deep-nesting-3000", grown(QStringLiteral("<div>").repeated(3000), QStringLiteral("x "), kBytes)},
        {"open-tags-100000", grown(QStringLiteral("<b>").repeated(100000), QStringLiteral("x "), kBytes)},
        {"tags-at-depth-1998", grown(QStringLiteral("<span><b>").repeated(999), QStringLiteral("<i>x</i> "), kBytes)},
        {"tags-at-depth-350", grown(QStringLiteral("<div><b>").repeated(175), QStringLiteral("<i>x</i> "), kBytes)},
        {"tags-at-depth-100", grown(QStringLiteral("<div><b>").repeated(50), QStringLiteral("<i>x</i> "), kBytes)},
    };
    double worst = 0;
    for (const auto &row : rows) {
        const auto t0 = Clock::now();
        const CheckResult result = pageChecker::check(row.page, PageEncoding::Windows1252);
        const double ms = msSince(t0);
        worst = std::max(worst, ms);
        std::printf("shape=%-28s bytes=%-8lld check_ms=%8.1f messages=%zu%s\n", row.name,
                    static_cast<long long>(row.page.size()), ms, result.messages.size(),
                    result.tooDeep ? " too-deep" : "");
    }
    std::printf("worst_ms=%.1f\n", worst);
    return 0;
}

void settle(int ms)
{
    QTest::qWait(ms);
    QCoreApplication::processEvents();
}

// Each key's wall time, and its CPU time on the GUI thread into cpu.
std::vector<double> typeKeys(TextArea &area, ScintillaBuffer &buffer, int keys, const char *round,
                             std::vector<double> *cpu = nullptr)
{
    static const bool trace = qEnvironmentVariableIntValue("QUORTA_BENCH_TRACE") != 0;
    area.setFocus();
    buffer.setSelStart(buffer.length() / 2);
    settle(50);
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        g_ran.clear();
        g_timingKey = trace;
        const double cpu0 = threadCpuMs();
        const auto t0 = Clock::now();
        QTest::keyClick(&area, Qt::Key_A);
        QCoreApplication::processEvents();
        times.push_back(msSince(t0));
        const double cpuMs = threadCpuMs() - cpu0;
        if (cpu)
            cpu->push_back(cpuMs);
        g_timingKey = false;
        if (trace && times.back() > 1.0) {
            std::fprintf(stderr, "slow key: %s round, key %d: %.3f ms (CPU %.3f ms)\n", round, i, times.back(), cpuMs);
            for (const Ran &ran : g_ran)
                std::fprintf(stderr, "    %.3f ms %s\n", ran.ms, qPrintable(ran.what));
        }
    }
    for (int i = 0; i < keys; ++i)
        QTest::keyClick(&area, Qt::Key_Backspace);
    return times;
}

int keysOn(const char *path)
{
    const QString page = readPage(path);
    QWidget main;
    auto *layout = new QVBoxLayout(&main);
    auto *area = new TextArea(&main);
    layout->addWidget(area);
    ScintillaBuffer buffer(*area);
    main.setGeometry(0, 0, 1000, 900);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        std::fprintf(stderr, "window not exposed\n");
    NoProfile profile;
    QAction entry;
    entry.setCheckable(true);
    buffer.setVisible(true);
    // As a page is opened: the text area takes its large-page settings from the size.
    QByteArray utf8 = page.toUtf8();
    const qsizetype size = utf8.size();
    buffer.loadContent([&utf8](QByteArray &piece) { piece.swap(utf8); return true; }, size);
    // The text area alone, before the check exists at all.
    settle(300);
    const std::vector<double> bare = typeKeys(*area, buffer, 100, "bare");
    CheckHost host(*area, buffer, &main, profile, [] { return PageEncoding::Windows1252; }, &entry);
    // The label in a status bar as in the main window, so that its updates cost what they do there.
    auto *status = new QStatusBar(&main);
    status->addPermanentWidget(host.label());
    layout->addWidget(status);
    host.check().setEnabled(false);
    settle(300);

    // 1,000 marks spread over the page.
    {
        ScintillaMarks marks(*area);
        const int step = std::max(1, int(buffer.length() / 1000));
        const auto t0 = Clock::now();
        for (int i = 0; i < 1000; ++i)
            marks.mark(MarkPurpose::PageCheckWarning, i * step, 5);
        const double ms = msSince(t0);
        marks.clear(MarkPurpose::PageCheckWarning);
        // The check puts a result's marks in by slices of PageCheck::kMarksPerSlice: the
        // slowest slice is what a key can wait for.
        double slice = 0;
        for (int i = 0; i < 1000; i += PageCheck::kMarksPerSlice) {
            const auto s0 = Clock::now();
            for (int j = i; j < std::min(1000, i + PageCheck::kMarksPerSlice); ++j)
                marks.mark(MarkPurpose::PageCheckWarning, j * step, 5);
            slice = std::max(slice, msSince(s0));
        }
        marks.clear(MarkPurpose::PageCheckWarning);
        std::printf("marks_1000_ms=%.2f\nmarks_slice_max_ms=%.3f\n", ms, slice);
    }

    // Rounds off and on in turn, 200 keys each way in all. With the check on, its result is on
    // the page first, so that its marks and places follow every key. A last round types while a
    // run is under way, to show that the keys never wait for tidy.
    const auto waitForRun = [&host] {
        for (int i = 0; i < 1200 && host.check().isRunning(); ++i)
            settle(50);
    };
    std::vector<double> off, on, during, offCpu, onCpu;
    double startMs = 0;
    for (int round = 0; round < 5; ++round) {
        const bool checking = round % 2 == 0 && round > 0;
        host.check().setEnabled(checking);
        // The same rest before every round, so that the text area's own catching up after the
        // last keys (and the edits it tells late) falls on neither side and before the check.
        settle(1500);
        if (checking) {
            // Starting a run copies the page's first slice on the GUI thread: not a key, but a wait
            // all the same.
            const auto t0 = Clock::now();
            host.check().checkNow();
            startMs = std::max(startMs, msSince(t0));
            waitForRun();
        }
        std::vector<double> cpu;
        const std::vector<double> t =
            typeKeys(*area, buffer, 100, round == 0 ? "warm-up" : checking ? "on" : "off", &cpu);
        if (round == 0)
            continue;
        (checking ? on : off).insert((checking ? on : off).end(), t.begin(), t.end());
        (checking ? onCpu : offCpu).insert((checking ? onCpu : offCpu).end(), cpu.begin(), cpu.end());
        waitForRun();
    }
    // What the check itself adds to a key on the GUI thread, apart from the text area's noise:
    // its edit listeners, the last result's places (moving ranges) among them, told through the
    // feed (one character typed and taken back in the middle of the page).
    std::vector<double> listener;
    {
        Edit typed;
        typed.position = buffer.length() / 2;
        typed.removedUnits = 0;
        typed.insertedUnits = 1;
        Edit back = typed;
        back.removedUnits = 1;
        back.insertedUnits = 0;
        for (int i = 0; i < 200; ++i) {
            const auto t0 = Clock::now();
            buffer.edits().tellChanging();
            buffer.edits().tellEdited(i % 2 ? back : typed);
            (void)buffer.edits().needs();
            listener.push_back(msSince(t0) * 1000.0);
        }
        settle(PageCheck::kDelayMs + 100);
        waitForRun();
    }
    host.check().checkNow();
    // The copy goes in slices; the keys come once tidy has it, or the first of them would end it.
    for (int i = 0; i < 1000 && host.check().isCopying(); ++i)
        settle(5);
    settle(20);
    during = typeKeys(*area, buffer, 100, "during a run");
    const bool stillRunning = host.check().isRunning();
    // Filling the list with the result's rows, which the host does only for a new result.
    double listFillMs = 0;
    {
        CheckWindow window(&main, [](int) {});
        window.show();
        const auto t0 = Clock::now();
        window.setMessages(host.check().messages(), QString());
        QCoreApplication::processEvents();
        listFillMs = msSince(t0);
    }
    std::printf("page=%s\nbytes=%lld\nmessages=%zu\n", path, static_cast<long long>(page.size()),
                host.check().messages().size());
    std::printf("large_mode=%d\n", int(area->isLargeDocumentMode()));
    std::printf("key_median_without_check_ms=%.3f\nkey_max_without_check_ms=%.3f\n", median(bare), maximum(bare));
    std::printf("key_median_off_ms=%.3f\nkey_median_on_ms=%.3f\nkey_max_off_ms=%.3f\nkey_max_on_ms=%.3f\n",
                median(off), median(on), maximum(off), maximum(on));
    std::printf("key_cpu_median_off_ms=%.3f\nkey_cpu_median_on_ms=%.3f\nkey_cpu_max_off_ms=%.3f\nkey_cpu_max_on_ms=%.3f\n",
                median(offCpu), median(onCpu), maximum(offCpu), maximum(onCpu));
    std::printf("run_start_max_ms=%.2f\nlist_fill_ms=%.2f\n", startMs, listFillMs);
    std::printf("listener_median_us=%.2f\nlistener_max_us=%.2f\n", median(listener), maximum(listener));
    std::printf("key_median_during_run_ms=%.3f\nkey_max_during_run_ms=%.3f\nrun_outlasted_the_keys=%d\n",
                median(during), maximum(during), int(stillRunning));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "shapes") == 0) {
        QCoreApplication app(argc, argv);
        return shapes();
    }
    if (argc != 3 || (std::strcmp(argv[1], "tidy") != 0 && std::strcmp(argv[1], "keys") != 0)) {
        std::fprintf(stderr, "usage: %s tidy|keys PAGE | shapes\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "tidy") == 0) {
        QCoreApplication app(argc, argv);
        return tidyPage(argv[2]);
    }
    TracingApplication app(argc, argv);
    return keysOn(argv[2]);
}
