#pragma once

#include "text/EditFeed.h"

#include <QByteArray>
#include <QObject>

class QsciScintillaBase;

namespace quorta {

class Utf16Index;

// Turns the text area's change notices into finished edits for its feed. Scintilla tells a change
// before it lands and names no inserted text then, so an edit is held until it has landed and
// told at the next change, the next read of the content (settle()) or the next turn of the event
// loop. A removal followed by an insertion at its place (a selection typed over) is one edit.
class TextAreaEdits final
{
public:
    TextAreaEdits(QsciScintillaBase &area, Utf16Index &index);
    ~TextAreaEdits();
    TextAreaEdits(const TextAreaEdits &) = delete;
    TextAreaEdits &operator=(const TextAreaEdits &) = delete;

    EditFeed &feed() { return m_feed; }
    // Tells the edit that has landed and has not been told yet.
    void settle();

    // While quiet, a change is not told as changing() when it begins: the command that makes it
    // tells that once, afterwards (tellChanging()).
    void beginQuiet() { ++m_quiet; }
    void endQuiet() { --m_quiet; }
    void tellChanging() { m_feed.tellChanging(); }
    // While the content is replaced whole, its edits are not told; endReplace() tells replaced().
    void beginReplace();
    void endReplace();
    // A new document in the view: nothing held belongs to it any more.
    void documentReplaced();

private:
    void modified(int type, long pos, long length);
    long lineOf(long pos) const;

    struct Held
    {
        long at = 0;
        long removed = 0;
        long inserted = 0;
        QByteArray removedBytes;
        int removedUnits = -1;
        int linesRemoved = 0;
        bool utf16 = false;
    };

    QsciScintillaBase &m_area;
    Utf16Index &m_index;
    EditFeed m_feed;
    bool m_holding = false;
    Held m_held;
    int m_quiet = 0;
    int m_replacing = 0;
    bool m_posted = false;
    // Lives as long as this, so that a posted settle never reaches a feed that is gone.
    QObject m_context;
    QMetaObject::Connection m_modified;
};

} // namespace quorta
