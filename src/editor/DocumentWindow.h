#pragma once

#include <QString>

namespace quorta {

// The parts of the main window that the document commands switch: menu entries by their names,
// the caption, the text area's layout, and the end of the program.
class DocumentWindow
{
public:
    virtual ~DocumentWindow() = default;
    virtual void setEntryEnabled(const QString &name, bool enabled) = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual void layoutTextArea() = 0;
    // Ends the program at once, without asking anything.
    virtual void endProgram() = 0;
};

} // namespace quorta
