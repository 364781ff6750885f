#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorta {

// Writes one program's journal on a thread of its own, so that no key waits for the disk: a new
// journal with its snapshot, then the edits, written and synced at most once a second. The file
// is locked while it is written, so that no other program offers it. A failure stops the writing
// until the next start, and is told once through the failure handler, from the writer's thread.
class JournalWriter
{
public:
    static constexpr std::chrono::milliseconds kSyncInterval{1000};

    // The journal's name in folder tells it apart from those of other programs.
    JournalWriter(const QString &folder, std::function<void()> onFailure);
    // Writes what is queued and leaves the journal in place: an end in order removes it first.
    ~JournalWriter();
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // Replaces the journal by one that begins with header (a header frame's payload) and the
    // snapshot's pieces, whole or not at all.
    void start(QByteArray header, std::vector<QByteArray> snapshot);
    void edit(qint64 at, qint64 removed, QByteArrayView inserted);
    void caret(int selStart, int selLength);
    void remove();

    // The reason of the last failure, once; empty when there was none since.
    QString takeFailure();
    QString path() const { return m_path; }
    // True when everything handed over is on the disk (or was dropped after a failure).
    bool idle() const;
    // Waits until idle(), without the second between syncs: for tests and measurements.
    void waitUntilWritten();
    qint64 bytesWritten() const { return m_bytesWritten.load(); }

private:
    struct Op
    {
        enum Kind { Start, Edit, Caret, Remove } kind;
        QByteArray bytes;
        std::vector<QByteArray> pieces;
        qint64 at = 0;
        qint64 removed = 0;
    };
    // The edit not yet written, which the following ones of a typed run join.
    struct Run
    {
        bool open = false;
        qint64 at = 0;
        qint64 removed = 0;
        QByteArray text;
    };

    void queue(Op op);
    void loop();
    void process(std::deque<Op> &ops);
    void begin(const Op &op);
    void join(const Op &op);
    void discard();
    void flushLog();
    // 0, or the error that stopped the write.
    int writeAll(int fd, QByteArrayView bytes);
    void fail(const QString &reason);
    void drop();

    const QString m_folder;
    const QString m_path;
    const QString m_temporary;
    const std::function<void()> m_onFailure;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Op> m_ops;
    int m_urgent = 0; // starts and removals queued: they do not wait for the next second
    bool m_hurry = false;
    bool m_stopping = false;
    quint64 m_queued = 0;
    quint64 m_written = 0;
    QString m_failure;

    // The writer thread's own.
    int m_fd = -1;
    bool m_failed = false;
    Run m_run;
    QByteArray m_log; // records for the next log frame
    bool m_caretMoved = false;
    int m_selStart = 0;
    int m_selLength = 0;
    std::chrono::steady_clock::time_point m_lastSync;
    std::atomic<qint64> m_bytesWritten{0};

    std::thread m_thread;
};

} // namespace quorta
