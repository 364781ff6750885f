#pragma once

#include <QByteArray>
#include <QString>

namespace quorta {

// A journal left by a program that no longer runs, held under its lock while it is offered, so
// that a second program starting at the same time does not offer it too.
class LockedJournal
{
public:
    // Locks the journal at path: nothing (isOpen() false) when a running program holds it or
    // it is gone or not a regular file.
    explicit LockedJournal(const QString &path);
    ~LockedJournal();
    LockedJournal(LockedJournal &&other) noexcept;
    LockedJournal &operator=(LockedJournal &&other) noexcept;
    LockedJournal(const LockedJournal &) = delete;
    LockedJournal &operator=(const LockedJournal &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    // When it was last written, in milliseconds since the epoch.
    qint64 modifiedMs() const { return m_modifiedMs; }
    QByteArray read() const;
    void remove();

private:
    void close();

    QString m_path;
    int m_fd = -1;
    qint64 m_modifiedMs = 0;
};

} // namespace quorta
