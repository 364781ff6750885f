/*
 * Finds a run-time file by testing a fixed list of places in order.
 */
#include "RuntimeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quorta {

QStringList runtimeFileCandidates(const QString &name, const QString &programFolder)
{
    const QDir folder(programFolder);
    // With the folder /opt/bin the second path cleans to /opt/share/quorta/name; cleanPath() works
    // on the text alone.
    return {
        QDir::cleanPath(folder.filePath(name)),
        QDir::cleanPath(folder.filePath(QStringLiteral("../share/quorta/") + name)),
    };
}

QString runtimeFile(const QString &name, const QString &programFolder)
{
    const QStringList candidates = runtimeFileCandidates(name, programFolder);
    for (const QString &path : candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    // The list holds two paths, so first() has something to return.
    return candidates.first();
}

QString runtimeFile(const QString &name)
{
    return runtimeFile(name, QCoreApplication::applicationDirPath());
}

} // namespace quorta
