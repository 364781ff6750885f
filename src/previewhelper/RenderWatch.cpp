/*
 * Reads the preview's rendering limit from the profile as whole seconds and words the German
 * notice for a page that ran past it.
 */
#include "RenderWatch.h"

#include "platform/Profile.h"

namespace quorta {

int RenderWatch::limitSeconds(const Profile &profile)
{
    bool ok = false;
    const int seconds = profile.read(kSection, kKey, QString(), 16).trimmed().toInt(&ok);
    // Text that is no number leaves ok false, so an empty entry, 0 and 601 all give 10.
    return ok && seconds >= 1 && seconds <= kMaxSeconds ? seconds : kDefaultSeconds;
}

QString RenderWatch::message(int seconds)
{
    const QString span = seconds == 1 ? QStringLiteral("1 Sekunde") : QStringLiteral("%1 Sekunden").arg(seconds);
    return QStringLiteral("Die Seite braucht zu lange, um angezeigt zu werden (mehr als %1). Die Vorschau zeigt sie "
                          "wieder nach der nächsten Änderung oder mit F5.")
        .arg(span);
}

} // namespace quorta
