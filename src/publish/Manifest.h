#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace quorta::publish {

struct Site;

// What the last upload left on the server, file by file: the local size and SHA-256 that went
// up, the local time they were read at (so an untouched file is not read again), and what the
// server said of the file afterwards (to see a change made there by someone else).
struct ManifestEntry
{
    qint64 size = 0;
    QByteArray sha256; // hex
    qint64 localMtimeMs = 0;
    qint64 remoteSize = -1;
    qint64 remoteMtime = -1;
};

class Manifest
{
public:
    // The manifest's file for a site and server, in the state folder given.
    static QString pathFor(const QString &stateFolder, const Site &site);

    explicit Manifest(QString filePath);
    // A missing or unreadable file is an empty manifest: everything goes up again.
    void load();
    // Written whole under a temporary name and renamed; false when it could not be.
    bool save() const;

    const QHash<QString, ManifestEntry> &entries() const { return m_entries; }
    const ManifestEntry *find(const QString &path) const;
    void put(const QString &path, const ManifestEntry &entry) { m_entries.insert(path, entry); }
    void erase(const QString &path) { m_entries.remove(path); }
    QString filePath() const { return m_filePath; }

private:
    QString m_filePath;
    QHash<QString, ManifestEntry> m_entries;
};

} // namespace quorta::publish
