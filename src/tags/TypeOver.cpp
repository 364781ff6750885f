/*
 * Takes typed characters that already stand in the page, from two independent states: the rest of
 * an end tag and the start of a quoted value. The first holds only at one fixed caret. The second
 * is checked against the buffer's text anew, so it outlives edits inside the value.
 */
#include "tags/TypeOver.h"

#include "text/Buffer.h"

namespace quorta {

namespace {

// A value longer than this is no longer being typed after its completion.
constexpr int kLongestValue = 4096;

} // namespace

void TypeOver::endTagWritten(int caret, const QString &rest)
{
    m_caret = caret;
    m_rest = rest;
}

void TypeOver::quotesWritten(int valueStart)
{
    m_valueStart = valueStart;
}

void TypeOver::end()
{
    m_rest.clear();
    m_valueStart = -1;
}

bool TypeOver::inValue(const Buffer &buffer, int caret) const
{
    // The two characters before the value must exist, so 2 is the lowest start.
    if (m_valueStart < 2 || caret < m_valueStart || caret - m_valueStart > kLongestValue)
        return false;
    if (buffer.textRange(m_valueStart - 2, 2) != QLatin1String("=\""))
        return false;
    return !buffer.textRange(m_valueStart, caret - m_valueStart).contains(u'"');
}

bool TypeOver::type(Buffer &buffer, QChar c)
{
    const int caret = buffer.selStart();
    const bool noSelection = buffer.selLength() == 0;
    if (!m_rest.isEmpty()) {
        const bool same = noSelection && caret == m_caret && QString(c).compare(m_rest.left(1), Qt::CaseInsensitive) == 0;
        if (same) {
            // The caret stays, as the text already stands before it: with "div>" pending, 'D'
            // leaves "iv>".
            m_rest.remove(0, 1);
            return true;
        }
        // No return here: a quote may still step over the value's closing one.
        m_rest.clear();
    }
    if (m_valueStart >= 0) {
        if (c == u'"' && noSelection && inValue(buffer, caret) && buffer.textRange(caret, 1) == QLatin1String("\"")) {
            m_valueStart = -1;
            buffer.setSelStart(caret + 1);
            return true;
        }
        if (c == u'"')
            m_valueStart = -1;
    }
    return false;
}

void TypeOver::caretAt(const Buffer &buffer, int caret, int selLength)
{
    if (!m_rest.isEmpty() && (caret != m_caret || selLength != 0))
        m_rest.clear();
    if (m_valueStart >= 0 && (selLength != 0 || !inValue(buffer, caret)))
        m_valueStart = -1;
}

} // namespace quorta
