#pragma once

#include "publish/Remote.h"

#include <QByteArray>
#include <QString>

namespace quorta::publish {

// OpenSSH's known_hosts, read as OpenSSH reads it: host patterns with wildcards and negations,
// "[host]:port" for other ports than 22, hashed names (|1|salt|hash), @revoked lines.
namespace knownHosts {

enum class Match { Known, Unknown, Changed, Revoked };

// ~/.ssh/known_hosts
QString defaultPath();
// The key type named inside the key itself ("ssh-ed25519", "ecdsa-sha2-nistp256", ...); empty
// when the blob does not name one in the characters key types have.
QString typeOf(const QByteArray &blob);
// "SHA256:" and the unpadded base64 of the key's SHA-256, as ssh-keygen -l prints it.
QString fingerprint(const QByteArray &blob);
ServerKey serverKey(const QByteArray &blob);

Match check(const QByteArray &fileText, const QString &host, int port, const ServerKey &key);
// A hashed line for the host and key, as OpenSSH writes it with HashKnownHosts; the salt is
// 20 bytes, random unless given.
QByteArray line(const QString &host, int port, const ServerKey &key, QByteArray salt = QByteArray());
// Appends the line to the file, making ~/.ssh (0700) and the file (0600) as needed.
bool append(const QString &path, const QByteArray &line);

} // namespace knownHosts
} // namespace quorta::publish
