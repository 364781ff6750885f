#pragma once

#include "platform/ProfileSwitch.h"

namespace quorta {

// Whether '</' closes the open element, kept in the profile; on unless the user turned it off.
struct TagSettings
{
    static inline const ProfileSwitch autoClose{QStringLiteral("Editor"), QStringLiteral("TagsAutoClose"), true};
};

} // namespace quorta
