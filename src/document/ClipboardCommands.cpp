#include "document/ClipboardCommands.h"

namespace quorta {

void ClipboardCommands::cut()
{
    if (m_buffer.selLength() <= 0)
        return;
    m_clipboard.setText(m_buffer.selText());
    m_buffer.setSelText(QString());
    m_buffer.setFocus();
}

void ClipboardCommands::copy()
{
    if (m_buffer.selLength() <= 0)
        return;
    m_clipboard.setText(m_buffer.selText());
    m_buffer.setFocus();
}

void ClipboardCommands::paste()
{
    if (!m_buffer.isVisible())
        return;
    const QString text = m_clipboard.text();
    // An empty clipboard only deletes a selection; with none, the page must not count as changed.
    if (!text.isEmpty() || m_buffer.selLength() > 0)
        m_buffer.setSelText(text);
    m_buffer.setFocus();
}

} // namespace quorta
