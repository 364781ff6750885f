/*
 * Hands a note to the window, and blanks the line only after showing one.
 */
#include "document/StatusNote.h"

namespace quorta {

void StatusNote::show(const QString &text)
{
    if (!text.isEmpty())
        m_window.showStatus(text);
    else if (!m_shown.isEmpty())
        m_window.showStatus(QString());
    m_shown = text;
}

} // namespace quorta
