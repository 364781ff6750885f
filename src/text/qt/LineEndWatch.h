#pragma once

class QsciScintillaBase;

namespace quorta {

// Scintilla 3.10 does not update its UTF-16 line index when an edit joins a CR and an LF into one
// line end or splits one: every later position on those lines would be one off. This watches the
// edits and says when the index must be built anew. Such an edit is rare, and building the index
// costs a walk over the whole text, so only an edit that really joins or splits counts: typing at
// the end of a line of a page with LF or CR line ends must not rebuild it on every key.
class LineEndWatch
{
public:
    explicit LineEndWatch(QsciScintillaBase &area) : m_area(area) {}

    // Both before the edit lands, as Scintilla's before-notifications come. An insertion's text is
    // not named then; its ends are read once it is in place.
    void beforeInsert(long pos, long length);
    void beforeDelete(long pos, long length);
    // True once after an edit that joined or split a line end.
    bool takeStale() const;
    // A document whose index was just built.
    void reset();

private:
    char byteAt(long pos) const;
    // Reads the ends of the insertion noted last, which has landed by now.
    void settle() const;

    QsciScintillaBase &m_area;
    mutable bool m_stale = false;
    mutable long m_insertAt = 0;
    mutable long m_insertLength = -1;
    char m_insertBefore = 0;
    char m_insertAfter = 0;
};

} // namespace quorta
