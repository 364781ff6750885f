#pragma once

#include <QString>

namespace quorta {

// A modal message box: the caller gives text, a style number and a title and gets the button back.
class MessageBox
{
public:
    // Style numbers add up: buttons + icon, as the program's messages are written.
    enum Style {
        OkOnly = 0,
        YesNoCancel = 3,
        YesNo = 4,
        StopIcon = 16,
        ExclamationIcon = 48,
        SecondButtonDefault = 256,
    };
    enum Button { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    virtual ~MessageBox() = default;
    // Closing the box without a button counts as Cancel (or Ok for an OK-only box).
    virtual int show(const QString &text, int style, const QString &title) = 0;
};

} // namespace quorta
