#pragma once

#include <QString>

#include <vector>

namespace quorta {

// Turns tidy's lines and columns into places in the checked text (the Buffer's UTF-16 units).
// tidy counts characters: a character outside the BMP is one, a tab is one (it keeps tabs), and
// in a Windows-1252 page a character the code page lacks is the "&#N;" it is written as. Lines
// end at CR LF, LF or CR, as the Buffer's do.
class TextPlaces
{
public:
    TextPlaces(const QString &text, bool utf8);

    // The place of tidy's 1-based line and column, clipped to the line's end; -1 for line 0.
    // Cheapest when asked in text order.
    int position(int line, int column);
    // The length to mark from pos: a tag to its '>', an entity to its end, else the word there.
    int markLength(int pos) const;
    // The 0-based line that pos lies on, and where a 0-based line starts.
    int lineOf(int pos) const;
    int lineStart(int lineIndex) const { return m_lineStarts[size_t(lineIndex)]; }

private:
    int columnsOf(qsizetype at, qsizetype *units) const;
    int lineEnd(int lineIndex) const;

    const QString &m_text;
    bool m_utf8;
    std::vector<int> m_lineStarts;
    // The last answer, to walk on from it along the same line.
    int m_lastLine = -1;
    int m_lastColumn = 0;
    int m_lastPos = 0;
};

} // namespace quorta
