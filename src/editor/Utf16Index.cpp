/*
 * Turns UTF-16 offsets into Scintilla's byte positions and back: its line index leads to the right
 * line, and only the rest is counted inside that line. noteInsert() and noteDelete() mark the
 * index stale, and the next length() or unitsOf() rebuilds it through refresh().
 */
#include "Utf16Index.h"

#include <Qsci/qsciscintillabase.h>

namespace quorta {

namespace {

constexpr long kUtf16 = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16;

unsigned long u(long v)
{
    return static_cast<unsigned long>(v);
}

} // namespace

void Utf16Index::refresh() const
{
    if (!m_stale)
        return;
    m_stale = false;
    // Scintilla counts the allocations of an index, so it is released until none is left.
    // Otherwise the allocation below would only raise the count and keep the old numbers.
    while (m_area.SendScintilla(QsciScintillaBase::SCI_GETLINECHARACTERINDEX) & kUtf16)
        m_area.SendScintilla(QsciScintillaBase::SCI_RELEASELINECHARACTERINDEX, u(kUtf16));
    m_area.SendScintilla(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, u(kUtf16));
}

long Utf16Index::byteLength() const
{
    return m_area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

char Utf16Index::byteAt(long pos) const
{
    // Positions outside the text give 0, so the note methods can look past either end.
    if (pos < 0 || pos >= byteLength())
        return 0;
    return char(m_area.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, u(pos)));
}

int Utf16Index::length() const
{
    refresh();
    const long lines = m_area.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    // The start of the line after the last is the end of the text, hence the whole length.
    return int(m_area.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, u(lines), kUtf16));
}

long Utf16Index::bytesOf(int units) const
{
    if (units <= 0)
        return 0;
    // length() also refreshes the index that the look-ups below rely on.
    if (units >= length())
        return byteLength();
    const long line = m_area.SendScintilla(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, u(units), kUtf16);
    const long lineBytes = m_area.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, u(line));
    const long within = units - m_area.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, u(line), kUtf16);
    if (within == 0)
        return lineBytes;
    const long bytes = m_area.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, u(lineBytes), within);
    if (bytes > lineBytes)
        return bytes;
    // Scintilla cannot stop inside a surrogate pair and answers 0 then.
    return m_area.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, u(lineBytes), within - 1);
}

int Utf16Index::unitsOf(long bytes) const
{
    refresh();
    bytes = qBound(0L, bytes, byteLength());
    const long line = m_area.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, u(bytes));
    const long lineBytes = m_area.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, u(line));
    const long lineUnits = m_area.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, u(line), kUtf16);
    if (bytes == lineBytes)
        return int(lineUnits);
    return int(lineUnits + m_area.SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS, u(lineBytes), bytes));
}

QString Utf16Index::bytesAsText(long from, long to) const
{
    if (to <= from)
        return {};
    // One byte more for the NUL that Scintilla writes at the end; it is chopped off again.
    QByteArray bytes(to - from + 1, '\0');
    m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.chop(1);
    return QString::fromUtf8(bytes);
}

QString Utf16Index::text(int start, int end) const
{
    const int total = length();
    start = qBound(0, start, total);
    end = qBound(start, end, total);
    if (start == end)
        return {};
    const long from = bytesOf(start);
    // A start inside a pair goes back to the pair's first byte, so fromUnits may be one less than
    // start. On a page of one emoji, text(1, 2) reads bytes 0 to 4 and mid(1, 1) keeps the second
    // half.
    const int fromUnits = unitsOf(from);
    // An end inside a surrogate pair needs the whole pair read, then cut like QString::mid.
    long to = bytesOf(end);
    if (unitsOf(to) < end)
        to = m_area.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, u(to));
    return bytesAsText(from, to).mid(start - fromUnits, end - start);
}

void Utf16Index::noteInsert(long pos)
{
    // The inserted text itself is not handed out before it lands, so any insert next to a CR or
    // an LF counts.
    if (byteAt(pos - 1) == '\r' || byteAt(pos) == '\n')
        m_stale = true;
}

// To be called before the deletion, since it reads the bytes inside and around the range. The
// index goes stale when a CR LF pair is joined or split, as when the "x" goes from "\rx\n".
void Utf16Index::noteDelete(long pos, long length)
{
    const char before = byteAt(pos - 1);
    const char after = byteAt(pos + length);
    if ((before == '\r' && (after == '\n' || byteAt(pos) == '\n')) || (byteAt(pos + length - 1) == '\r' && after == '\n'))
        m_stale = true;
}

} // namespace quorta
