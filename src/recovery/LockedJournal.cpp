/*
 * Opens a journal and holds an flock on its descriptor, so the lock lasts as long as m_fd stays
 * open. The constructor ends either with a locked regular file that still bears its name or with
 * m_fd at -1, which the other methods test. Moving hands the descriptor on, so one object at a
 * time owns it.
 */
#include "LockedJournal.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorta {

LockedJournal::LockedJournal(const QString &path) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: whatever else took the name, opening it must not wait.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat held = {}, named = {};
    // The writer removes its journal under the lock; one got after that is of a file now gone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)
        || held.st_nlink == 0 || ::stat(name.constData(), &named) != 0 || named.st_ino != held.st_ino
        || named.st_dev != held.st_dev) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    // Nanoseconds are cut to whole milliseconds: 5 s and 250999999 ns give 5250.
    m_modifiedMs = qint64(held.st_mtim.tv_sec) * 1000 + held.st_mtim.tv_nsec / 1000000;
}

LockedJournal::~LockedJournal()
{
    close();
}

LockedJournal::LockedJournal(LockedJournal &&other) noexcept
    : m_path(std::move(other.m_path)), m_fd(other.m_fd), m_modifiedMs(other.m_modifiedMs)
{
    // Otherwise the other object's destructor would close the descriptor and end the lock held
    // here.
    other.m_fd = -1;
}

LockedJournal &LockedJournal::operator=(LockedJournal &&other) noexcept
{
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
        m_fd = other.m_fd;
        m_modifiedMs = other.m_modifiedMs;
        other.m_fd = -1;
    }
    return *this;
}

void LockedJournal::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QByteArray LockedJournal::read() const
{
    QByteArray bytes;
    if (m_fd < 0)
        return bytes;
    struct stat st = {};
    if (::fstat(m_fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(qsizetype(st.st_size));
    char piece[1 << 16];
    // pread takes its own offset, so a repeated read() begins at the start again.
    off_t at = 0;
    for (ssize_t n; (n = ::pread(m_fd, piece, sizeof piece, at)) > 0; at += n)
        bytes.append(piece, n);
    return bytes;
}

void LockedJournal::remove()
{
    // The name goes while the lock is still held; closing first would let another program lock the
    // journal in between.
    if (m_fd >= 0)
        ::unlink(QFile::encodeName(m_path).constData());
    close();
}

} // namespace quorta
