#pragma once

#include <QString>

namespace quorta {

// The user's profile of named strings in sections; missing entries and failures never reach the
// caller as errors.
class Profile
{
public:
    virtual ~Profile() = default;
    // The stored value, or defaultValue when the entry is missing or unreadable, cut to
    // bufferSize - 1 characters.
    virtual QString read(const QString &section, const QString &key, const QString &defaultValue,
                         int bufferSize) const = 0;
    // Creates or replaces the entry; a failure goes unnoticed.
    virtual void write(const QString &section, const QString &key, const QString &value) = 0;
};

} // namespace quorta
