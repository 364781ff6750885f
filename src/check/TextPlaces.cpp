/*
 * Scans the text once for the start of each line, then turns a line and column into an index by
 * walking that line and adding up the columns each character takes in the page's encoding. The end
 * of a walk is kept, so a later query further along the same line goes on from there. Lengths to
 * mark are measured apart from this, from an index, with the HTML tokenizer and the reference
 * reader.
 */
#include "check/TextPlaces.h"

#include "encoding/Cp1252.h"
#include "html/References.h"
#include "html/Tokenizer.h"

#include <algorithm>
#include <array>

namespace quorta {
namespace {

// The characters Windows-1252 holds above U+00FF, and the five bytes it leaves undefined.
bool inCodePage(char32_t c)
{
    // Built once from cp1252::decode itself, so that both agree on bytes 0x80 to 0x9F.
    static const std::array<char16_t, 32> kHigh = [] {
        std::array<char16_t, 32> high{};
        QByteArray bytes;
        for (int b = 0x80; b < 0xA0; ++b)
            bytes.append(char(b));
        const QString decoded = cp1252::decode(bytes);
        for (int i = 0; i < 32 && i < decoded.size(); ++i)
            high[i] = decoded[i].unicode();
        return high;
    }();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    // The cast keeps 16 bits: U+120AC would pass for U+20AC, the euro sign, without the range
    // test.
    return std::find(kHigh.begin(), kHigh.end(), char16_t(c)) != kHigh.end() && c <= 0xFFFF;
}

int digits(char32_t c)
{
    int n = 1;
    while (c >= 10) {
        c /= 10;
        ++n;
    }
    return n;
}

} // namespace

TextPlaces::TextPlaces(const QString &text, bool utf8) : m_text(text), m_utf8(utf8)
{
    m_lineStarts.push_back(0);
    const qsizetype n = text.size();
    const QChar *data = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'\r') {
            // A CR LF pair ends one line: "a\r\nb" has starts 0 and 3.
            if (i + 1 < n && data[i + 1] == u'\n')
                ++i;
            m_lineStarts.push_back(int(i + 1));
        } else if (c == u'\n') {
            m_lineStarts.push_back(int(i + 1));
        }
    }
}

int TextPlaces::lineEnd(int lineIndex) const
{
    // Takes off one line break at most, and never steps before the line's start, so an empty line
    // ends where it starts.
    int end = lineIndex + 1 < int(m_lineStarts.size()) ? m_lineStarts[lineIndex + 1] : int(m_text.size());
    if (end > m_lineStarts[lineIndex] && m_text[end - 1] == u'\n')
        --end;
    if (end > m_lineStarts[lineIndex] && m_text[end - 1] == u'\r')
        --end;
    return end;
}

int TextPlaces::columnsOf(qsizetype at, qsizetype *units) const
{
    const QChar c = m_text[at];
    char32_t code = c.unicode();
    *units = 1;
    if (c.isHighSurrogate() && at + 1 < m_text.size() && m_text[at + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(c, m_text[at + 1]);
        *units = 2;
    }
    if (m_utf8 || inCodePage(code))
        return 1;
    // Written as "&#N;".
    return 3 + digits(code);
}

int TextPlaces::position(int line, int column)
{
    if (line <= 0)
        return -1;
    // A line past the last one counts as the last.
    const int index = std::min(line, int(m_lineStarts.size())) - 1;
    const int end = lineEnd(index);
    int pos = m_lineStarts[index];
    int col = 1;
    // An earlier column on the same line walks again from the line's start.
    if (index == m_lastLine && column >= m_lastColumn) {
        pos = m_lastPos;
        col = m_lastColumn;
    }
    while (col < column && pos < end) {
        qsizetype units = 1;
        const int columns = columnsOf(pos, &units);
        // A column inside a written-out reference belongs to its character.
        if (col + columns > column)
            break;
        col += columns;
        pos += int(units);
    }
    pos = std::min(pos, end);
    m_lastLine = index;
    // The column reached, not the one asked for: if a reference fills columns 5 to 12, asking for
    // 7 stores 5, which matches m_lastPos.
    m_lastColumn = col;
    m_lastPos = pos;
    return pos;
}

int TextPlaces::lineOf(int pos) const
{
    // The line is the one before the first start beyond pos: with starts 0 and 3, pos 2 gives 0
    // and pos 3 gives 1.
    return int(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), pos) - m_lineStarts.begin()) - 1;
}

int TextPlaces::markLength(int pos) const
{
    const int n = int(m_text.size());
    if (pos < 0 || pos >= n)
        return 0;
    // A mark runs no further than its line.
    const auto stop = [&](int i) { return i >= n || m_text[i] == u'\r' || m_text[i] == u'\n'; };
    constexpr int kLongest = 4000;
    int i = pos;
    const QChar first = m_text[pos];
    if (first == u'<' || first == u'&') {
        // The tag or reference as the page's reading has it, within the line.
        int lineEnd = pos;
        while (!stop(lineEnd) && lineEnd - pos < kLongest)
            ++lineEnd;
        // The slice begins at pos, so an end offset within it is already a length.
        const QStringView line = QStringView(m_text).sliced(pos, lineEnd - pos);
        if (first == u'&')
            return int(html::referenceExtent(line, 0));
        html::Tokenizer tokenizer(line);
        html::Token t;
        if (tokenizer.next(t) && t.kind != html::TokenKind::Text)
            return t.end;
        // A '<' that starts no tag: up to the next '<' or '>'.
        ++i;
        while (i < lineEnd && m_text[i] != u'>' && m_text[i] != u'<')
            ++i;
        if (i < lineEnd && m_text[i] == u'>')
            ++i;
    } else {
        while (!stop(i) && i - pos < kLongest && !m_text[i].isSpace() && m_text[i] != u'<')
            ++i;
    }
    // A space still gets a mark of one unit, a line break none.
    return std::max(i - pos, stop(pos) ? 0 : 1);
}

} // namespace quorta
