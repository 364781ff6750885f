#include "platform/ProfileSwitch.h"

#include "platform/Profile.h"

namespace quorta {
namespace {
// Room for a little more than "0", so that "0" with anything after it does not read as "0".
constexpr int kBufferSize = 8;
} // namespace

bool ProfileSwitch::read(const Profile &profile) const
{
    const QString missing = onByDefault ? QStringLiteral("1") : QStringLiteral("0");
    return profile.read(section, key, missing, kBufferSize) != QLatin1String("0");
}

void ProfileSwitch::write(Profile &profile, bool on) const
{
    profile.write(section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace quorta
