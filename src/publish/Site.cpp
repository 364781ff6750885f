/*
 * Finds out which folder a page belongs to and keeps that site's upload settings in the profile.
 * siteFolderFor climbs to the marker that markSiteFolder writes; the folder found then names the
 * profile section that loadSite and saveSite share. The password is not among the settings:
 * keyringKey only gives the name it is filed under.
 */
#include "publish/Site.h"

#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quorta::publish {
namespace {

// Cleaned, so that a trailing slash does not lead to a second set of settings for the same folder.
QString section(const QString &folder)
{
    return QStringLiteral("Veroeffentlichen ") + QDir::cleanPath(folder);
}

// These words are stored in the profile and are part of keyringKey, which also enters the
// manifest's file name. Another spelling would cut existing sites off from their password and
// manifest.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Ftps:
        return QStringLiteral("ftps");
    case Kind::Ftp:
        return QStringLiteral("ftp");
    case Kind::Sftp:
        break;
    }
    return QStringLiteral("sftp");
}

// Anything unknown, and a section not yet written, gives SFTP, as does the default in Site.
Kind kindFrom(const QString &name)
{
    if (name == QLatin1String("ftps"))
        return Kind::Ftps;
    if (name == QLatin1String("ftp"))
        return Kind::Ftp;
    return Kind::Sftp;
}

constexpr int kLong = 4096;

} // namespace

QString Site::keyringKey() const
{
    return kindName(kind) + QStringLiteral("://") + user + QLatin1Char('@') + host + QLatin1Char(':') +
           QString::number(port);
}

QString siteFolderFor(const QString &pagePath)
{
    const QString start = QFileInfo(pagePath).absolutePath();
    QDir dir(start);
    for (;;) {
        // Tested before climbing, so the nearest marker wins. For a page in /web/blog with a
        // marker only in /web the result is /web; with no marker up to the root it is /web/blog.
        if (QFileInfo::exists(dir.filePath(QLatin1String(kSiteMarker))))
            return dir.absolutePath();
        if (!dir.cdUp())
            return QDir::cleanPath(start);
    }
}

bool markSiteFolder(const QString &folder)
{
    const QString path = QDir(folder).filePath(QLatin1String(kSiteMarker));
    // An existing marker is left as it is, whatever it contains.
    if (QFileInfo::exists(path))
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("# Quorta: dieser Ordner wird als eine Website veröffentlicht.\n");
    return file.commit();
}

// A folder without saved settings gives a Site with defaults and an empty host, not an error.
Site loadSite(const Profile &profile, const QString &folder)
{
    const QString s = section(folder);
    const auto get = [&](const char *key, const QString &fallback = QString()) {
        return profile.read(s, QLatin1String(key), fallback, kLong);
    };
    Site site;
    site.folder = QDir::cleanPath(folder);
    site.kind = kindFrom(get("Art"));
    site.host = get("Server");
    bool ok = false;
    const int port = get("Port").toInt(&ok);
    // Needs the kind to be read already. An empty entry, "abc", "0" or "70000" falls back to 22
    // for SFTP and 21 for the others.
    site.port = ok && port > 0 && port < 65536 ? port : Site::defaultPort(site.kind);
    site.user = get("Benutzer");
    site.remoteFolder = get("Ordner");
    site.keyFile = get("Schluesseldatei");
    site.rememberPassword = get("PasswortMerken") == QLatin1String("1");
    site.deleteOnServer = get("Loeschen") == QLatin1String("1");
    site.certificatePin = get("Zertifikat");
    return site;
}

// Writes each setting, empty ones included, so that a cleared field replaces its old value. The
// key names must stay the same as in loadSite.
void saveSite(Profile &profile, const Site &site)
{
    const QString s = section(site.folder);
    const auto put = [&](const char *key, const QString &value) { profile.write(s, QLatin1String(key), value); };
    put("Art", kindName(site.kind));
    put("Server", site.host);
    put("Port", QString::number(site.port));
    put("Benutzer", site.user);
    put("Ordner", site.remoteFolder);
    put("Schluesseldatei", site.keyFile);
    put("PasswortMerken", site.rememberPassword ? QStringLiteral("1") : QStringLiteral("0"));
    put("Loeschen", site.deleteOnServer ? QStringLiteral("1") : QStringLiteral("0"));
    put("Zertifikat", site.certificatePin);
}

} // namespace quorta::publish
