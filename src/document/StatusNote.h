#pragma once

#include "document/DocumentWindow.h"

#include <QString>

namespace quorta {

// One kind of note in the status bar, such as the one about a page's long lines: shown for the
// page that needs it and taken away with that page, leaving the window's other notes alone.
class StatusNote
{
public:
    explicit StatusNote(DocumentWindow &window) : m_window(window) {}

    // Shows text in place of this note's earlier one; an empty text takes that one away.
    void show(const QString &text);

private:
    DocumentWindow &m_window;
    QString m_shown;
};

} // namespace quorta
