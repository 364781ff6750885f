#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>

namespace quorta {

// Puts CR LF between adjacent tags (a '>' directly followed by '<') in every line longer than a
// limit, on UTF-8 text that arrives in pieces, and measures the lines as they go by. Lengths are
// characters as the buffers count them (UTF-16 code units); CR, LF and CR LF end a line.
class LineBreaker
{
public:
    // limit < 0 breaks nothing and only measures. Lines shorter than measureFrom need not be
    // measured exactly, which lets text of ordinary lines pass in whole runs.
    explicit LineBreaker(qsizetype limit, qsizetype measureFrom = 0) : m_limit(limit), m_measureFrom(measureFrom) {}

    // Appends the piece to out, with the breaks that are due so far. A line is held back until it
    // ends or passes the limit, so at most the limit's worth of text waits here.
    void feed(QByteArrayView utf8, QByteArray &out);
    // Appends what is held back; call once after the last piece.
    void finish(QByteArray &out);

    // The longest line of the text as given, and of the text with its breaks.
    // The line being read counts as far as it came; exact from measureFrom on.
    qsizetype longestBefore() const { return std::max(m_longestBefore, m_lineBefore); }
    qsizetype longestAfter() const { return std::max(m_longestAfter, m_lineAfter); }
    qsizetype breaks() const { return m_breaks; }

private:
    void endLine();
    // Adds text without a line end to the current line.
    void addToLine(const char *p, const char *end, QByteArray &out);
    void breakInto(const char *p, const char *end, QByteArray &out);
    bool passWhole(QByteArrayView utf8, QByteArray &out);

    qsizetype m_limit;
    qsizetype m_measureFrom;
    // The current line's text while it is still short enough to stay as it is.
    QByteArray m_held;
    const char *m_pieceEnd = nullptr;
    bool m_breaking = false;
    char m_last = 0;
    qsizetype m_lineBefore = 0;
    qsizetype m_lineAfter = 0;
    qsizetype m_longestBefore = 0;
    qsizetype m_longestAfter = 0;
    qsizetype m_breaks = 0;
};

} // namespace quorta
