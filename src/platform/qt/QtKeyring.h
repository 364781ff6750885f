#pragma once

#include "platform/Keyring.h"

namespace quorta {

// The keyring through QtKeychain, without its plain-text fallback. Each call waits for the
// keyring's answer in a local event loop, so that the window still paints meanwhile.
class QtKeyring final : public Keyring
{
public:
    bool available(QString &whyNot) override;
    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &secret) override;
    void remove(const QString &key) override;
};

} // namespace quorta
