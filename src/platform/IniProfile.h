#pragma once

#include "Profile.h"

#include <QString>

namespace quorta {

// The profile as an INI file, one group per section; by default quorta.ini in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config).
class IniProfile final : public Profile
{
public:
    IniProfile();
    explicit IniProfile(const QString &filePath);

    // Looked up on every call, so a changed $XDG_CONFIG_HOME counts from then on.
    static QString defaultPath();

    QString filePath() const { return m_filePath; }

    QString read(const QString &section, const QString &key, const QString &defaultValue,
                 int bufferSize) const override;
    void write(const QString &section, const QString &key, const QString &value) override;

private:
    QString m_filePath;
};

} // namespace quorta
