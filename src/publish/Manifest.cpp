/*
 * Remembers between uploads what was last sent, in one JSON file for each pairing of local folder,
 * login and remote folder. pathFor names that file; load fills the table from it, the upload
 * changes entries in memory, and save writes the whole table back. Entries that make no sense are
 * dropped on loading, which costs no more than another upload.
 */
#include "publish/Manifest.h"

#include "publish/Site.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace quorta::publish {

// The name is a hash over the three parts, so another port, user or remote folder starts with an
// empty manifest and all files count as new. Cleaning the path makes "/web/" and "/web" the same
// site.
QString Manifest::pathFor(const QString &stateFolder, const Site &site)
{
    const QByteArray id = (QDir::cleanPath(site.folder) + QLatin1Char('\n') + site.keyringKey() + QLatin1Char('\n') +
                           site.remoteFolder).toUtf8();
    const QByteArray name = QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(32);
    return QDir(stateFolder).filePath(QStringLiteral("veroeffentlichen/") + QString::fromLatin1(name) +
                                      QStringLiteral(".json"));
}

Manifest::Manifest(QString filePath) : m_filePath(std::move(filePath)) {}

void Manifest::load()
{
    m_entries.clear();
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Broken JSON or a missing "files" passes through this chain as empty objects and ends as an
    // empty table.
    const QJsonObject files = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        ManifestEntry e;
        // The defaults matter: a missing size is -1 and drops the entry below, while a missing
        // remote size or time stays -1, which prepare takes as not known.
        e.size = o.value(QLatin1String("size")).toInteger(-1);
        e.sha256 = o.value(QLatin1String("sha256")).toString().toLatin1();
        e.localMtimeMs = o.value(QLatin1String("mtime")).toInteger(0);
        e.remoteSize = o.value(QLatin1String("remoteSize")).toInteger(-1);
        e.remoteMtime = o.value(QLatin1String("remoteMtime")).toInteger(-1);
        // A SHA-256 in hex has 64 characters.
        if (e.size >= 0 && e.sha256.size() == 64)
            m_entries.insert(it.key(), e);
    }
}

bool Manifest::save() const
{
    QJsonObject files;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        const ManifestEntry &e = it.value();
        files.insert(it.key(), QJsonObject{{QLatin1String("size"), e.size},
                                           {QLatin1String("sha256"), QString::fromLatin1(e.sha256)},
                                           {QLatin1String("mtime"), e.localMtimeMs},
                                           {QLatin1String("remoteSize"), e.remoteSize},
                                           {QLatin1String("remoteMtime"), e.remoteMtime}});
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{QLatin1String("files"), files}}).toJson(QJsonDocument::Compact));
    // commit also reports an error from the write before it, and then leaves the previous file in
    // place.
    return file.commit();
}

// Null when the path is not listed. The pointer leads into the table and holds only until the next
// put, erase or load.
const ManifestEntry *Manifest::find(const QString &path) const
{
    const auto it = m_entries.constFind(path);
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

} // namespace quorta::publish
