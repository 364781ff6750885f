#pragma once

#include "publish/Remote.h"
#include "publish/Site.h"

#include <QString>

typedef void CURL;

namespace quorta::publish {

// The server over libcurl: SFTP through libssh2 with the host key checked against known_hosts
// by us, FTPS (explicit TLS) against the system's certificates or the one the user accepted,
// plain FTP only when the site asks for it. One connection, kept between the files; for one
// thread at a time (the upload's worker), cancel() from any.
class CurlRemote final : public Remote
{
public:
    CurlRemote(Site site, QString password, QString knownHostsPath);
    ~CurlRemote() override;
    CurlRemote(const CurlRemote &) = delete;
    CurlRemote &operator=(const CurlRemote &) = delete;

    // Seconds to wait for a connection, and for the next byte while it stands still.
    void setTimeouts(int connectSeconds, int stallSeconds);

    Outcome probe() override;
    Outcome stat(const QString &path, RemoteStat &out) override;
    Outcome upload(const QString &localFile, const QString &path, const Progress &progress) override;
    Outcome remove(const QString &path) override;

private:
    struct Request;
    Outcome perform(Request &request);
    Outcome fetchCertificate();
    void reset();
    QByteArray url(const QString &path, bool folder = false) const;
    QByteArray hostUrl() const;
    QByteArray loginUrl() const;
    QByteArray commandPath(const QString &path) const;
    static int onHostKey(void *self, int type, const char *key, size_t length);
    static int onProgress(void *request, qint64 downTotal, qint64 downNow, qint64 upTotal, qint64 upNow);

    Site m_site;
    QByteArray m_password;
    QString m_knownHosts;
    CURL *m_curl = nullptr;
    int m_connectSeconds = 20;
    int m_stallSeconds = 30;
    ServerKey m_seenKey;
    Fault m_keyFault = Fault::None;
    bool m_ignoreCancel = false;
};

} // namespace quorta::publish
