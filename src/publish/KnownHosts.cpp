/*
 * Decides whether a server's SSH key is the one recorded in known_hosts, and records new ones. A
 * raw key blob becomes a ServerKey with its type and fingerprint; check then walks the text of the
 * file line by line and weighs all matching lines into one answer. For a newly accepted key, line
 * builds the entry and append puts it at the end of the file. Reading and writing share
 * lookupName, so that an entry written here is found again by check.
 */
#include "publish/KnownHosts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorta::publish::knownHosts {
namespace {

// The name under which a host stands in the file: lower case, bare for port 22, otherwise with
// brackets and port. "Example.org" with port 2222 becomes "[example.org]:2222". Hashed entries are
// computed over exactly these bytes, so a change here would make existing ones unfindable.
QByteArray lookupName(const QString &host, int port)
{
    const QByteArray name = host.toLower().toUtf8();
    return port == 22 ? name : '[' + name + "]:" + QByteArray::number(port);
}

// OpenSSH's match_pattern: '*' any run, '?' any one character.
bool globMatch(const char *s, const char *p)
{
    for (;;) {
        if (!*p)
            return !*s;
        if (*p == '*') {
            while (*p == '*')
                ++p;
            if (!*p)
                return true;
            for (; *s; ++s)
                if (globMatch(s, p))
                    return true;
            return false;
        }
        // The end of the name is tested first, so that '?' needs a real character and s is not
        // moved past its terminator.
        if (!*s || (*p != '?' && *p != *s))
            return false;
        ++s;
        ++p;
    }
}

bool hashedMatch(const QByteArray &entry, const QByteArray &name)
{
    // |1|base64(salt)|base64(HMAC-SHA1(salt, name))
    const QList<QByteArray> parts = entry.split('|');
    // The leading '|' yields an empty first part, hence four parts for three values. Other hash
    // versions than 1 do not match.
    if (parts.size() != 4 || !parts[0].isEmpty() || parts[1] != "1")
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2]);
    const QByteArray want = QByteArray::fromBase64(parts[3]);
    return !salt.isEmpty() && QMessageAuthenticationCode::hash(name, salt, QCryptographicHash::Sha1) == want;
}

bool hostMatches(const QByteArray &patterns, const QByteArray &name)
{
    // Has to come before the lower-casing below: base64 distinguishes case, and a lowered salt or
    // hash would not match.
    if (patterns.startsWith('|'))
        return hashedMatch(patterns, name);
    bool matched = false;
    for (QByteArray pattern : patterns.toLower().split(',')) {
        const bool negated = pattern.startsWith('!');
        if (negated)
            pattern.remove(0, 1);
        if (pattern.isEmpty() || !globMatch(name.constData(), pattern.constData()))
            continue;
        if (negated)
            return false;
        matched = true;
    }
    return matched;
}

// Splits at any run of blanks or tabs. A carriage return at the line's end goes too, and a blank
// line gives an empty list.
QList<QByteArray> fields(const QByteArray &line)
{
    QList<QByteArray> out;
    for (const QByteArray &f : line.simplified().split(' '))
        if (!f.isEmpty())
            out.append(f);
    return out;
}

} // namespace

QString defaultPath()
{
    return QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
}

// An SSH key blob starts with the length of its type name as four bytes, highest first, then the
// name: 0, 0, 0, 11 and "ssh-ed25519".
QString typeOf(const QByteArray &blob)
{
    if (blob.size() < 4)
        return QString();
    // The casts to uchar keep a byte above 127 from being widened as a negative number and
    // spoiling the higher bits.
    const quint32 n = (quint32(uchar(blob[0])) << 24) | (quint32(uchar(blob[1])) << 16) |
                      (quint32(uchar(blob[2])) << 8) | quint32(uchar(blob[3]));
    if (n == 0 || n > 64 || qsizetype(n) > blob.size() - 4)
        return QString();
    // The server chooses these bytes: only a name as SSH's key types are, never a blank or a
    // line end that would add a line of its own to known_hosts.
    const QByteArray name = blob.mid(4, qsizetype(n));
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
              c == '@' || c == '_'))
            return QString();
    return QString::fromLatin1(name);
}

// The 32 bytes of the digest give 43 base64 characters once the padding is dropped.
QString fingerprint(const QByteArray &blob)
{
    const QByteArray digest = QCryptographicHash::hash(blob, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(digest.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

ServerKey serverKey(const QByteArray &blob)
{
    return ServerKey{typeOf(blob), blob, fingerprint(blob), QString()};
}

// Revoked wins over everything, then Known, then Changed. Changed needs a line for this host with
// the same key type but another key; if the host is listed only with other types, the answer is
// Unknown.
Match check(const QByteArray &fileText, const QString &host, int port, const ServerKey &key)
{
    const QByteArray name = lookupName(host, port);
    const QByteArray type = key.type.toLatin1();
    bool sameTypeOther = false;
    bool known = false;
    for (const QByteArray &raw : fileText.split('\n')) {
        QList<QByteArray> f = fields(raw);
        if (f.isEmpty() || f[0].startsWith('#'))
            continue;
        QByteArray marker;
        if (f[0].startsWith('@')) {
            // Taking the marker off leaves hosts, type and key at positions 0, 1 and 2 for marked
            // and plain lines alike.
            marker = f.takeFirst();
            if (marker != "@revoked")
                continue; // certificate authorities: not for plain keys
        }
        if (f.size() < 3)
            continue;
        const bool sameKey = QByteArray::fromBase64(f[2]) == key.blob;
        // Compared by key alone, before the host is looked at: a revoked key is reported whatever
        // host its line names.
        if (marker == "@revoked") {
            if (sameKey)
                return Match::Revoked;
            continue;
        }
        if (!hostMatches(f[0], name))
            continue;
        // Only noted, not returned at once, because a later @revoked line for the same key must
        // still be seen.
        if (sameKey && f[1] == type)
            known = true;
        else if (f[1] == type)
            sameTypeOther = true;
    }
    if (known)
        return Match::Known;
    return sameTypeOther ? Match::Changed : Match::Unknown;
}

QByteArray line(const QString &host, int port, const ServerKey &key, QByteArray salt)
{
    // OpenSSH takes a hashed name only with a salt of SHA-1's length.
    if (salt.size() != 20) {
        salt.resize(20);
        QRandomGenerator::system()->generate(salt.begin(), salt.end());
    }
    const QByteArray hash = QMessageAuthenticationCode::hash(lookupName(host, port), salt, QCryptographicHash::Sha1);
    // These are the three fields check reads back. The type must not be empty: the line would then
    // have two fields and check would pass over it.
    return "|1|" + salt.toBase64() + '|' + hash.toBase64() + ' ' + key.type.toLatin1() + ' ' + key.blob.toBase64() +
           '\n';
}

bool append(const QString &path, const QByteArray &text)
{
    const QString folder = QFileInfo(path).absolutePath();
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // The result of mkdir is not needed: it fails when the folder exists, and if the folder is
    // really missing this open fails. The mode 0600 applies only to a file created here; an
    // existing one keeps its own.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A last line without its end would run into ours.
    QByteArray out = text;
    // The descriptor is for writing only, so the last byte is read through a second handle. An
    // empty file needs no line end in front.
    struct stat st = {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.seek(st.st_size - 1) && file.read(1) != "\n")
            out.prepend('\n');
    }
    const bool ok = ::write(fd, out.constData(), size_t(out.size())) == out.size();
    // close stands first so that it also runs after a failed write; its own error counts as
    // failure too.
    return ::close(fd) == 0 && ok;
}

} // namespace quorta::publish::knownHosts
