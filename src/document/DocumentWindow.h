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
    // The status bar's note line, never a box, so it does not stand in the way of the work; an
    // empty text takes it away. Only StatusNotes writes it: every other writer goes through that.
    virtual void showStatus(const QString &text) { (void)text; }
    // The page's encoding, shown beside the notes while a page is open; empty while none is.
    virtual void showEncoding(const QString &name) { (void)name; }
};

} // namespace quorta
