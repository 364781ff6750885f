#include "files/LineBreaker.h"

#include "html/BreakRule.h"

#include <algorithm>
#include <cstring>

namespace quorta {
namespace {

// UTF-16 code units of UTF-8 text: none for a continuation byte, two for the lead of a
// four-byte sequence (a character beyond the BMP).
qsizetype unitsOf(const char *p, const char *end)
{
    qsizetype n = 0;
    for (; p < end; ++p) {
        const uchar byte = uchar(*p);
        n += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
    }
    return n;
}

} // namespace

void LineBreaker::endLine()
{
    m_longestBefore = std::max(m_longestBefore, m_lineBefore);
    m_longestAfter = std::max(m_longestAfter, m_lineAfter);
    m_lineBefore = m_lineAfter = 0;
    m_breaking = false;
}

void LineBreaker::breakInto(const char *p, const char *end, QByteArray &out)
{
    // Every '<' right after a '>' gets a line end before it; the runs between go out whole.
    while (p < end) {
        const char *lt = static_cast<const char *>(std::memchr(p, html::kBreakBefore, size_t(end - p)));
        if (!lt) {
            out.append(p, end - p);
            m_lineAfter += unitsOf(p, end);
            m_last = end[-1];
            return;
        }
        out.append(p, lt - p);
        m_lineAfter += unitsOf(p, lt);
        if (html::breaksBetween(lt > p ? lt[-1] : m_last, *lt)) {
            m_longestAfter = std::max(m_longestAfter, m_lineAfter);
            out += "\r\n";
            ++m_breaks;
            m_lineAfter = 0;
        }
        out += '<';
        ++m_lineAfter;
        m_last = '<';
        p = lt + 1;
    }
}

void LineBreaker::addToLine(const char *p, const char *end, QByteArray &out)
{
    if (m_breaking) {
        m_lineBefore += unitsOf(p, end);
        breakInto(p, end, out);
        return;
    }
    const qsizetype units = unitsOf(p, end);
    if (m_limit < 0 || m_lineBefore + units <= m_limit) {
        // A line that ends in this piece goes straight out; only one that goes on is held.
        (m_held.isEmpty() && (end < m_pieceEnd || m_limit < 0) ? out : m_held).append(p, end - p);
        m_lineBefore += units;
        m_lineAfter += units;
        if (end > p)
            m_last = end[-1];
        return;
    }
    // Past the limit: the held start of the line goes out again with its breaks, and so does
    // the rest.
    m_breaking = true;
    m_lineBefore += units;
    m_lineAfter = 0;
    const QByteArray held = std::exchange(m_held, QByteArray());
    m_last = 0;
    breakInto(held.constData(), held.constData() + held.size(), out);
    breakInto(p, end, out);
}

bool LineBreaker::passWhole(QByteArrayView utf8, QByteArray &out)
{
    // Any run without a line end that is at least twice the window long holds a whole window, so
    // when every window has a line end no line reaches the floor: nothing to break or measure.
    const qsizetype floor = std::min(m_limit, m_measureFrom);
    const qsizetype window = floor / 2;
    if (m_breaking || window < 4096 || utf8.isEmpty())
        return false;
    const char *const begin = utf8.data();
    const char *const end = begin + utf8.size();
    const auto hasLineEnd = [](const char *from, const char *to) {
        return std::memchr(from, '\n', size_t(to - from)) || std::memchr(from, '\r', size_t(to - from));
    };
    const char *last = end - 1;
    while (last >= begin && *last != '\n' && *last != '\r')
        --last;
    if (last < begin || end - last - 1 >= floor)
        return false;
    const char *first = begin;
    while (*first != '\n' && *first != '\r')
        ++first;
    if (m_held.size() + (first - begin) >= floor)
        return false;
    for (const char *w = first; last - w >= window; w += window) {
        if (!hasLineEnd(w, w + window))
            return false;
    }
    out += m_held;
    out.append(begin, last + 1 - begin);
    m_held = QByteArray(last + 1, end - last - 1);
    m_lineBefore = m_lineAfter = unitsOf(last + 1, end);
    m_last = end[-1];
    return true;
}

void LineBreaker::feed(QByteArrayView utf8, QByteArray &out)
{
    if (passWhole(utf8, out))
        return;
    const char *p = utf8.data();
    const char *const end = p + utf8.size();
    m_pieceEnd = end;
    // The next CR and LF, each looked for again only once passed.
    const char *cr = p, *lf = p;
    while (p < end) {
        if (cr && cr < p)
            cr = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
        if (lf && lf < p)
            lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (cr == p && *p != '\r')
            cr = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
        if (lf == p && *p != '\n')
            lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *eol = std::min(cr ? cr : end, lf ? lf : end);
        addToLine(p, eol, out);
        if (eol == end)
            break;
        out += m_held;
        m_held.clear();
        out += *eol;
        m_last = *eol;
        endLine();
        p = eol + 1;
    }
}

void LineBreaker::finish(QByteArray &out)
{
    out += m_held;
    m_held.clear();
    endLine();
}

} // namespace quorta
