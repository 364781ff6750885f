#include "text/qt/Utf16Index.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace quorta {

namespace {

constexpr long kUtf16 = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16;

unsigned long u(long v)
{
    return static_cast<unsigned long>(v);
}

} // namespace

void Utf16Index::editWithoutIndex(const std::function<void()> &edit)
{
    int references = 0;
    while (m_area.SendScintilla(QsciScintillaBase::SCI_GETLINECHARACTERINDEX) & kUtf16) {
        m_area.SendScintilla(QsciScintillaBase::SCI_RELEASELINECHARACTERINDEX, u(kUtf16));
        ++references;
    }
    m_away = true;
    edit();
    m_away = false;
    // As many references as there were, so that every holder keeps its index.
    for (int i = 0; i < std::max(references, 1); ++i)
        m_area.SendScintilla(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, u(kUtf16));
    m_lineEnds.reset();
}

void Utf16Index::refresh() const
{
    if (!m_lineEnds.takeStale())
        return;
    while (m_area.SendScintilla(QsciScintillaBase::SCI_GETLINECHARACTERINDEX) & kUtf16)
        m_area.SendScintilla(QsciScintillaBase::SCI_RELEASELINECHARACTERINDEX, u(kUtf16));
    m_area.SendScintilla(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, u(kUtf16));
}

long Utf16Index::byteLength() const
{
    return m_area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

int Utf16Index::length() const
{
    refresh();
    const long lines = m_area.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    return int(m_area.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, u(lines), kUtf16));
}

long Utf16Index::bytesOf(int units, bool roundUp) const
{
    if (units <= 0)
        return 0;
    if (units >= length())
        return byteLength();
    const long bytes = bytesWithin(units);
    // A UTF-16 position inside a surrogate pair has no byte position of its own.
    if (roundUp && unitsOf(bytes) < units)
        return m_area.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, u(bytes));
    return bytes;
}

long Utf16Index::bytesWithin(int units) const
{
    const long line = m_area.SendScintilla(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, u(units), kUtf16);
    const long lineBytes = m_area.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, u(line));
    const long within = units - m_area.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, u(line), kUtf16);
    if (within == 0)
        return lineBytes;
    const long nextBytes = m_area.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, u(line + 1));
    const long back = m_area.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, u(line + 1), kUtf16) - units;
    // From the nearer end of the line, so that typing at the end of a long line stays cheap.
    return back < within ? walkBack(nextBytes, back, lineBytes) : walk(lineBytes, within, nextBytes);
}

int Utf16Index::unitsOf(long bytes) const
{
    refresh();
    bytes = qBound(0L, bytes, byteLength());
    const long line = m_area.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, u(bytes));
    const long lineBytes = m_area.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, u(line));
    if (bytes == lineBytes)
        return int(m_area.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, u(line), kUtf16));
    const long nextBytes = m_area.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, u(line + 1));
    if (nextBytes - bytes < bytes - lineBytes)
        return int(m_area.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, u(line + 1), kUtf16)
                   - m_area.SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS, u(bytes), nextBytes));
    return int(m_area.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, u(line), kUtf16)
               + m_area.SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS, u(lineBytes), bytes));
}

QByteArray Utf16Index::rawBytes(long from, long to) const
{
    QByteArray bytes(to - from + 1, '\0');
    m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.chop(1);
    return bytes;
}

// Scintilla's own walk by code units cannot stop inside a surrogate pair and then runs on to the
// end of the text; this one reads no more than the units can take (three bytes at most each).
long Utf16Index::walk(long from, long units, long limit) const
{
    const QByteArray bytes = rawBytes(from, qMin(limit, from + 3 * units + 3));
    qsizetype i = 0;
    for (long seen = 0; seen < units && i < bytes.size();) {
        const int width = charWidth(bytes, i);
        const int count = width == 4 ? 2 : 1;
        if (seen + count > units)
            break;
        seen += count;
        i += width;
    }
    return from + i;
}

long Utf16Index::walkBack(long from, long units, long limit) const
{
    const long start = qMax(limit, from - 3 * units - 3);
    const QByteArray bytes = rawBytes(start, from);
    qsizetype i = bytes.size();
    for (long seen = 0; seen < units && i > 0;) {
        qsizetype lead = i - 1;
        while (lead > 0 && i - lead < 4 && (uchar(bytes[lead]) & 0xC0) == 0x80)
            --lead;
        const int width = charWidth(bytes, lead) == i - lead ? int(i - lead) : 1;
        seen += width == 4 ? 2 : 1;
        i -= width;
    }
    return start + i;
}

int Utf16Index::charWidth(const QByteArray &bytes, qsizetype at)
{
    const uchar lead = uchar(bytes[at]);
    const int width = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A broken sequence counts byte by byte, as in Scintilla.
    for (qsizetype k = 1; k < width; ++k)
        if (at + k >= bytes.size() || (uchar(bytes[at + k]) & 0xC0) != 0x80)
            return 1;
    return width;
}

QString Utf16Index::bytesAsText(long from, long to) const
{
    if (to <= from)
        return {};
    return QString::fromUtf8(rawBytes(from, to));
}

QString Utf16Index::text(int start, int end) const
{
    const int total = length();
    start = qBound(0, start, total);
    end = qBound(start, end, total);
    if (start == end)
        return {};
    const long from = bytesOf(start);
    const int fromUnits = unitsOf(from);
    // An end inside a surrogate pair needs the whole pair read, then cut like QString::mid.
    const long to = bytesOf(end, true);
    return bytesAsText(from, to).mid(start - fromUnits, end - start);
}

} // namespace quorta
