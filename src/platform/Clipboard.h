#pragma once

#include <QString>

namespace quorta {

// The system clipboard, plain text only; the editor's cut, copy and paste go through it.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    // The clipboard's plain text, or "" when it holds none.
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

} // namespace quorta
