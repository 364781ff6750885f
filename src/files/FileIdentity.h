#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace quorta {

// What tells a file's version apart on disk: size, modification time to the nanosecond, inode and
// device. A page keeps the one of its file as it was opened or last saved, so that a change by
// another program is noticed before Save replaces it, and before a recovered page takes its name.
struct FileIdentity
{
    qint64 size = 0;
    qint64 mtimeSeconds = 0;
    qint64 mtimeNanoseconds = 0;
    quint64 inode = 0;
    quint64 device = 0;

    // The identity of the file at path now; none when it cannot be looked at (gone, unreadable)
    // or is no regular file.
    static std::optional<FileIdentity> of(const QString &path);

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// True when the file at path is no longer the version known: it was replaced, written or
// truncated. A file that is gone (or no regular file) counts as unchanged, since saving then
// takes nothing away.
bool changedOnDisk(const QString &path, const std::optional<FileIdentity> &known);

} // namespace quorta
