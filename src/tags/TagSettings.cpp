/*
 * Keeps one on/off choice in the profile as the text 1 or 0.
 */
#include "tags/TagSettings.h"

#include "platform/Profile.h"

namespace quorta {

namespace {
const QString kSection = QStringLiteral("Editor");
const QString kKey = QStringLiteral("TagsAutoClose");
} // namespace

bool TagSettings::autoClose(const Profile &profile)
{
    // Only an exact 0 means off; any other stored text reads as on.
    return profile.read(kSection, kKey, QStringLiteral("1"), 8) != QLatin1String("0");
}

void TagSettings::setAutoClose(Profile &profile, bool on)
{
    profile.write(kSection, kKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace quorta
