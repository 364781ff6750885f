// known_hosts as OpenSSH writes it, read on any bytes: the reading never crashes or hangs, and
// a line we write for a host and key, added to whatever the file holds, makes that key known
// (unless the file revokes it); the key's type read from any blob never reads past it.

#include "FuzzInput.h"

#include "publish/KnownHosts.h"

#include <cstddef>
#include <cstdint>

using namespace quorta::publish;
using quorta::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.isEmpty() ? 0 : quint8(input[0]) % input.size();
    const QByteArray blob = input.mid(1, std::max<qsizetype>(split - 1, 0));
    const QByteArray text = input.mid(std::max<qsizetype>(split, 1));
    const int port = input.size() > 1 ? 20 + quint8(input[1]) : 22;
    const QString host = QStringLiteral("server.example");

    const ServerKey key = knownHosts::serverKey(blob);
    for (const QChar c : key.type)
        require(c.isLetterOrNumber() || QStringLiteral("-.@_").contains(c), "a key type is a plain name");
    const knownHosts::Match before = knownHosts::check(text, host, port, key);
    // A blob that names no type is never written (CurlRemote refuses it), nor found.
    if (key.type.isEmpty()) {
        require(before != knownHosts::Match::Known, "a key without a type is not known");
        return 0;
    }
    const QByteArray withOurs = text + '\n' + knownHosts::line(host, port, key, QByteArray(20, 's'));
    const knownHosts::Match after = knownHosts::check(withOurs, host, port, key);
    require(after == knownHosts::Match::Known || (after == knownHosts::Match::Revoked && before == after),
            "a key written for the host is known");
    return 0;
}
