/*
 * Uploads, checks and removes files on a site over SFTP, FTP or FTPS with one libcurl handle. The
 * public operations call reset, add their own options and a Request with any extra server
 * commands, then leave the run to perform, which turns curl's result into an Outcome. While curl
 * runs it calls back into onProgress, for progress and cancelling, and onHostKey, which leaves its
 * verdict in m_keyFault and m_seenKey for perform to read. An upload is written under a temporary
 * name and renamed once the transfer has succeeded.
 */
#include "publish/CurlRemote.h"

#include "publish/KnownHosts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/x509.h>

#include <mutex>

namespace quorta::publish {

// What one run lends to curl. Curl does not copy the command lists or the progress pointer, so the
// Request has to outlive perform; the lists are freed here, and a null list is fine.
struct CurlRemote::Request
{
    CurlRemote *self = nullptr;
    const Progress *progress = nullptr;
    curl_slist *quote = nullptr;
    curl_slist *postQuote = nullptr;
    ~Request()
    {
        curl_slist_free_all(quote);
        curl_slist_free_all(postQuote);
    }
};

namespace {

// Runs once per process however many remotes are made, and before the first easy handle, because
// curl's global set-up is not thread-safe on every build.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t readFile(char *buffer, size_t size, size_t count, void *userdata)
{
    auto *file = static_cast<QFile *>(userdata);
    const qint64 got = file->read(buffer, qint64(size * count));
    // A count of 0 tells curl the file is at its end. A failed read gives -1, which as size_t
    // would be a huge count, so it becomes curl's abort value.
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

// Reports all bytes as taken, since a smaller count would make curl fail the transfer. Without
// this function curl would write the data to standard output.
size_t dropData(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// A path in a quoted SFTP command: in double quotes, with quotes and backslashes escaped.
QByteArray sftpQuoted(const QByteArray &path)
{
    QByteArray out = "\"";
    for (const char c : path) {
        // The name a"b becomes "a\"b", so a quote inside it does not end the argument early.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QString folderOf(const QString &path)
{
    // "img/a.png" gives "img"; a bare "a.png" gives an empty string.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString nameOf(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole path is the name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// "img/a.png" becomes "img/.a.png.quorta-neu". Staying in the same folder lets the FTP rename in
// upload use bare names.
QString tempPathFor(const QString &path)
{
    const QString folder = folderOf(path);
    const QString temp = QLatin1Char('.') + nameOf(path) + QStringLiteral(".quorta-neu");
    return folder.isEmpty() ? temp : folder + QLatin1Char('/') + temp;
}

// Maps curl's code to a fault; response, the server's last reply code, counts only for failed
// uploads and commands. A quote error with 552 is Full, with 550 Permission. For host keys and
// certificates the result is provisional, as perform may replace it.
Fault faultOf(CURLcode code, long response)
{
    switch (code) {
    case CURLE_OK:
        return Fault::None;
    case CURLE_LOGIN_DENIED:
        return Fault::Login;
    case CURLE_COULDNT_RESOLVE_HOST:
        return Fault::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return Fault::Refused;
    case CURLE_OPERATION_TIMEDOUT:
        return Fault::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
        return Fault::UnknownHost;
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return Fault::ChangedHostKey;
    case CURLE_REMOTE_DISK_FULL:
        return Fault::Full;
    case CURLE_REMOTE_ACCESS_DENIED:
        return Fault::Permission;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return Fault::MissingFile;
    case CURLE_ABORTED_BY_CALLBACK:
        return Fault::Cancelled;
    case CURLE_READ_ERROR:
        return Fault::LocalFile;
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
        // FTP's answer says which; SFTP's status came as one of the codes above.
        if (response == 452 || response == 552)
            return Fault::Full;
        if (response == 550 || response == 553 || response == 532 || response == 530)
            return Fault::Permission;
        return Fault::Other;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSH:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_WEIRD_SERVER_REPLY:
        return Fault::Lost;
    default:
        return Fault::Other;
    }
}

// The certificate's DER from the PEM text curl hands over.
QByteArray derOf(const QByteArray &pem)
{
    const qsizetype begin = pem.indexOf("-----BEGIN CERTIFICATE-----");
    const qsizetype end = pem.indexOf("-----END CERTIFICATE-----");
    // A missing end marker gives -1, which is below begin, so this covers that case too.
    if (begin < 0 || end < begin)
        return QByteArray();
    const qsizetype from = begin + qsizetype(qstrlen("-----BEGIN CERTIFICATE-----"));
    // The line breaks within the PEM text do no harm, because fromBase64 skips characters outside
    // its alphabet.
    return QByteArray::fromBase64(pem.mid(from, end - from));
}

} // namespace

CurlRemote::CurlRemote(Site site, QString password, QString knownHostsPath)
    : m_site(std::move(site)), m_password(password.toUtf8()), m_knownHosts(std::move(knownHostsPath))
{
    globalInit();
    m_curl = curl_easy_init();
}

CurlRemote::~CurlRemote()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
    m_password.fill('\0');
}

void CurlRemote::setTimeouts(int connectSeconds, int stallSeconds)
{
    m_connectSeconds = connectSeconds;
    m_stallSeconds = stallSeconds;
}

QByteArray CurlRemote::hostUrl() const
{
    QByteArray out = m_site.kind == Kind::Sftp ? "sftp://" : "ftp://";
    const QByteArray ace = QUrl::toAce(m_site.host);
    const QByteArray host = ace.isEmpty() ? m_site.host.toUtf8() : ace;
    out += host.contains(':') ? '[' + host + ']' : host;
    return out + ':' + QByteArray::number(m_site.port);
}

QByteArray CurlRemote::url(const QString &path, bool folder) const
{
    QByteArray out = hostUrl();
    const bool absolute = m_site.remoteFolder.startsWith(QLatin1Char('/'));
    // SFTP's paths are absolute, "/~/" is the login folder; FTP's are relative to it, and an
    // absolute one starts with an encoded slash.
    if (m_site.kind == Kind::Sftp)
        out += absolute ? "" : "/~";
    else
        out += absolute ? "/%2F" : "";
    // Dropping empty parts keeps leading, doubled and trailing slashes from adding empty folders.
    // Encoding part by part leaves the separators alone: on SFTP, folder "www/" and path "a
    // b.html" end as "/~/www/a%20b.html".
    QStringList parts = m_site.remoteFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts += path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        out += '/' + QUrl::toPercentEncoding(part);
    if (folder)
        out += '/';
    return out;
}

QByteArray CurlRemote::loginUrl() const
{
    // Commands name their paths from the login folder; no folder to change into first.
    return hostUrl() + (m_site.kind == Kind::Sftp ? "/~/" : "/");
}

// The path for raw server commands, hence without percent-encoding. Folder "www/" and "a.html"
// give "www/a.html", folder "/" gives "/a.html", and an empty folder gives "a.html". The size
// check keeps the root's single slash.
QByteArray CurlRemote::commandPath(const QString &path) const
{
    QString folder = m_site.remoteFolder;
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    const QString full = folder.isEmpty() ? path : folder == QLatin1String("/") ? folder + path : folder + QLatin1Char('/') + path;
    return full.toUtf8();
}

// Has to come before an operation's own options, as it wipes those of the last run. Curl keeps its
// open connections through a reset, so the next file can use the same login. String options are
// copied by curl, which is why temporaries may be passed here.
void CurlRemote::reset()
{
    curl_easy_reset(m_curl);
    CURL *c = m_curl;
    // Keeps curl from using signals for timeouts, which does not work well outside the main
    // thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, m_site.user.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(m_connectSeconds));
    // Gives up when less than one byte a second arrives or leaves for m_stallSeconds. There is no
    // limit on the whole transfer, so a large file may take as long as it keeps moving.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(m_stallSeconds));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, dropData);
    curl_easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(c, CURLOPT_NEW_FILE_PERMS, 0644L);
    curl_easy_setopt(c, CURLOPT_NEW_DIRECTORY_PERMS, 0755L);
    if (m_site.kind == Kind::Sftp) {
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "sftp");
        curl_easy_setopt(c, CURLOPT_SSH_HOSTKEYFUNCTION, onHostKey);
        curl_easy_setopt(c, CURLOPT_SSH_HOSTKEYDATA, this);
        // With a key file the password is the key's passphrase, not the account's.
        if (!m_site.keyFile.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PUBLICKEY));
            curl_easy_setopt(c, CURLOPT_SSH_PRIVATE_KEYFILE, QFile::encodeName(m_site.keyFile).constData());
            const QString pub = m_site.keyFile + QStringLiteral(".pub");
            // Named only if it exists; otherwise curl is left to derive the public key from the
            // private one.
            if (QFileInfo::exists(pub))
                curl_easy_setopt(c, CURLOPT_SSH_PUBLIC_KEYFILE, QFile::encodeName(pub).constData());
            if (!m_password.isEmpty())
                curl_easy_setopt(c, CURLOPT_KEYPASSWD, m_password.constData());
        } else {
            curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
            curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.constData());
        }
    } else {
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.constData());
        if (m_site.kind == Kind::Ftps) {
            // Makes a server without TLS an error instead of letting the login go on in plain
            // text.
            curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            // Servers that want the data connections to resume the control connection's TLS
            // session (vsftpd's default) refuse the second file over TLS 1.3, whose tickets
            // change with each connection.
            curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
            if (!m_site.certificatePin.isEmpty()) {
                // The user accepted this very key for the site: the name and the CAs do not count.
                curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
                curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
                // Curl compares the pin even with the two checks above off, and a mismatch ends as
                // CURLE_SSL_PINNEDPUBKEYNOTMATCH.
                curl_easy_setopt(c, CURLOPT_PINNEDPUBLICKEY, m_site.certificatePin.toLatin1().constData());
            }
        }
    }
}

// Curl calls this while connecting, before it logs in, so a refused key stops the run before the
// password is used. The key is kept in m_seenKey for perform to hand out with the fault.
int CurlRemote::onHostKey(void *data, int, const char *key, size_t length)
{
    auto *self = static_cast<CurlRemote *>(data);
    self->m_seenKey = knownHosts::serverKey(QByteArray(key, qsizetype(length)));
    if (self->m_seenKey.type.isEmpty()) {
        // Not a key that could be written to known_hosts: nothing to accept either.
        self->m_seenKey.fingerprint.clear();
        self->m_keyFault = Fault::UnknownHost;
        return CURLKHMATCH_MISMATCH;
    }
    QFile file(self->m_knownHosts);
    // Read anew at each call, so an entry added since the last connection counts. A file that
    // cannot be opened is treated as empty.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    switch (knownHosts::check(text, self->m_site.host, self->m_site.port, self->m_seenKey)) {
    case knownHosts::Match::Known:
        self->m_keyFault = Fault::None;
        return CURLKHMATCH_OK;
    case knownHosts::Match::Unknown:
        self->m_keyFault = Fault::UnknownHost;
        break;
    case knownHosts::Match::Changed:
    case knownHosts::Match::Revoked:
        self->m_keyFault = Fault::ChangedHostKey;
        break;
    }
    return CURLKHMATCH_MISMATCH;
}

// A return of 1 makes curl stop with CURLE_ABORTED_BY_CALLBACK, which faultOf turns into
// Cancelled. m_ignoreCancel lets the clean-up after a cancelled upload run to its end. Both the
// pointer and the function behind it may be empty, as only upload sets them.
int CurlRemote::onProgress(void *data, qint64, qint64, qint64 upTotal, qint64 upNow)
{
    auto *request = static_cast<Request *>(data);
    if (request->self->cancelled() && !request->self->m_ignoreCancel)
        return 1;
    if (request->progress && *request->progress)
        (*request->progress)(upNow, upTotal);
    return 0;
}

Outcome CurlRemote::perform(Request &request)
{
    if (!m_curl)
        return Outcome{Fault::Other, QStringLiteral("curl_easy_init"), {}};
    if (cancelled() && !m_ignoreCancel)
        return Outcome{Fault::Cancelled, QString(), {}};
    request.self = this;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, error);
    // Curl's progress is off by default, and onProgress would then not be called, leaving no way
    // to cancel a running transfer.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, &request);
    if (request.quote)
        curl_easy_setopt(m_curl, CURLOPT_QUOTE, request.quote);
    if (request.postQuote)
        curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, request.postQuote);
    // A reused connection does not ask onHostKey again, so a verdict from an earlier run would
    // otherwise be taken for this one's.
    m_keyFault = Fault::None;
    const CURLcode code = curl_easy_perform(m_curl);
    long response = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &response);
    // error lives on this stack frame, so curl must let go of it before the method returns.
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, nullptr);
    Outcome outcome;
    outcome.fault = faultOf(code, response);
    // Curl may leave the buffer empty; its general text for the code then stands in.
    outcome.detail = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code));
    if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_PINNEDPUBKEYNOTMATCH ||
        (code != CURLE_OK && m_keyFault != Fault::None)) {
        if (m_site.kind == Kind::Sftp) {
            // The verdict of onHostKey is finer than curl's code, as it separates a changed key
            // from an unknown one. UnknownHost remains for a failure without a verdict.
            outcome.fault = m_keyFault == Fault::None ? Fault::UnknownHost : m_keyFault;
            outcome.key = m_seenKey;
        } else {
            // Only the key is taken from this second connection; the fault stays that of the run
            // that failed.
            const Outcome cert = fetchCertificate();
            outcome.key = cert.key;
            // A pinned key that no longer fits is a changed key, as with SSH.
            if (!m_site.certificatePin.isEmpty())
                outcome.fault = Fault::ChangedHostKey;
        }
    }
    return outcome;
}

// The certificate the server shows, read over a connection that logs in with nobody's name, so
// that no password goes to a server not yet trusted.
Outcome CurlRemote::fetchCertificate()
{
    Outcome out;
    // A handle of its own leaves the options and the open connection of m_curl untouched.
    CURL *c = curl_easy_init();
    if (!c)
        return out;
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, loginUrl().constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
    // Verification is off because the certificate to be read is the very one that was refused.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(c, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, "anonymous");
    curl_easy_setopt(c, CURLOPT_PASSWORD, "");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(m_connectSeconds));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, dropData);
    // The result is not looked at: the certificate arrives in the TLS handshake, so it can be read
    // even when the anonymous login is turned down.
    curl_easy_perform(c);
    curl_certinfo *info = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CERTINFO, &info) == CURLE_OK && info && info->num_of_certs > 0) {
        // Entry 0 is the server's own certificate, with its issuers after it. Its lines have the
        // form "name:value", and the one called "Cert" holds the PEM text.
        for (curl_slist *s = info->certinfo[0]; s; s = s->next) {
            const QByteArray line(s->data);
            if (!line.startsWith("Cert:"))
                continue;
            const QByteArray der = derOf(line.mid(5));
            const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
            // d2i_X509 moves p forward while parsing, so p is a separate pointer, and gives null
            // for bytes that are no certificate.
            X509 *cert = d2i_X509(nullptr, &p, long(der.size()));
            if (!cert)
                break;
            unsigned char *spki = nullptr;
            // A null spki makes OpenSSL allocate the buffer, which is freed below. The X509_PUBKEY
            // still belongs to cert and is not freed on its own.
            const int n = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert), &spki);
            if (n > 0) {
                const QByteArray key(reinterpret_cast<const char *>(spki), n);
                out.key.type = QStringLiteral("x509");
                out.key.blob = der;
                // The fingerprint covers the whole certificate, the pin only its public key in the
                // form CURLOPT_PINNEDPUBLICKEY takes. A renewed certificate with the same key
                // therefore has a new fingerprint but still fits the pin.
                out.key.fingerprint =
                    QStringLiteral("SHA256:") +
                    QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper());
                out.key.pin = QStringLiteral("sha256//") +
                              QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toBase64());
                OPENSSL_free(spki);
            }
            X509_free(cert);
            break;
        }
    }
    curl_easy_cleanup(c);
    return out;
}

// Connects and logs in without transferring a file, which is enough to bring out host key,
// certificate and login faults.
Outcome CurlRemote::probe()
{
    reset();
    Request request;
    curl_easy_setopt(m_curl, CURLOPT_URL, loginUrl().constData());
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    return perform(request);
}

Outcome CurlRemote::stat(const QString &path, RemoteStat &out)
{
    out = RemoteStat();
    reset();
    Request request;
    curl_easy_setopt(m_curl, CURLOPT_URL, url(path).constData());
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_FILETIME, 1L);
    Outcome outcome = perform(request);
    // A missing file is an answer here, not a failure: out keeps its fresh state from the top of
    // the method.
    if (outcome.fault == Fault::MissingFile)
        return Outcome();
    if (!outcome.ok())
        return outcome;
    // Curl also gives -1 where the server did not tell the size or time, so callers have to expect
    // it in out.
    curl_off_t size = -1;
    curl_off_t time = -1;
    curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    curl_easy_getinfo(m_curl, CURLINFO_FILETIME_T, &time);
    out.exists = true;
    out.size = size;
    out.mtime = time;
    return outcome;
}

// Curl runs the post-transfer commands only after a transfer without error, so a file cut off
// midway is not renamed. file and request are locals that curl uses through pointers, and both
// last until perform is back.
Outcome CurlRemote::upload(const QString &localFile, const QString &path, const Progress &progress)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome{Fault::LocalFile, file.errorString(), {}};
    const QString temp = tempPathFor(path);
    reset();
    Request request;
    request.progress = &progress;
    // The star in front of rm tells curl to go on if the command fails, as it does at a first
    // upload, when there is no old file to remove.
    if (m_site.kind == Kind::Sftp) {
        // OpenSSH's server renames only onto a free name.
        request.postQuote = curl_slist_append(request.postQuote, ("*rm " + sftpQuoted(commandPath(path))).constData());
        request.postQuote = curl_slist_append(
            request.postQuote,
            ("rename " + sftpQuoted(commandPath(temp)) + ' ' + sftpQuoted(commandPath(path))).constData());
    } else {
        // After the transfer the connection stands in the file's folder.
        request.postQuote = curl_slist_append(request.postQuote, ("RNFR " + nameOf(temp).toUtf8()).constData());
        request.postQuote = curl_slist_append(request.postQuote, ("RNTO " + nameOf(path).toUtf8()).constData());
    }
    curl_easy_setopt(m_curl, CURLOPT_URL, url(temp).constData());
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, readFile);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    Outcome outcome = perform(request);
    // After a refused key or login there is no temporary file, and removing it would need the same
    // refused connection.
    if (!outcome.ok() && outcome.fault != Fault::UnknownHost && outcome.fault != Fault::ChangedHostKey &&
        outcome.fault != Fault::Login) {
        // The temporary file goes, whatever stopped the transfer; the real name was not touched.
        m_ignoreCancel = true;
        const int connect = m_connectSeconds;
        const int stall = m_stallSeconds;
        // Set before remove, whose reset reads them. The defaults of 20 and 30 seconds become 5
        // and 5, so a dead server does not hold the caller much longer; shorter values stay.
        setTimeouts(std::min(connect, 5), std::min(stall, 5));
        // Its outcome is dropped, so the caller gets the fault that stopped the upload.
        remove(temp);
        setTimeouts(connect, stall);
        m_ignoreCancel = false;
    }
    return outcome;
}

// The command runs ahead of a request without a body on the login folder, so nothing is
// transferred. Without a star a failed command fails the run. DELE takes the rest of its line as
// the path, so only SFTP needs quoting.
Outcome CurlRemote::remove(const QString &path)
{
    reset();
    Request request;
    const QByteArray command =
        m_site.kind == Kind::Sftp ? "rm " + sftpQuoted(commandPath(path)) : "DELE " + commandPath(path);
    request.quote = curl_slist_append(request.quote, command.constData());
    curl_easy_setopt(m_curl, CURLOPT_URL, loginUrl().constData());
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    return perform(request);
}

} // namespace quorta::publish
