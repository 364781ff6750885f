/*
 * Holds the whole text as one QString and answers line, selection and search questions by walking
 * it, so there is no index to keep in step with edits. Partial changes go through the private
 * replace, which measures the edit in bytes, units and lines for the feed; setText reports a whole
 * replacement instead, and loading ends there. The private replace leaves the selection alone, so
 * its callers set it afterwards.
 */
#include "text/MemoryBuffer.h"

#include "encoding/Utf8.h"

#include <algorithm>

namespace quorta {

namespace {

// A CR directly before an LF is passed over and the LF counted, so the pair is one line end:
// "a\r\nb\rc" gives 2.
int lineEnds(QStringView text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n') || (text[i] == QLatin1Char('\r') && (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n'))))
            ++n;
    return n;
}

} // namespace

void MemoryBuffer::setText(const QString &text)
{
    m_text = text;
    m_selStart = 0;
    m_selLength = 0;
    m_feed.tellChanging();
    m_feed.tellReplaced();
}

void MemoryBuffer::replace(int start, int count, const QString &with)
{
    // With no one listening the counting below would be wasted, so only the text changes.
    if (m_feed.isEmpty()) {
        m_text.replace(start, count, with);
        return;
    }
    // Counting the bytes up to the edit costs the whole prefix; this buffer serves tests only.
    const QStringView before = QStringView(m_text).left(start);
    const QByteArray removed = QStringView(m_text).mid(start, count).toUtf8();
    const QByteArray inserted = with.toUtf8();
    // Everything in the edit describes the text as it was, so it is filled in before m_text
    // changes and told after. Byte fields and unit fields differ as soon as the text leaves ASCII:
    // an "é" before the edit adds 2 to at but 1 to position.
    Edit edit;
    edit.at = before.toUtf8().size();
    edit.removed = removed.size();
    edit.inserted = inserted;
    edit.removedBytes = removed;
    edit.position = start;
    edit.removedUnits = count;
    edit.insertedUnits = int(with.size());
    edit.line = lineEnds(before);
    edit.linesRemoved = lineEnds(QStringView(m_text).mid(start, count));
    edit.linesInserted = lineEnds(with);
    m_text.replace(start, count, with);
    m_feed.tellEdited(edit);
}

QString MemoryBuffer::textRange(int start, int count) const
{
    // A range that begins before the text loses the part outside it: start -2 with count 5 becomes
    // the first 3 units.
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (count <= 0 || start >= m_text.size())
        return {};
    return m_text.mid(start, count);
}

bool MemoryBuffer::setSelStart(int pos)
{
    if (pos < 0)
        return false;
    m_selStart = std::min(pos, length());
    // As in the text area: a position never splits a character of two code units.
    if (insidePair(m_selStart))
        --m_selStart;
    // Moving the start always drops the old selection, so the start has to be set before the
    // length.
    m_selLength = 0;
    return true;
}

bool MemoryBuffer::setSelLength(int count)
{
    if (count < 0)
        return false;
    m_selLength = std::min(count, length() - m_selStart);
    // The end moves forward where the start moves back, so a selection that touches half a pair
    // takes in all of it.
    if (insidePair(m_selStart + m_selLength))
        ++m_selLength;
    return true;
}

// Both halves are checked, so a lone surrogate does not count as a pair. The text's two ends are
// never inside one.
bool MemoryBuffer::insidePair(int pos) const
{
    return pos > 0 && pos < length() && m_text.at(pos).isLowSurrogate() && m_text.at(pos - 1).isHighSurrogate();
}

void MemoryBuffer::setSelText(const QString &text)
{
    // Replacing nothing with nothing reports no edit, though the selection still collapses and the
    // feed's tellChanging still runs.
    if (m_selLength > 0 || !text.isEmpty())
        replace(m_selStart, m_selLength, text);
    m_selStart += int(text.size());
    m_selLength = 0;
    m_feed.tellChanging();
}

int MemoryBuffer::nextLineEnd(int from) const
{
    int at = from;
    while (at < length() && m_text.at(at) != u'\r' && m_text.at(at) != u'\n')
        ++at;
    return at;
}

// At the end of the text there is no line end to step over and the position comes back unchanged;
// CR LF is stepped over as one.
int MemoryBuffer::afterLineEnd(int at) const
{
    if (at >= length())
        return at;
    if (m_text.at(at) == u'\r' && at + 1 < length() && m_text.at(at + 1) == u'\n')
        return at + 2;
    return at + 1;
}

int MemoryBuffer::lineCount() const
{
    // Empty text has one line, and a line end at the very end opens another: "a\n" has 2.
    int lines = 1;
    for (int at = nextLineEnd(0); at < length(); at = nextLineEnd(afterLineEnd(at)))
        ++lines;
    return lines;
}

int MemoryBuffer::lineAt(int pos) const
{
    pos = std::clamp(pos, 0, length());
    int line = 0;
    for (int at = nextLineEnd(0); at < length() && afterLineEnd(at) <= pos; at = nextLineEnd(afterLineEnd(at)))
        ++line;
    return line;
}

int MemoryBuffer::lineStart(int line) const
{
    int start = 0;
    for (int i = 0; i < line; ++i) {
        const int end = nextLineEnd(start);
        // A line number past the last gives the start of the last line, and lineEnd then gives the
        // end of the text.
        if (end >= length())
            break;
        start = afterLineEnd(end);
    }
    return start;
}

int MemoryBuffer::lineEnd(int line) const
{
    return nextLineEnd(lineStart(line));
}

bool MemoryBuffer::setFocus()
{
    if (!m_visible)
        return false;
    m_focused = true;
    return true;
}

void MemoryBuffer::setVisible(bool visible)
{
    m_visible = visible;
    // Hiding takes the focus away, and showing again does not give it back.
    if (!visible)
        m_focused = false;
}

void MemoryBuffer::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

bool MemoryBuffer::writeContent(const std::function<bool(QByteArrayView utf8)> &sink) const
{
    // Small pieces, so that callers see piece boundaries in tests too.
    constexpr qsizetype kPiece = 4096;
    for (qsizetype at = 0; at < m_text.size();) {
        qsizetype end = std::min(at + kPiece, m_text.size());
        // A piece that would end between two surrogates takes one unit more, since half a pair
        // cannot be turned into UTF-8 by itself.
        if (end < m_text.size() && m_text[end].isLowSurrogate())
            ++end;
        if (!sink(QStringView(m_text).mid(at, end - at).toUtf8()))
            return false;
        at = end;
    }
    return true;
}

bool MemoryBuffer::loadContent(const std::function<bool(QByteArray &utf8)> &next, qsizetype sizeHint)
{
    // The pieces are joined as bytes before decoding, because a character may be cut between two
    // of them. Text and selection stay as they were when next fails; an empty piece means the end.
    QByteArray all;
    all.reserve(sizeHint);
    for (;;) {
        QByteArray piece;
        if (!next(piece))
            return false;
        if (piece.isEmpty())
            break;
        all += piece;
    }
    setText(fromUtf8Exactly(all));
    return true;
}

TextMatch MemoryBuffer::find(const QString &what, int from, int to, SearchFlags flags, bool backwards) const
{
    return findInText(m_text, what, from, to, flags, backwards);
}

int MemoryBuffer::replaceAll(const QString &what, const QString &with, int from, int to, SearchFlags flags)
{
    TextMatch match = find(what, from, to, flags, false);
    if (!match.found())
        return 0;
    const int first = match.start;
    int count = 0;
    int at = first;
    QString result;
    // The search runs on the unchanged text, so what is put in is never matched again. The stretch
    // from the first match to the end of the last is then replaced as one edit: "-" to "+=" in
    // "a-b-c" replaces 3 units at 1 with "+=b+=", returns 2 and leaves the caret at 6.
    while (match.found()) {
        result += QStringView(m_text).mid(at, match.start - at);
        result += with;
        at = match.start + match.length;
        ++count;
        match = find(what, at, to, flags, false);
    }
    replace(first, at - first, result);
    m_selStart = first + int(result.size());
    m_selLength = 0;
    m_feed.tellChanging();
    return count;
}

} // namespace quorta
