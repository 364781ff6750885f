/*
 * Splits CSS text into tokens: next() looks at the character at m_at and up to three after it,
 * picks the kind, then reads on to the token's end, with nameEnd() doing so for everything that
 * holds a name. m_at is the only state that changes. No input is refused: an unclosed comment or
 * string becomes a token marked as not closed, and a stray character a Delim, so the tokens laid
 * end to end cover the text.
 */
#include "css/CssTokenizer.h"

#include <QString>

namespace quorta::css {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Works on UTF-16 units: both halves of a surrogate pair lie above 0x80, so a pair is not split
// between tokens.
bool Tokenizer::isNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool Tokenizer::isNameChar(QChar c)
{
    return isNameStart(c) || isDigit(c) || c == u'-';
}

qsizetype Tokenizer::nameEnd(qsizetype from) const
{
    qsizetype i = from;
    while (i < m_text.size()) {
        // An escape takes the next character along, so "a\:b" is one name. A backslash with
        // nothing after it ends the name instead.
        if (m_text[i] == u'\\' && i + 1 < m_text.size() && m_text[i + 1] != u'\n' && m_text[i + 1] != u'\r') {
            i += 2;
            continue;
        }
        if (!isNameChar(m_text[i]))
            break;
        ++i;
    }
    return i;
}

bool Tokenizer::next(Token &token)
{
    const qsizetype n = m_text.size();
    if (m_at >= n)
        return false;
    const qsizetype start = m_at;
    const QChar c = m_text[start];
    const QChar c1 = start + 1 < n ? m_text[start + 1] : QChar();
    const QChar c2 = start + 2 < n ? m_text[start + 2] : QChar();
    token = Token{TokenKind::Delim, start, start + 1, true};
    const auto startsName = [](QChar a, QChar b, QChar d) {
        if (a == u'-')
            return isNameStart(b) || b == u'-' || (b == u'\\' && d != u'\n');
        return isNameStart(a) || (a == u'\\' && b != u'\n' && !b.isNull());
    };
    if (isBlank(c)) {
        qsizetype i = start;
        while (i < n && isBlank(m_text[i]))
            ++i;
        token = {TokenKind::Whitespace, start, i, true};
    } else if (c == u'/' && c1 == u'*') {
        // Searched from start + 2, so the opening mark's star can't serve the closing one as well.
        const qsizetype close = m_text.indexOf(QLatin1String("*/"), start + 2);
        token = {TokenKind::Comment, start, close < 0 ? n : close + 2, close >= 0};
    } else if (c == u'"' || c == u'\'') {
        qsizetype i = start + 1;
        bool closed = false;
        while (i < n) {
            const QChar d = m_text[i];
            if (d == c) {
                ++i;
                closed = true;
                break;
            }
            // The line break stays outside and starts the next token, so a missing quote does not
            // swallow the following lines.
            if (d == u'\n' || d == u'\r' || d == u'\f')
                break;
            i += (d == u'\\' && i + 1 < n) ? 2 : 1;
        }
        token = {TokenKind::String, start, i, closed};
    } else if (isDigit(c) || ((c == u'.' || c == u'+' || c == u'-') && (isDigit(c1) || (c1 == u'.' && isDigit(c2))))) {
        qsizetype i = start + 1;
        while (i < n && (isDigit(m_text[i]) || m_text[i] == u'.'))
            ++i;
        // The unit joins the number: "12px" is one token, but "10-5" is two, as "-5" starts no
        // name.
        if (i < n && m_text[i] == u'%')
            ++i;
        else if (i < n && startsName(m_text[i], i + 1 < n ? m_text[i + 1] : QChar(), i + 2 < n ? m_text[i + 2] : QChar()))
            i = nameEnd(i);
        token = {TokenKind::Number, start, i, true};
    } else if (startsName(c, c1, c2)) {
        const qsizetype end = nameEnd(start);
        if (end < n && m_text[end] == u'(')
            token = {TokenKind::Function, start, end + 1, true};
        else
            token = {TokenKind::Ident, start, end, true};
    } else if (c == u'@' && startsName(c1, c2, start + 3 < n ? m_text[start + 3] : QChar())) {
        token = {TokenKind::AtKeyword, start, nameEnd(start + 1), true};
    } else if (c == u'#' && start + 1 < n && (isNameChar(c1) || c1 == u'\\')) {
        // A digit may come first here, unlike after '@', so #000 is a Hash.
        token = {TokenKind::Hash, start, nameEnd(start + 1), true};
    } else {
        switch (c.unicode()) {
        case ':': token.kind = TokenKind::Colon; break;
        case ';': token.kind = TokenKind::Semicolon; break;
        case ',': token.kind = TokenKind::Comma; break;
        case '{': token.kind = TokenKind::OpenBrace; break;
        case '}': token.kind = TokenKind::CloseBrace; break;
        case '(': token.kind = TokenKind::OpenParen; break;
        case ')': token.kind = TokenKind::CloseParen; break;
        default: break;
        }
    }
    // A lone backslash at the end, or any name that read nothing, still moves on.
    if (token.end <= start)
        token.end = start + 1;
    // Must move on every call or a caller's loop would never end: a backslash before '\r' passes
    // startsName(), yet nameEnd() stops on it at once.
    m_at = token.end;
    return true;
}

} // namespace quorta::css
