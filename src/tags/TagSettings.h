#pragma once

namespace quorta {

class Profile;

// Whether '</' closes the open element, kept in the profile; on unless the user turned it off.
struct TagSettings
{
    static bool autoClose(const Profile &profile);
    static void setAutoClose(Profile &profile, bool on);
};

} // namespace quorta
