#include "LineBreaker.h"

#include <algorithm>

namespace quorta {
namespace {

// UTF-16 code units that the byte adds: none for a continuation byte, two for the lead of a
// four-byte sequence (a character beyond the BMP).
int unitsOf(uchar byte)
{
    if ((byte & 0xC0) == 0x80)
        return 0;
    return byte >= 0xF0 ? 2 : 1;
}

} // namespace

void LineBreaker::endLine()
{
    m_longestBefore = std::max(m_longestBefore, m_lineBefore);
    m_longestAfter = std::max(m_longestAfter, m_lineAfter);
    m_lineBefore = m_lineAfter = 0;
    m_breaking = false;
}

void LineBreaker::startBreaking(QByteArray &out)
{
    // The held line goes out again with its breaks; from here on they are made as the text comes.
    m_breaking = true;
    m_lineAfter = 0;
    char last = 0;
    for (const char c : std::as_const(m_held)) {
        if (last == '>' && c == '<') {
            out += "\r\n";
            ++m_breaks;
            m_longestAfter = std::max(m_longestAfter, m_lineAfter);
            m_lineAfter = 0;
        }
        out += c;
        m_lineAfter += unitsOf(uchar(c));
        last = c;
    }
    m_held.clear();
}

void LineBreaker::feed(QByteArrayView utf8, QByteArray &out)
{
    const char *p = utf8.data();
    const char *const end = p + utf8.size();
    // Runs without a line end or a tag boundary are copied in one go.
    const char *copied = p;
    const auto flush = [&](const char *upTo) {
        if (upTo > copied)
            (m_breaking || m_limit < 0 ? out : m_held).append(copied, upTo - copied);
        copied = upTo;
    };
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '\r' || c == '\n') {
            flush(p + 1);
            if (!m_held.isEmpty()) {
                out += m_held;
                m_held.clear();
            }
            endLine();
            m_last = c;
            continue;
        }
        if (m_breaking && m_last == '>' && c == '<') {
            flush(p);
            out += "\r\n";
            ++m_breaks;
            m_longestAfter = std::max(m_longestAfter, m_lineAfter);
            m_lineAfter = 0;
        }
        const int units = unitsOf(uchar(c));
        m_lineBefore += units;
        m_lineAfter += units;
        m_last = c;
        if (!m_breaking && m_limit >= 0 && m_lineBefore > m_limit) {
            flush(p + 1);
            startBreaking(out);
        }
    }
    flush(end);
}

void LineBreaker::finish(QByteArray &out)
{
    out += m_held;
    m_held.clear();
    endLine();
}

} // namespace quorta
