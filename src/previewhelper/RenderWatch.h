#pragma once

#include <QString>

namespace quorta {

class Profile;

// How long a rendering may take before the preview ends the renderer, and what it then says. The
// limit is a profile entry ([Vorschau] Zeitlimit, in seconds), not a control of the window.
class RenderWatch
{
public:
    static inline const QString kSection = QStringLiteral("Vorschau");
    static inline const QString kKey = QStringLiteral("Zeitlimit");
    static constexpr int kDefaultSeconds = 10;
    static constexpr int kMaxSeconds = 600;

    // The profile's limit; a missing, unreadable or out-of-range entry gives the default.
    static int limitSeconds(const Profile &profile);

    // Shown instead of the page whose rendering ran past the limit.
    static QString message(int seconds);
};

} // namespace quorta
