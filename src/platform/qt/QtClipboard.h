#pragma once

#include "platform/Clipboard.h"

namespace quorta {

// The application's QClipboard (the desktop's clipboard, not the X11 selection).
class QtClipboard final : public Clipboard
{
public:
    QString text() const override;
    void setText(const QString &text) override;
};

} // namespace quorta
