#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

namespace quorta::publish {

// What went wrong with the server, in the words the window explains to the user.
enum class Fault {
    None,
    UnknownHost,    // the SSH key or the certificate is not known yet: the user may accept it
    ChangedHostKey, // the SSH key differs from the one in known_hosts: never gone round
    Login,          // wrong user, password or key
    HostNotFound,
    Refused,
    Timeout,
    Lost,           // the connection broke off half way
    Full,
    Permission,
    MissingFile,    // a file on the server that is not there (to stat or to delete)
    LocalFile,      // our own file could not be read
    Cancelled,
    Other,
};

// The server's key or certificate as the window shows it and the site keeps it.
struct ServerKey
{
    QString type;        // "ssh-ed25519", ... or "x509" for a TLS certificate
    QByteArray blob;     // the key as known_hosts holds it (base64-decoded), or the certificate's DER
    QString fingerprint; // "SHA256:" and base64 without padding, as OpenSSH prints it
    QString pin;         // for a certificate: what curl pins ("sha256//" and base64)
};

struct Outcome
{
    Fault fault = Fault::None;
    QString detail; // the library's own words, for the details only
    ServerKey key;  // with UnknownHost and ChangedHostKey
    bool ok() const { return fault == Fault::None; }
};

struct RemoteStat
{
    bool exists = false;
    qint64 size = -1;
    qint64 mtime = -1; // seconds since the epoch, -1 when the server does not say
};

// The server's side of an upload, one file at a time; paths are relative to the site's folder
// on the server, with '/' between folders. Implemented over libcurl (CurlRemote) and, in tests,
// over a folder.
class Remote
{
public:
    virtual ~Remote() = default;
    // Bytes of the file in transfer so far, out of its size; called on the transfer's thread.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // Logs in and looks at the site's folder on the server.
    virtual Outcome probe() = 0;
    virtual Outcome stat(const QString &path, RemoteStat &out) = 0;
    // Sends the file under a temporary name beside its place and renames it there, making the
    // folders it needs; a failed or cancelled transfer leaves no file under the real name and
    // takes its temporary one away.
    virtual Outcome upload(const QString &localFile, const QString &path, const Progress &progress) = 0;
    virtual Outcome remove(const QString &path) = 0;
    // From any thread: the transfer under way stops within a second.
    void cancel() { m_cancelled.store(true); }
    bool cancelled() const { return m_cancelled.load(); }

protected:
    std::atomic<bool> m_cancelled{false};
};

} // namespace quorta::publish
