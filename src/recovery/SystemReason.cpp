/*
 * Turns an errno value into a short German phrase, or the system's own text for values not listed.
 */
#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace quorta {

QString systemReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("kein Platz mehr auf dem Datenträger");
    case EDQUOT:
        return QStringLiteral("das Speicherkontingent ist erschöpft");
    case EROFS:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Schreibberechtigung im Ordner");
    case ENOTDIR:
        return QStringLiteral("der Ordner ist keiner");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    default:
        // strerror gives bytes in the locale's encoding, and its language follows the locale too,
        // so this text need not be German.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace quorta
