/*
 * Settles where journals live, prepares that folder and gathers the journals left in it. ensure()
 * creates the path level by level and then checks what really stands at its end, since an existing
 * name need not be a folder. staleJournals() keeps just the journals that opened and hands them
 * over as open objects.
 */
#include "JournalFolder.h"

#include "SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quorta::journalFolder {

QString defaultPath()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(state) ? state : QDir::homePath() + QLatin1String("/.local/state");
    return QDir::cleanPath(base + QLatin1String("/quorta"));
}

bool ensure(const QString &folder, QString &reason)
{
    // Each missing level is made private, as XDG asks of the state folder.
    QString built;
    // For "/a/b" the parts are "", "a" and "b", so built goes from empty to "/a" to "/a/b".
    for (const QString &part : QDir::cleanPath(folder).split(QLatin1Char('/'))) {
        built += part.isEmpty() && built.isEmpty() ? QString() : QLatin1Char('/') + part;
        if (built.isEmpty())
            continue;
        if (::mkdir(QFile::encodeName(built).constData(), 0700) != 0 && errno != EEXIST) {
            reason = systemReason(errno);
            return false;
        }
    }
    struct stat st = {};
    const QByteArray name = QFile::encodeName(folder);
    // lstat looks at a symbolic link itself, so a link in the folder's place ends in ENOTDIR
    // below.
    if (::lstat(name.constData(), &st) != 0) {
        reason = systemReason(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        reason = systemReason(ENOTDIR);
        return false;
    }
    // Mode 0755 leaves 055 here and is tightened; a folder of another owner keeps its mode.
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid())
        ::chmod(name.constData(), 0700);
    return true;
}

std::vector<LockedJournal> staleJournals(const QString &folder)
{
    std::vector<LockedJournal> found;
    const QStringList names =
        QDir(folder).entryList({QLatin1Char('*') + QLatin1String(kSuffix)}, QDir::Files | QDir::System);
    for (const QString &name : names) {
        LockedJournal journal(folder + QLatin1Char('/') + name);
        if (journal.isOpen())
            found.push_back(std::move(journal));
    }
    std::stable_sort(found.begin(), found.end(), [](const LockedJournal &a, const LockedJournal &b) {
        return a.modifiedMs() > b.modifiedMs();
    });
    return found;
}

} // namespace quorta::journalFolder
