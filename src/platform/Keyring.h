#pragma once

#include <QString>

#include <optional>

namespace quorta {

// The desktop's keyring for passwords (the Secret Service of GNOME and KDE); nothing of it is
// ever written to a file of ours.
class Keyring
{
public:
    virtual ~Keyring() = default;
    // Whether a keyring answers; when not, why, in German for the window.
    virtual bool available(QString &whyNot) = 0;
    // The stored secret, or nothing when there is none or no keyring.
    virtual std::optional<QString> read(const QString &key) = 0;
    virtual bool write(const QString &key, const QString &secret) = 0;
    virtual void remove(const QString &key) = 0;
};

} // namespace quorta
