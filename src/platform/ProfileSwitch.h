#pragma once

#include <QString>

namespace quorta {

class Profile;

// An on/off setting kept in the profile as "1" or "0": every switch is read and written this way,
// so that all of them agree on what a stored value means. Anything but "0" counts as on; a
// missing or unreadable entry gives onByDefault.
struct ProfileSwitch
{
    QString section;
    QString key;
    bool onByDefault = true;

    bool read(const Profile &profile) const;
    void write(Profile &profile, bool on) const;
};

} // namespace quorta
