#pragma once

#include "text/Buffer.h"
#include "platform/Clipboard.h"

namespace quorta {

// The toolbar's cut, copy and paste: plain text between the buffer's selection and the clipboard.
class ClipboardCommands
{
public:
    ClipboardCommands(Buffer &buffer, Clipboard &clipboard) : m_buffer(buffer), m_clipboard(clipboard) {}

    // Moves the selection to the clipboard; nothing happens while nothing is selected.
    void cut();
    // Puts the selection on the clipboard; nothing happens while nothing is selected.
    void copy();
    // Replaces the selection (or inserts at the caret) with the clipboard's text. While the text
    // area is hidden there is no document, so the hidden content stays as it is.
    void paste();

private:
    Buffer &m_buffer;
    Clipboard &m_clipboard;
};

} // namespace quorta
