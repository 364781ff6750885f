// The recovery journal's cost on the real text area: a key at the end of a large page with the
// journal on beside off (same run, same page), the journal's bytes per typed character, and the
// time to bring the page back from its journal at the next start.
//
//   QT_QPA_PLATFORM=offscreen quorta_bench_recovery [MEGABYTES] [KEYS] [FOLDER]
//
// FOLDER (default: a new one below the current folder) should be on the disk the state folder
// is on, since the writer syncs. Keys come 20 ms apart, as fast typing does, with the event loop
// running between them; the slow row types one key a little more than a second apart, so that
// each key costs a write of its own. "first" is the page's first change after it was opened.
#include "document/DocumentCommands.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "recovery/JournalReader.h"
#include "recovery/RecoveryKeeper.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quorta;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

QByteArray makePage(qsizetype bytes)
{
    const QByteArray line = QString::fromUtf8("<p><font size=3 color=\"#000000\">Größe Übersicht für Kunden</font>"
                                              " und Straße</p>\r\n")
                                .toUtf8();
    QByteArray page;
    page.reserve(bytes + line.size());
    while (page.size() < bytes)
        page += line;
    return page;
}

// One program: the text area, the document and, when on, the keeper.
struct Program
{
    Program(const QString &folder, bool journal)
    {
        area.resize(1280, 960);
        area.show();
        if (journal)
            keeper = std::make_unique<RecoveryKeeper>(buffer, doc, folder);
    }
    void key(const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&area, &press);
        // The work that follows a key in the event loop is part of its cost: the text area tells
        // the insertion in the next turn, and the keeper's timer runs in the turn after.
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
    }
    TextArea area;
    ScintillaBuffer buffer{area};
    testing::FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    testing::FakeMessageBox messages;
    testing::FakeWindow window;
    DocumentCommands doc{buffer, dialog, messages, window};
    std::unique_ptr<RecoveryKeeper> keeper;
};

struct Keys
{
    double firstMs = 0;
    double medianMs = 0;
    double maxMs = 0;
    double bytesPerKey = 0;
    double snapshotMs = 0; // from the first change until its snapshot was on the disk
};

// Opens the page's file, so that the first key is the page's first change.
// The event loop runs for ms, as it does between keys.
void pause(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        QApplication::processEvents();
        QThread::usleep(200);
    }
}

Keys typeAtEnd(Program &p, const QString &file, int keys, int pauseMs, bool waitForSnapshot = true)
{
    p.chooser.answers.push_back(file);
    p.messages.answers.push_back(MessageBox::No); // a changed page before: not saved
    p.doc.opendoc();
    p.buffer.setSelStart(p.buffer.length());
    QApplication::processEvents();
    Keys k;
    auto t0 = Clock::now();
    p.key(QStringLiteral("a")); // the first change: the journal's snapshot
    k.firstMs = msSince(t0);
    // The snapshot is copied between keys; its bytes are not the keys'.
    while (waitForSnapshot && p.keeper && !p.keeper->idle())
        pause(1);
    k.snapshotMs = msSince(t0);
    const qint64 before = p.keeper ? p.keeper->writer().bytesWritten() : 0;
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        pause(pauseMs);
        t0 = Clock::now();
        p.key(QString(QChar(u'a' + i % 26)));
        times.push_back(msSince(t0));
    }
    if (p.keeper) {
        p.keeper->writer().waitUntilWritten();
        k.bytesPerKey = double(p.keeper->writer().bytesWritten() - before) / keys;
    }
    std::sort(times.begin(), times.end());
    k.medianMs = times[times.size() / 2];
    k.maxMs = times.back();
    return k;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int mb = argc > 1 ? std::atoi(argv[1]) : 100;
    const int keys = argc > 2 ? std::atoi(argv[2]) : 200;
    QTemporaryDir own(QDir::currentPath() + "/quorta-bench-state-XXXXXX");
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : own.path();
    const QString file = folder + "/page.htm";
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(makePage(qsizetype(mb) * 1000 * 1000)) < 0)
            return 1;
    }

    std::printf("page: %d MB of CR LF markup, opened; keys at the end after a change of line; keys at the end, %d per row; times in ms\n", mb, keys);
    std::printf("%-24s %9s %9s %9s %12s\n", "row", "first", "median", "max", "bytes/key");
    Keys off, on;
    {
        Program p(folder, false);
        off = typeAtEnd(p, file, keys, 20);
    }
    QString journalPath;
    {
        Program p(folder, true);
        on = typeAtEnd(p, file, keys, 20);
        std::printf("%-24s %9.2f %9.3f %9.3f %12s\n", "journal off, 50 keys/s", off.firstMs, off.medianMs, off.maxMs, "-");
        std::printf("%-24s %9.2f %9.3f %9.3f %12.1f\n", "journal on, 50 keys/s", on.firstMs, on.medianMs, on.maxMs,
                    on.bytesPerKey);
        std::printf("snapshot of the page on the disk %.0f ms after the first change\n", on.snapshotMs);
        const Keys copying = typeAtEnd(p, file, 20, 5, false);
        std::printf("%-24s %9.2f %9.3f %9.3f %12s\n", "journal on, while copying", copying.firstMs, copying.medianMs,
                    copying.maxMs, "-");
        const Keys slow = typeAtEnd(p, file, 5, 1100);
        std::printf("%-24s %9.2f %9.3f %9.3f %12.1f\n", "journal on, 1 key/1.1 s", slow.firstMs, slow.medianMs,
                    slow.maxMs, slow.bytesPerKey);
        // Leave the journal as a crash would, for the restore below.
        p.keeper->writer().waitUntilWritten();
        journalPath = p.keeper->writer().path();
        QFile::copy(journalPath, folder + "/kept.bin");
    }

    const auto t0 = Clock::now();
    QFile f(folder + "/kept.bin");
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    const double readMs = msSince(t0);
    const auto t1 = Clock::now();
    std::optional<RecoveredPage> recovered = readJournal(bytes);
    const double parseMs = msSince(t1);
    Program p(folder, false);
    QByteArray text = std::move(recovered->text);
    const qsizetype size = text.size();
    const auto t2 = Clock::now();
    p.buffer.loadContent([&text](QByteArray &piece) { piece.swap(text); return true; }, size);
    const double loadMs = msSince(t2);
    std::printf("restore: journal %.1f MB; read %.0f ms, rebuild %.0f ms, into the text area %.0f ms; total %.0f ms\n",
                bytes.size() / 1e6, readMs, parseMs, loadMs, readMs + parseMs + loadMs);
    QFile::remove(folder + "/kept.bin");
    QFile::remove(file);
    return 0;
}
