/*
 * Cuts HTML source into tokens with a state machine that can stop at the end of a piece of text
 * and be taken up again later. next() moves m_i through the text and switches on m_state until a
 * token is whole; emitTag and emitComment then fill it in and go back to the text state kept in
 * m_outer and m_outerRaw. Where the text runs out, finish() hands over what was cut off and sets
 * m_resume, from which another Tokenizer can go on. Indexes into the text are local, while
 * positions in tokens, attributes and m_resume have m_base added.
 */
#include "html/Tokenizer.h"

#include <QString>
#include <algorithm>
#include <array>

namespace quorta::html {
namespace {

// Indexed by RawElement, and rawElementOf casts the index back, so the order must be that of the
// enum. The empty first entry belongs to None.
constexpr QStringView kRawNames[] = {u"", u"title", u"textarea", u"iframe", u"noembed",
                                     u"noframes", u"script", u"style", u"xmp", u"plaintext"};

// What ends a tag's name, an attribute's name or an unquoted value, looked up once per character.
enum CharClass : unsigned char { Blank = 1, Slash = 2, Greater = 4, Equals = 8 };
// The classes are single bits, so one lookup can test for several of them at once.
constexpr auto kClasses = [] {
    std::array<unsigned char, 128> c{};
    for (const char b : {' ', '\t', '\n', '\r', '\f'})
        c[size_t(b)] = Blank;
    c['/'] = Slash;
    c['>'] = Greater;
    c['='] = Equals;
    return c;
}();

inline bool endsOn(char16_t c, unsigned classes)
{
    // The range test comes first because it guards the index: the table has 128 entries, and no
    // character beyond them ends a name or a value.
    return c < 128 && (kClasses[c] & classes);
}

// In these states no markup is half read: the constructor takes them as the state to return to,
// and finish() has no token left to give.
bool isBetweenTokens(State s)
{
    return s == State::Data || s == State::RcData || s == State::RawText || s == State::ScriptData
           || s == State::ScriptDataEscaped || s == State::ScriptDataDoubleEscaped
           || s == State::PlainText;
}

// Whether text at `at` begins with word in any letter case; `partial`: the text ends inside it.
bool startsWith(QStringView text, qsizetype at, QLatin1StringView word, bool *partial)
{
    // For "doctype", the text "do" at the end sets *partial and gives false. A mismatch returns
    // without touching *partial, so the caller has to set it to false first.
    const qsizetype have = std::min<qsizetype>(text.size() - at, word.size());
    for (qsizetype k = 0; k < have; ++k) {
        char16_t c = text[at + k].unicode();
        if (c >= 'A' && c <= 'Z')
            c += 32;
        if (c != char16_t(word[k].unicode()))
            return false;
    }
    *partial = have < word.size();
    return !*partial;
}

// Whether text at `at` holds word (lower case) in any letter case followed by a blank, '/' or
// '>' (or the end, if atEnd says so); Cut when the text ends before that is decided.
enum class Match { No, Yes, Cut };
Match nameFollows(QStringView text, qsizetype at, QStringView word, bool atEnd = false)
{
    // For the word "script", "scr" at the end of the text is Cut, "scrap" and "scripts" are No,
    // and "script>" is Yes. atEnd matters only when the whole word is there and nothing follows
    // it.
    const qsizetype n = text.size();
    for (qsizetype k = 0; k < word.size(); ++k) {
        if (at + k >= n)
            return Match::Cut;
        char16_t c = text[at + k].unicode();
        if (c >= 'A' && c <= 'Z')
            c += 32;
        if (c != word[k].unicode())
            return Match::No;
    }
    const qsizetype after = at + word.size();
    if (after >= n)
        return atEnd ? Match::Yes : Match::Cut;
    const char16_t c = text[after].unicode();
    return Tokenizer::isSpace(c) || c == '/' || c == '>' ? Match::Yes : Match::No;
}

// The '<' of "</name" followed by a blank, '/' or '>' (or the end) from `from`, or -1; *cut is
// where the end cut such a "</na" in two.
qsizetype rawTextEnd(QStringView t, qsizetype from, QStringView name, qsizetype *cut)
{
    const qsizetype n = t.size();
    for (qsizetype j = from;;) {
        const qsizetype lt = t.indexOf(u"</", j);
        if (lt < 0)
            return -1;
        // The name may run past the end of the text, so only the part that is there is compared. A
        // bare "</" at the end compares nothing and counts as cut.
        const qsizetype after = lt + 2 + name.size();
        const qsizetype have = std::min(after, n) - lt - 2;
        if (t.sliced(lt + 2, have).compare(name.first(have), Qt::CaseInsensitive) == 0) {
            if (after > n) {
                *cut = lt; // a restart must read "</scr" again
                return -1;
            }
            // A full name at the very end is taken as the end tag already; next() then leaves it
            // unfinished in TagName.
            if (after == n || Tokenizer::isSpace(t[after].unicode()) || t[after] == u'/' || t[after] == u'>')
                return lt;
        }
        j = lt + 2;
    }
}

} // namespace

QStringView rawElementName(RawElement raw)
{
    return kRawNames[int(raw)];
}

State rawElementState(RawElement raw)
{
    // The default takes the elements whose text is plain up to their end tag: iframe, noembed,
    // noframes, style and xmp.
    switch (raw) {
    case RawElement::None:
        return State::Data;
    case RawElement::Title:
    case RawElement::Textarea:
        return State::RcData;
    case RawElement::Script:
        return State::ScriptData;
    case RawElement::Plaintext:
        return State::PlainText;
    default:
        return State::RawText;
    }
}

RawElement rawElementOf(QStringView name)
{
    // Most tags are none of them: their first letter or length tells at once.
    const qsizetype n = name.size();
    // The shortest name of the table is "xmp", the longest "plaintext".
    if (n < 3 || n > 9)
        return RawElement::None;
    // Setting this bit makes a capital small. Nothing but the two cases of a letter gives that
    // small letter, so no other character can pass for one.
    const char16_t first = name[0].unicode() | 0x20;
    if (first != 't' && first != 'i' && first != 'n' && first != 's' && first != 'x' && first != 'p')
        return RawElement::None;
    // Starts at 1 to pass over the empty name of None.
    for (int k = 1; k < int(std::size(kRawNames)); ++k) {
        const QStringView raw = kRawNames[k];
        if (raw.size() != n || raw[0].unicode() != first)
            continue;
        qsizetype i = 1;
        while (i < n && (name[i].unicode() | 0x20) == raw[i].unicode())
            ++i;
        if (i == n)
            return RawElement(k);
    }
    return RawElement::None;
}

Tokenizer::Tokenizer(QStringView text, int base, Resume from)
    : m_text(text), m_base(base), m_i(from.pos - base), m_state(from.state), m_raw(from.raw), m_endTag(from.endTag)
{
    // from.pos counts in the whole source: with base 100 and pos 120 the reading starts at index
    // 20. A position outside the text is moved to its nearest end.
    m_i = std::clamp<qsizetype>(m_i, 0, text.size());
    m_tokenStart = m_nameStart = m_nameEnd = m_dashAt = m_i;
    // Markup met later goes back to this state, or is read again from it if the end cuts its name.
    if (isBetweenTokens(m_state)) {
        m_outer = m_state;
        m_outerRaw = m_raw;
    }
    // A reading that starts inside a tag's attribute takes it up there.
    switch (m_state) {
    // The code of these states writes to m_attributes.back(), so there has to be an attribute,
    // even though its name, or the start of it, was read earlier.
    case State::AttributeName:
    case State::AfterAttributeName:
    case State::BeforeAttributeValue:
        beginAttribute(m_i);
        break;
    case State::AttributeValueDoubleQuoted:
    case State::AttributeValueSingleQuoted:
    case State::AttributeValueUnquoted:
        beginAttribute(m_i);
        // The state that normally notes the start and the quote of a value lies behind already, so
        // both are set from the position and the state.
        m_attributes.back().valueStart = base + int(m_i);
        m_attributes.back().quote = m_state == State::AttributeValueDoubleQuoted   ? u'"'
                                    : m_state == State::AttributeValueSingleQuoted ? u'\''
                                                                                   : 0;
        break;
    case State::CommentEndDash:
    case State::CommentEnd:
    case State::CommentEndBang:
        // Steps back over what has been read of the closing "-", "--" or "--!": in CommentEnd at
        // index 10 the dashes began at 8. If they lie before this text, 0 has to do.
        m_dashAt = std::max<qsizetype>(0, m_i - (m_state == State::CommentEndDash ? 1 : m_state == State::CommentEnd ? 2 : 3));
        break;
    default:
        break;
    }
}

void Tokenizer::beginTag(qsizetype lt, bool endTag)
{
    // m_i must stand on the first letter of the name when this is called. The attributes of the
    // tag before stay in place until here.
    m_tokenStart = lt;
    m_endTag = endTag;
    m_raw = RawElement::None;
    m_nameStart = m_nameEnd = m_i;
    m_attributes.clear();
}

inline void Tokenizer::beginAttribute(qsizetype at)
{
    // The name is empty at first; AttributeName moves its end on.
    Attribute a;
    a.nameStart = a.nameEnd = m_base + int(at);
    m_attributes.push_back(a);
}

inline void Tokenizer::toOuter()
{
    m_state = m_outer;
    m_raw = m_outerRaw;
}

inline bool Tokenizer::emitTag(Token &token, bool selfClosing)
{
    // Callers have already moved m_i past the '>', so it is the end of the token.
    token.kind = m_endTag ? TokenKind::EndTag : TokenKind::StartTag;
    token.start = m_base + int(m_tokenStart);
    token.end = m_base + int(m_i);
    token.nameStart = m_base + int(m_nameStart);
    token.nameEnd = m_base + int(m_nameEnd);
    token.selfClosing = selfClosing;
    token.complete = true;
    token.raw = m_endTag ? RawElement::None : m_raw;
    // The tree building's switch: a start tag of a raw text element, self-closing or not, opens
    // its text; any end tag ends it.
    m_outerRaw = token.raw;
    // After <title> the reading goes on in RcData with Title, after </title> in Data with None.
    m_outer = rawElementState(token.raw);
    toOuter();
    return true;
}

bool Tokenizer::emitComment(Token &token, qsizetype dataEnd, qsizetype after)
{
    // The kind comes from m_state, so it has to be settled before toOuter() changes that.
    token.kind = m_state == State::Doctype ? TokenKind::Doctype : TokenKind::Comment;
    token.start = m_base + int(m_tokenStart);
    m_i = after;
    token.end = m_base + int(m_i);
    token.nameStart = m_base + int(m_nameStart);
    // After a restart within the closing dashes, m_dashAt can lie before m_nameStart; the content
    // is then empty rather than of negative length.
    token.nameEnd = m_base + int(std::max(dataEnd, m_nameStart));
    token.selfClosing = false;
    token.complete = true;
    token.raw = RawElement::None;
    // Set outright instead of relying on what is there, since a reading that started inside a
    // comment had no text state to note.
    m_outer = State::Data;
    m_outerRaw = RawElement::None;
    toOuter();
    return true;
}

bool Tokenizer::finish(Token &token)
{
    // From here on next() gives false. The result tells whether there is a last, incomplete token
    // to hand out.
    m_ended = true;
    const int end = m_base + int(m_text.size());
    token = Token();
    token.start = m_base + int(m_tokenStart);
    token.end = end;
    token.complete = false;
    if (isBetweenTokens(m_state)) {
        // Raw text that ends in "</scr" has gone out with those characters, but the restart goes
        // back to m_cut to read them again, as they may become the end tag.
        m_resume = {m_cut >= 0 ? m_base + int(m_cut) : end, m_state, m_raw, false};
        return false;
    }
    switch (m_state) {
    case State::TagOpen:
    case State::EndTagOpen:
    case State::MarkupDeclarationOpen:
        // What follows "<", "</" or "<!" decides what it is, so the restart begins again at the
        // '<', in the state that held before it.
        m_resume = {m_base + int(m_tokenStart), m_outer, m_outerRaw, false};
        token.kind = m_state == State::MarkupDeclarationOpen ? TokenKind::Comment : TokenKind::Text;
        token.nameStart = token.nameEnd = token.start;
        if (token.kind == TokenKind::Comment) {
            token.nameStart = m_base + int(m_nameStart);
            token.nameEnd = end;
        }
        return true;
    case State::TagName:
        // A name is read again from its '<' because rawElementOf needs all of it: "<scr" may go on
        // as "<script>".
        m_resume = {m_base + int(m_tokenStart), m_outer, m_outerRaw, false};
        m_nameEnd = m_text.size();
        break;
    case State::Comment:
    case State::CommentStart:
    case State::CommentStartDash:
    case State::CommentEndDash:
    case State::CommentEnd:
    case State::CommentEndBang:
    case State::Doctype:
    case State::BogusComment:
        // A comment is not read twice: the restart goes on at the end in the same state, which
        // also tells how many closing dashes have been seen.
        m_resume = {end, m_state, RawElement::None, false};
        token.kind = m_state == State::Doctype ? TokenKind::Doctype : TokenKind::Comment;
        token.nameStart = m_base + int(m_nameStart);
        token.nameEnd = end;
        // The dashes that might have ended it are not its content.
        if (m_state == State::CommentStartDash)
            token.nameEnd = token.nameStart;
        else if (m_state == State::CommentEndDash || m_state == State::CommentEnd || m_state == State::CommentEndBang)
            token.nameEnd = m_base + int(std::max(m_dashAt, m_nameStart));
        return true;
    default:
        // The tag's name will not be read again, so the restart carries along what it told:
        // whether this is an end tag and which raw text the tag opens.
        m_resume = {end, m_state, m_endTag ? RawElement::None : m_raw, m_endTag};
        // The end may come right after what began the name or the value.
        if (m_state == State::AttributeName)
            m_attributes.back().nameEnd = end;
        else if (m_state == State::AttributeValueDoubleQuoted || m_state == State::AttributeValueSingleQuoted
                 || m_state == State::AttributeValueUnquoted)
            m_attributes.back().valueEnd = end;
        break;
    }
    // A tag the end cut off.
    token.kind = m_endTag ? TokenKind::EndTag : TokenKind::StartTag;
    token.nameStart = m_base + int(m_nameStart);
    token.nameEnd = m_base + int(m_nameEnd);
    token.raw = m_endTag ? RawElement::None : m_raw;
    return true;
}

// Gives the '<' of the "</script" that ends the element, or -1 if there is none. m_state moves
// along with the scan, so it fits the place where the scan stops: the end tag, the end of the text
// or m_cut. The caller sets m_cut to -1 beforehand.
qsizetype Tokenizer::scanScript()
{
    // The standard's script data states, their "<!--" escapes too: in an escaped stretch
    // "<script" begins a double-escaped one, in which "</script" only ends the double escape.
    const char16_t *s = m_text.utf16();
    const qsizetype n = m_text.size();
    qsizetype i = m_i;
    while (i < n) {
        const char16_t c = s[i];
        // A run of dashes is taken as a whole: two or more before a '>' end the escape, so "--->"
        // does as well as "-->". In plain script data dashes mean nothing.
        if (c == '-' && m_state != State::ScriptData) {
            qsizetype j = i;
            while (j < n && s[j] == '-')
                ++j;
            if (j >= n) {
                m_cut = i; // "-" or "--" waiting for its '>'
                return -1;
            }
            if (j - i >= 2 && s[j] == '>') {
                m_state = State::ScriptData;
                i = j + 1;
            } else {
                i = j;
            }
            continue;
        }
        if (c != '<') {
            ++i;
            continue;
        }
        if (i + 1 >= n) {
            m_cut = i;
            return -1;
        }
        if (s[i + 1] == '/') {
            // "</script" at the end is the end tag being typed, as in RAWTEXT.
            const Match m = nameFollows(m_text, i + 2, u"script", m_state != State::ScriptDataDoubleEscaped);
            // In a double-escaped stretch a "</script" at the very end is cut too, because the
            // next character may still make it another word.
            if (m == Match::Cut) {
                m_cut = i;
                return -1;
            }
            if (m == Match::Yes) {
                // In "<!--<script></script></script>" the first end tag only leads back to the
                // escaped state, and the second one ends the element.
                if (m_state != State::ScriptDataDoubleEscaped)
                    return i;
                m_state = State::ScriptDataEscaped;
                i += 8;
                continue;
            }
        } else if (m_state == State::ScriptData && s[i + 1] == '!') {
            // "<!" or "<!-" at the end may still become "<!--", so it is left for the restart;
            // "<!x" is plain script.
            if (i + 3 >= n) {
                if (i + 2 >= n || s[i + 2] == '-') {
                    m_cut = i;
                    return -1;
                }
            } else if (s[i + 2] == '-' && s[i + 3] == '-') {
                m_state = State::ScriptDataEscaped;
                i += 2; // at its "--": "<!-->" ends the escape at once
                continue;
            }
        } else if (m_state == State::ScriptDataEscaped) {
            // Tested only in the escaped state: in plain script data a "<script" changes nothing.
            const Match m = nameFollows(m_text, i + 1, u"script");
            if (m == Match::Cut) {
                m_cut = i;
                return -1;
            }
            if (m == Match::Yes) {
                m_state = State::ScriptDataDoubleEscaped;
                i += 7;
                continue;
            }
        }
        ++i;
    }
    return -1;
}

bool Tokenizer::next(Token &token)
{
    if (m_ended)
        return false;
    const QStringView t = m_text;
    const char16_t *s = t.utf16();
    const qsizetype n = t.size();
    for (;;) {
        // All states come through here, so each can read s[m_i] without a test of its own, and a
        // state that runs out of text just breaks out of the switch.
        if (m_i >= n)
            return finish(token);
        switch (m_state) {
        case State::Data: {
            qsizetype j = m_i;
            for (;;) {
                // Text between tags is mostly short: a plain look first, the library's after.
                const qsizetype near = std::min(n, j + 32);
                while (j < near && s[j] != '<')
                    ++j;
                // Nothing within the first 32 characters: indexOf searches the rest, and -1 makes
                // all of it text.
                if (j == near)
                    j = j < n ? t.indexOf(u'<', j) : -1;
                if (j < 0) {
                    j = n;
                    break;
                }
                // A '<' at the very end is not decided yet. It is kept out of the text before it
                // and goes to TagOpen, where finish() handles it.
                if (j + 1 >= n)
                    break;
                const char16_t c = s[j + 1];
                if (isAsciiLetter(c) || c == '/' || c == '!' || c == '?')
                    break;
                ++j; // a '<' that starts nothing is text
            }
            // The text goes out first and m_i stays on the '<'; the next call finds no text before
            // it and opens the markup.
            if (j > m_i) {
                token = Token();
                token.start = m_base + int(m_i);
                token.end = m_base + int(j);
                token.nameStart = token.nameEnd = token.start;
                m_i = j;
                return true;
            }
            m_tokenStart = m_i++;
            m_state = State::TagOpen;
            break;
        }
        case State::TagOpen: {
            const char16_t c = s[m_i];
            if (c == '!') {
                ++m_i;
                m_nameStart = m_i;
                m_state = State::MarkupDeclarationOpen;
            } else if (c == '/') {
                ++m_i;
                m_state = State::EndTagOpen;
            } else if (isAsciiLetter(c)) {
                beginTag(m_tokenStart, false);
                m_state = State::TagName;
            } else if (c == '?') {
                // The '?' is kept as part of the comment's content.
                m_nameStart = m_i;
                m_state = State::BogusComment;
            } else {
                toOuter();
                token = Token();
                token.start = m_base + int(m_tokenStart);
                token.end = m_base + int(m_i);
                token.nameStart = token.nameEnd = token.start;
                return true;
            }
            break;
        }
        case State::EndTagOpen: {
            const char16_t c = s[m_i];
            if (isAsciiLetter(c)) {
                beginTag(m_tokenStart, true);
                m_state = State::TagName;
            } else if (c == '>') {
                ++m_i; // "</>" is nothing
                toOuter();
            } else {
                // "</3>" becomes a comment with the content "3".
                m_nameStart = m_i;
                m_state = State::BogusComment;
            }
            break;
        }
        case State::TagName: {
            qsizetype j = m_i;
            while (j < n && !endsOn(s[j], Blank | Slash | Greater))
                ++j;
            m_nameEnd = m_i = j;
            if (j >= n)
                break;
            // Looked up before any attribute is read, so that a tag cut off among its attributes
            // has its raw element too.
            if (!m_endTag)
                m_raw = rawElementOf(t.sliced(m_nameStart, m_nameEnd - m_nameStart));
            const char16_t c = s[m_i++];
            if (c == '>')
                return emitTag(token, false);
            m_state = c == '/' ? State::SelfClosingStartTag : State::BeforeAttributeName;
            break;
        }
        case State::BeforeAttributeName: {
            while (m_i < n && isSpace(s[m_i]))
                ++m_i;
            if (m_i >= n)
                break;
            const char16_t c = s[m_i];
            if (c == '>') {
                ++m_i;
                return emitTag(token, false);
            }
            if (c == '/') {
                ++m_i;
                m_state = State::SelfClosingStartTag;
                break;
            }
            // "<a =b>" therefore has an attribute named "=b".
            beginAttribute(m_i++); // '=' here begins a name
            m_state = State::AttributeName;
            break;
        }
        case State::AttributeName: {
            while (m_i < n && !endsOn(s[m_i], Blank | Slash | Greater | Equals))
                ++m_i;
            const char16_t c = m_i < n ? s[m_i] : 0;
            m_attributes.back().nameEnd = m_base + int(m_i);
            if (m_i >= n)
                break;
            if (c == '=') {
                ++m_i;
                m_state = State::BeforeAttributeValue;
            } else {
                // The character that ended the name is not passed over; the next state decides on
                // it.
                m_state = State::AfterAttributeName;
            }
            break;
        }
        case State::AfterAttributeName: {
            while (m_i < n && isSpace(s[m_i]))
                ++m_i;
            if (m_i >= n)
                break;
            const char16_t c = s[m_i];
            if (c == '>') {
                ++m_i;
                return emitTag(token, false);
            }
            ++m_i;
            if (c == '/') {
                m_state = State::SelfClosingStartTag;
            } else if (c == '=') {
                m_state = State::BeforeAttributeValue;
            } else {
                // m_i has moved on by one already, so the name starts just before it.
                beginAttribute(m_i - 1);
                m_state = State::AttributeName;
            }
            break;
        }
        case State::BeforeAttributeValue: {
            while (m_i < n && isSpace(s[m_i]))
                ++m_i;
            if (m_i >= n)
                break;
            Attribute &a = m_attributes.back();
            const char16_t c = s[m_i];
            if (c == '"' || c == '\'') {
                a.quote = c;
                a.valueStart = m_base + int(++m_i);
                m_state = c == '"' ? State::AttributeValueDoubleQuoted : State::AttributeValueSingleQuoted;
            } else if (c == '>') {
                a.valueStart = a.valueEnd = m_base + int(m_i++);
                return emitTag(token, false);
            } else {
                a.valueStart = m_base + int(m_i);
                // The first character is left for the next state. A '/' is an ordinary one there,
                // so href=/x has the value "/x".
                m_state = State::AttributeValueUnquoted;
            }
            break;
        }
        case State::AttributeValueDoubleQuoted:
        case State::AttributeValueSingleQuoted: {
            // Only the quote that opened the value closes it; a '>' or the other quote is content.
            // Without a closing quote the value runs to the end and finish() takes over.
            const qsizetype close = t.indexOf(m_state == State::AttributeValueDoubleQuoted ? u'"' : u'\'', m_i);
            m_i = close < 0 ? n : close;
            m_attributes.back().valueEnd = m_base + int(m_i);
            if (close >= 0) {
                ++m_i;
                m_state = State::AfterAttributeValueQuoted;
            }
            break;
        }
        case State::AttributeValueUnquoted: {
            while (m_i < n && !endsOn(s[m_i], Blank | Greater))
                ++m_i;
            m_attributes.back().valueEnd = m_base + int(m_i);
            if (m_i >= n)
                break;
            if (s[m_i++] == '>')
                return emitTag(token, false);
            m_state = State::BeforeAttributeName;
            break;
        }
        case State::AfterAttributeValueQuoted: {
            const char16_t c = s[m_i];
            if (c == '>') {
                ++m_i;
                return emitTag(token, false);
            }
            // In a="x"b="y" no blank follows the quote: m_i stays on the b, which begins the next
            // attribute.
            if (isSpace(c) || c == '/')
                ++m_i;
            m_state = c == '/' ? State::SelfClosingStartTag : State::BeforeAttributeName;
            break;
        }
        // Only a '/' right before the '>' makes a tag self-closing. Any other, as in "<br/ >",
        // merely separates, and the character after it is read again as the start of an attribute.
        case State::SelfClosingStartTag: {
            if (s[m_i] == '>') {
                ++m_i;
                return emitTag(token, true);
            }
            m_state = State::BeforeAttributeName;
            break;
        }
        case State::MarkupDeclarationOpen: {
            bool dashesCut = false, doctypeCut = false;
            if (startsWith(t, m_i, QLatin1StringView("--"), &dashesCut)) {
                m_i += 2;
                m_nameStart = m_i;
                m_state = State::CommentStart;
            } else if (startsWith(t, m_i, QLatin1StringView("doctype"), &doctypeCut)) {
                m_i += 7;
                m_nameStart = m_i;
                m_state = State::Doctype;
            } else if (dashesCut || doctypeCut) {
                // "<!-" or "<!doc" at the end: going to the end lets finish() give an incomplete
                // comment and restart at the '<'.
                m_i = n; // the end cut what it is
            } else {
                // "<![CDATA[" too: outside svg and math it is a bogus comment.
                m_state = State::BogusComment;
            }
            break;
        }
        case State::CommentStart:
        case State::CommentStartDash: {
            const char16_t c = s[m_i];
            if (c == '>')
                return emitComment(token, m_nameStart, m_i + 1); // "<!-->", "<!--->"
            if (c == '-') {
                // Marks the first of the two dashes, which in CommentStartDash is the one before
                // m_i. "<!---->" thus has empty content.
                m_dashAt = m_i - (m_state == State::CommentStartDash ? 1 : 0);
                ++m_i;
                m_state = m_state == State::CommentStart ? State::CommentStartDash : State::CommentEnd;
            } else {
                // A single dash read before stays content: "<!---a-->" holds "-a".
                m_state = State::Comment;
            }
            break;
        }
        case State::Comment: {
            const qsizetype dash = t.indexOf(u'-', m_i);
            if (dash < 0) {
                m_i = n;
                break;
            }
            // The content ends here if this dash turns out to begin "-->"; otherwise a later dash
            // overwrites the place.
            m_dashAt = dash;
            m_i = dash + 1;
            m_state = State::CommentEndDash;
            break;
        }
        case State::CommentEndDash:
            if (s[m_i] == '-') {
                ++m_i;
                m_state = State::CommentEnd;
            } else {
                m_state = State::Comment;
            }
            break;
        case State::CommentEnd: {
            const char16_t c = s[m_i];
            if (c == '>')
                return emitComment(token, m_dashAt, m_i + 1);
            if (c == '!') {
                ++m_i;
                m_state = State::CommentEndBang;
            } else if (c == '-') {
                // In "<!--a--->" the dashes stand at 5, 6 and 7: m_dashAt goes from 5 to 6, and
                // the content is "a-".
                ++m_dashAt; // "--->": one more dash of the content
                ++m_i;
            } else {
                m_state = State::Comment;
            }
            break;
        }
        case State::CommentEndBang: {
            const char16_t c = s[m_i];
            if (c == '>')
                return emitComment(token, m_dashAt, m_i + 1); // "--!>"
            if (c == '-') {
                // The "--!" was content after all, and this dash may begin the real end.
                m_dashAt = m_i++;
                m_state = State::CommentEndDash;
            } else {
                m_state = State::Comment;
            }
            break;
        }
        case State::Doctype:
        case State::BogusComment: {
            // The first '>' ends it, even one inside the quotes of a doctype.
            const qsizetype gt = t.indexOf(u'>', m_i);
            if (gt < 0) {
                m_i = n;
                break;
            }
            return emitComment(token, gt, gt + 1);
        }
        case State::RcData:
        case State::RawText:
        case State::ScriptData:
        case State::ScriptDataEscaped:
        case State::ScriptDataDoubleEscaped: {
            // Only the element's own end tag ends it.
            const QStringView name = rawElementName(m_raw);
            m_cut = -1;
            // The scan covers all the text up to the end tag. Once that text has gone out, the
            // next call scans again from the end tag and finds it at once.
            const qsizetype endTag = m_raw == RawElement::Script ? scanScript() : rawTextEnd(t, m_i, name, &m_cut);
            // A '<' as the last character may begin the end tag, but the search for "</" can't see
            // it.
            if (endTag < 0 && m_cut < 0 && s[n - 1] == '<')
                m_cut = n - 1;
            const qsizetype textEnd = endTag < 0 ? n : endTag;
            if (textEnd > m_i) {
                token = Token();
                token.start = m_base + int(m_i);
                token.end = m_base + int(textEnd);
                token.nameStart = token.nameEnd = token.start;
                token.raw = m_raw;
                m_i = textEnd;
                return true;
            }
            // Here the end tag stands right at m_i, since without one the rest has gone out as
            // text above. The raw state is kept for finish(), which restarts in it when the tag's
            // name is cut off by the end.
            m_outer = m_state;
            m_outerRaw = m_raw;
            m_tokenStart = endTag;
            // Set twice: beginTag takes the start of the name from m_i, and the name, already
            // matched, is then passed over so that TagName stops at once on what follows it.
            m_i = endTag + 2;
            beginTag(endTag, true);
            m_i = endTag + 2 + name.size();
            m_nameEnd = m_i;
            m_state = State::TagName;
            break;
        }
        // Nothing ends this state, so the whole rest is one text, and a restart goes on in it.
        case State::PlainText:
            token = Token();
            token.raw = RawElement::Plaintext;
            token.start = m_base + int(m_i);
            token.end = m_base + int(n);
            token.nameStart = token.nameEnd = token.start;
            m_i = n;
            return true;
        }
    }
}

} // namespace quorta::html
