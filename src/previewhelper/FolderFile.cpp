#include "FolderFile.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorta {
namespace {

// A link where a name was expected, or a name that became something else: it leads out.
FolderFile::Answer fromError(int error)
{
    return error == ELOOP || error == ENOTDIR || error == EMLINK ? FolderFile::Answer::Outside
                                                                : FolderFile::Answer::Missing;
}

} // namespace

FolderFile::Result FolderFile::open(const QString &folder, const QString &path, qint64 maxBytes)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (folder.isEmpty() || !path.startsWith(prefix))
        return {Answer::Outside};
    const QStringList names = path.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (names.isEmpty() || names.contains(QStringLiteral("..")) || names.contains(QStringLiteral(".")))
        return {Answer::Outside};
    int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return {Answer::Missing};
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        const int next = ::openat(dir, QFile::encodeName(names[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(dir);
        if (next < 0)
            return {fromError(error)};
        dir = next;
    }
    // Not blocking: a pipe put in the file's place would hold the opening until a writer came.
    const int fd = ::openat(dir, QFile::encodeName(names.last()).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    const int error = errno;
    ::close(dir);
    if (fd < 0)
        return {fromError(error)};
    struct stat info{};
    Answer answer = Answer::File;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        answer = Answer::Missing;
    // A second name may be anywhere on the same disk, outside the folder: as a link out.
    else if (info.st_nlink > 1)
        answer = Answer::Outside;
    else if (info.st_size > maxBytes)
        answer = Answer::TooLarge;
    if (answer != Answer::File) {
        ::close(fd);
        return {answer};
    }
    // Reading blocks as usual from here; a regular file never waits anyway.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {Answer::File, fd, qint64(info.st_size)};
}

} // namespace quorta
