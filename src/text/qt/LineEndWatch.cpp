#include "text/qt/LineEndWatch.h"

#include <Qsci/qsciscintillabase.h>

namespace quorta {

char LineEndWatch::byteAt(long pos) const
{
    if (pos < 0 || pos >= m_area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH))
        return 0;
    return char(m_area.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
}

void LineEndWatch::settle() const
{
    if (m_insertLength < 0)
        return;
    const long length = m_insertLength;
    m_insertLength = -1;
    // An LF in front joins the CR before; a CR at the end joins the LF after.
    if ((m_insertBefore == '\r' && byteAt(m_insertAt) == '\n')
        || (m_insertAfter == '\n' && byteAt(m_insertAt + length - 1) == '\r'))
        m_stale = true;
}

void LineEndWatch::beforeInsert(long pos, long length)
{
    settle();
    if (length <= 0)
        return;
    const char before = byteAt(pos - 1);
    const char after = byteAt(pos);
    if (before == '\r' && after == '\n') {
        m_stale = true; // whatever comes in splits the pair
    } else if (before == '\r' || after == '\n') {
        m_insertAt = pos;
        m_insertLength = length;
        m_insertBefore = before;
        m_insertAfter = after;
    }
}

void LineEndWatch::beforeDelete(long pos, long length)
{
    settle();
    const char before = byteAt(pos - 1);
    const char after = byteAt(pos + length);
    // Joins a CR before with an LF after, or takes one half of a pair away from the other.
    if ((before == '\r' && (after == '\n' || byteAt(pos) == '\n')) || (byteAt(pos + length - 1) == '\r' && after == '\n'))
        m_stale = true;
}

bool LineEndWatch::takeStale() const
{
    settle();
    const bool stale = m_stale;
    m_stale = false;
    return stale;
}

void LineEndWatch::reset()
{
    m_stale = false;
    m_insertLength = -1;
}

} // namespace quorta
