#include "JournalWriter.h"

#include "JournalFolder.h"
#include "JournalFormat.h"
#include "SystemReason.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorta {
namespace {

QString journalName()
{
    // The process number alone could come back after a crash while the old journal waits.
    return QStringLiteral("quorta-%1-%2").arg(::getpid()).arg(QRandomGenerator::system()->generate(), 8, 16,
                                                                 QLatin1Char('0'));
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

JournalWriter::JournalWriter(const QString &folder, std::function<void()> onFailure)
    : m_folder(folder),
      m_path(folder + QLatin1Char('/') + journalName() + QLatin1String(journalFolder::kSuffix)),
      // Hidden and without the suffix, so that no one offers a journal still being made.
      m_temporary(folder + QLatin1String("/.") + m_path.mid(folder.size() + 1) + QLatin1String(".new")),
      m_onFailure(std::move(onFailure)),
      m_thread([this] { loop(); })
{
}

JournalWriter::~JournalWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

void JournalWriter::queue(Op op)
{
    {
        std::lock_guard lock(m_mutex);
        if (op.kind == Op::Start || op.kind == Op::Remove)
            ++m_urgent;
        m_ops.push_back(std::move(op));
        ++m_queued;
    }
    m_wake.notify_one();
}

void JournalWriter::start(QByteArray header, std::vector<QByteArray> snapshot)
{
    queue(Op{Op::Start, std::move(header), std::move(snapshot)});
}

void JournalWriter::edit(qint64 at, qint64 removed, QByteArrayView inserted)
{
    queue(Op{Op::Edit, inserted.toByteArray(), {}, at, removed});
}

void JournalWriter::caret(int selStart, int selLength)
{
    queue(Op{Op::Caret, {}, {}, selStart, selLength});
}

void JournalWriter::remove()
{
    queue(Op{Op::Remove, {}, {}});
}

QString JournalWriter::takeFailure()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_failure, QString());
}

bool JournalWriter::idle() const
{
    std::lock_guard lock(m_mutex);
    return m_written == m_queued;
}

void JournalWriter::waitUntilWritten()
{
    std::unique_lock lock(m_mutex);
    m_hurry = true;
    m_wake.notify_one();
    m_done.wait(lock, [this] { return m_written == m_queued; });
    m_hurry = false;
}

void JournalWriter::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_ops.empty(); });
        if (m_ops.empty())
            return;
        // Edits wait for the next second, so that a typed run costs one sync, not one a key.
        m_wake.wait_until(lock, m_lastSync + kSyncInterval, [this] { return m_stopping || m_hurry || m_urgent > 0; });
        std::deque<Op> ops;
        ops.swap(m_ops);
        m_urgent = 0;
        const quint64 taken = m_queued;
        lock.unlock();
        process(ops);
        ops.clear(); // a snapshot's memory goes here, not under the lock
        lock.lock();
        m_written = taken;
        m_done.notify_all();
    }
}

void JournalWriter::process(std::deque<Op> &ops)
{
    for (const Op &op : ops) {
        switch (op.kind) {
        case Op::Start:
            begin(op);
            break;
        case Op::Remove:
            drop();
            break;
        case Op::Edit:
            join(op);
            break;
        case Op::Caret:
            m_caretMoved = true;
            m_selStart = int(op.at);
            m_selLength = int(op.removed);
            break;
        }
    }
    flushLog();
}

void JournalWriter::join(const Op &op)
{
    if (m_fd < 0 || m_failed)
        return;
    Run &run = m_run;
    const qint64 runEnd = run.at + run.text.size();
    const bool deletion = op.bytes.isEmpty();
    if (run.open) {
        if (op.removed == 0 && op.at == runEnd) {
            run.text += op.bytes; // typing on
            return;
        }
        if (deletion && op.at >= run.at && op.at + op.removed == runEnd) {
            run.text.chop(op.removed); // backspace over what was just typed
            return;
        }
        if (deletion && run.text.isEmpty() && op.at + op.removed == run.at) {
            run.at = op.at; // backspace on
            run.removed += op.removed;
            return;
        }
        if (deletion && run.text.isEmpty() && op.at == run.at) {
            run.removed += op.removed; // delete on
            return;
        }
        journal::putEdit(m_log, run.at, run.removed, run.text);
    }
    run = Run{true, op.at, op.removed, op.bytes};
}

void JournalWriter::flushLog()
{
    if (m_fd < 0 || m_failed) {
        discard();
        return;
    }
    if (m_run.open)
        journal::putEdit(m_log, m_run.at, m_run.removed, m_run.text);
    if (m_caretMoved)
        journal::putCaret(m_log, m_selStart, m_selLength);
    m_run = Run();
    m_caretMoved = false;
    if (m_log.isEmpty())
        return;
    const QByteArray bytes = journal::frame(journal::LogFrame, m_log);
    m_log.clear();
    m_lastSync = std::chrono::steady_clock::now();
    if (const int error = writeAll(m_fd, bytes))
        fail(systemReason(error));
    else if (::fdatasync(m_fd) != 0)
        fail(systemReason(errno));
}

void JournalWriter::discard()
{
    m_run = Run();
    m_caretMoved = false;
    m_log.clear();
}

int JournalWriter::writeAll(int fd, QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        at += n;
        m_bytesWritten += n;
    }
    return 0;
}

void JournalWriter::begin(const Op &op)
{
    // What was queued for the journal being replaced is in the new snapshot.
    discard();
    m_failed = false;
    QString reason;
    if (!journalFolder::ensure(m_folder, reason))
        return fail(reason);
    const QByteArray temporary = QFile::encodeName(m_temporary);
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return fail(systemReason(errno));
    // Locked before it gets its name, so that no program starting now takes it for a stale one.
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        fail(systemReason(error));
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fchmod(fd, 0600) != 0)
        return abandon(errno);
    QByteArray head = journal::kMagic.toByteArray();
    head += journal::frame(journal::HeaderFrame, op.bytes);
    if (const int error = writeAll(fd, head))
        return abandon(error);
    // Frames of a bounded size, however large the pieces the snapshot was copied in.
    constexpr qsizetype kFrameBytes = qsizetype(1) << 20;
    for (const QByteArray &piece : op.pieces) {
        for (qsizetype at = 0; at < piece.size(); at += kFrameBytes) {
            const QByteArrayView part = QByteArrayView(piece).sliced(at, std::min(kFrameBytes, piece.size() - at));
            if (const int error = writeAll(fd, journal::frame(journal::SnapshotFrame, part)))
                return abandon(error);
        }
    }
    if (::fdatasync(fd) != 0)
        return abandon(errno);
    if (::rename(temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
        return abandon(errno);
    syncFolder(m_folder);
    m_lastSync = std::chrono::steady_clock::now();
    // The old journal went with the rename; its lock goes now.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    m_failed = false;
}

void JournalWriter::drop()
{
    discard();
    if (m_fd >= 0) {
        // Removed while still locked: a program that waits for the lock finds the name gone.
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_fd);
        m_fd = -1;
    }
    m_failed = false;
}

void JournalWriter::fail(const QString &reason)
{
    // The failed write may have been cut anywhere; nothing more goes after it.
    m_failed = true;
    discard();
    {
        std::lock_guard lock(m_mutex);
        m_failure = reason;
    }
    if (m_onFailure)
        m_onFailure();
}

} // namespace quorta
