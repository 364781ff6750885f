#pragma once

#include <QString>

namespace quorta {
class Profile;
}

namespace quorta::publish {

enum class Kind { Sftp, Ftps, Ftp };

// Where and how a site goes up; never the password.
struct Site
{
    QString folder; // the site's folder here
    Kind kind = Kind::Sftp;
    QString host;
    int port = 22;
    QString user;
    QString remoteFolder; // relative to the login folder, or absolute with a leading '/'
    QString keyFile;      // SFTP: a private key instead of the password
    bool rememberPassword = false;
    bool deleteOnServer = false;
    QString certificatePin; // FTPS: a self-signed certificate the user accepted ("sha256//...")

    static int defaultPort(Kind kind) { return kind == Kind::Sftp ? 22 : 21; }
    // The keyring's name for the password: the same for the same login anywhere.
    QString keyringKey() const;
};

inline constexpr const char *kSiteMarker = ".quorta-site";

// The folder of the page, or the nearest folder above it holding a .quorta-site file.
QString siteFolderFor(const QString &pagePath);
// Writes the marker that makes the folder a site for its subfolders; false when it cannot.
bool markSiteFolder(const QString &folder);

// The settings of a site, kept in the profile under the site's folder.
Site loadSite(const Profile &profile, const QString &folder);
void saveSite(Profile &profile, const Site &site);

} // namespace quorta::publish
