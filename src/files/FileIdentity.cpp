#include "files/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace quorta {

std::optional<FileIdentity> FileIdentity::of(const QString &path)
{
    struct stat st = {};
    // Only a regular file has content that Save could replace; whatever else took the name
    // makes the save fail with its own message.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    FileIdentity id;
    id.size = st.st_size;
    id.mtimeSeconds = st.st_mtim.tv_sec;
    id.mtimeNanoseconds = st.st_mtim.tv_nsec;
    id.inode = st.st_ino;
    id.device = st.st_dev;
    return id;
}

bool changedOnDisk(const QString &path, const std::optional<FileIdentity> &known)
{
    if (!known)
        return false;
    const std::optional<FileIdentity> now = FileIdentity::of(path);
    return now && *now != *known;
}

} // namespace quorta
