/*
 * Maps a finding's level to its German display word.
 */
#include "check/CheckMessage.h"

namespace quorta {

QString levelName(CheckLevel level)
{
    switch (level) {
    case CheckLevel::Error:
        return QStringLiteral("Fehler");
    case CheckLevel::Warning:
        return QStringLiteral("Warnung");
    case CheckLevel::Accessibility:
        return QStringLiteral("Barrierefreiheit");
    // Note leaves the switch for the final return, which also answers a value outside the enum.
    case CheckLevel::Note:
        break;
    }
    return QStringLiteral("Hinweis");
}

} // namespace quorta
