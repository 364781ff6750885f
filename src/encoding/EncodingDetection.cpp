/*
 * Picks the encoding a page is read in from three signs. prescan() walks the first bytes much as a
 * browser does, past comments and other tags, to the first meta tag that declares a charset.
 * Utf8Check takes the text piece by piece, in order, and valid() is asked after the last piece
 * because it also judges how the text ends. decide() weighs both together with a byte order mark,
 * and a claim of UTF-8 counts only when the bytes bear it out.
 */
#include "encoding/EncodingDetection.h"

#include <QByteArray>
#include <QList>

#include <array>

namespace quorta::encoding {
namespace {

bool isSpace(char c)
{
    return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The word has to be given in lower case, as only the page's bytes are folded. A word reaching
// past the end does not match, so callers need no length check.
bool startsWithNoCase(QByteArrayView bytes, qsizetype at, QByteArrayView word)
{
    if (bytes.size() - at < word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i)
        if (lower(bytes[at + i]) != word[i])
            return false;
    return true;
}

// The labels browsers accept for UTF-8, and the UTF-16 ones that a prescan also turns into UTF-8
// (a page whose markup is readable as ASCII cannot be UTF-16).
constexpr std::array kUtf8Labels = {
    QByteArrayView("unicode-1-1-utf-8"), QByteArrayView("unicode11utf8"), QByteArrayView("unicode20utf8"),
    QByteArrayView("utf-8"),             QByteArrayView("utf8"),          QByteArrayView("x-unicode20utf8"),
    QByteArrayView("csunicode"),         QByteArrayView("iso-10646-ucs-2"), QByteArrayView("ucs-2"),
    QByteArrayView("unicode"),           QByteArrayView("unicodefeff"),   QByteArrayView("utf-16"),
    QByteArrayView("utf-16le"),          QByteArrayView("unicodefffe"),   QByteArrayView("utf-16be"),
};

Declared fromLabel(QByteArrayView label)
{
    while (!label.isEmpty() && isSpace(label.front()))
        label = label.sliced(1);
    while (!label.isEmpty() && isSpace(label.back()))
        label.chop(1);
    if (label.isEmpty())
        return Declared::None;
    QByteArray name(label.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < label.size(); ++i)
        name[i] = lower(label[i]);
    for (const QByteArrayView utf8 : kUtf8Labels)
        if (name == utf8)
            return Declared::Utf8;
    // Any other name: the browser reads the page with a single-byte or unknown code page, and
    // so do we, byte for byte.
    return Declared::Other;
}

// The charset inside a content attribute such as "text/html; charset=utf-8".
Declared fromContent(QByteArrayView s)
{
    qsizetype i = 0;
    // Each round starts behind the last "charset" found, so the loop comes to an end. In "charset;
    // charset=utf-8" the first one is followed by ";", and the second round finds the one at 9.
    for (;;) {
        const qsizetype found = [&] {
            for (qsizetype j = i; j + 7 <= s.size(); ++j)
                if (startsWithNoCase(s, j, "charset"))
                    return j;
            return qsizetype(-1);
        }();
        if (found < 0)
            return Declared::None;
        i = found + 7;
        while (i < s.size() && isSpace(s[i]))
            ++i;
        if (i >= s.size())
            return Declared::None;
        if (s[i] == '=')
            break;
        // "charset" not followed by "=": look further on.
    }
    ++i;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    if (i >= s.size())
        return Declared::None;
    if (s[i] == '"' || s[i] == '\'') {
        const char quote = s[i];
        const qsizetype end = s.indexOf(quote, i + 1);
        if (end < 0)
            return Declared::None;
        return fromLabel(s.sliced(i + 1, end - i - 1));
    }
    // Without quotes the name ends at a space or ";", so "charset=utf-8; x" gives "utf-8".
    qsizetype end = i;
    while (end < s.size() && !isSpace(s[end]) && s[end] != ';')
        ++end;
    return fromLabel(s.sliced(i, end - i));
}

struct Attribute
{
    QByteArray name;
    QByteArray value;
};

// Reads one attribute from position at; false when the tag ends (or the bytes do).
bool nextAttribute(QByteArrayView b, qsizetype &at, Attribute &attr)
{
    attr = {};
    while (at < b.size() && (isSpace(b[at]) || b[at] == '/'))
        ++at;
    if (at >= b.size() || b[at] == '>')
        return false;
    // A name or value cut off by the end of the bytes gives false, so no half-read attribute is
    // used; prescan() looks at a limited length and may stop inside one.
    for (;;) {
        if (at >= b.size())
            return false;
        const char c = b[at];
        if (c == '=' && !attr.name.isEmpty()) {
            ++at;
            break;
        }
        if (isSpace(c)) {
            while (at < b.size() && isSpace(b[at]))
                ++at;
            if (at >= b.size())
                return false;
            // No "=" after the spaces: the attribute has an empty value, and at already stands
            // where the next call has to start.
            if (b[at] != '=')
                return true;
            ++at;
            break;
        }
        if (c == '/' || c == '>')
            return true;
        attr.name += lower(c);
        ++at;
    }
    while (at < b.size() && isSpace(b[at]))
        ++at;
    if (at >= b.size())
        return false;
    if (b[at] == '"' || b[at] == '\'') {
        const char quote = b[at++];
        for (;;) {
            if (at >= b.size())
                return false;
            if (b[at] == quote) {
                ++at;
                return true;
            }
            attr.value += lower(b[at++]);
        }
    }
    if (b[at] == '>')
        return true;
    for (;;) {
        if (at >= b.size())
            return false;
        const char c = b[at];
        if (isSpace(c) || c == '>')
            return true;
        attr.value += lower(c);
        ++at;
    }
}

// The attributes of a <meta> tag starting at position at; None when it declares nothing.
Declared metaDeclaration(QByteArrayView b, qsizetype &at)
{
    QList<QByteArray> seen;
    bool gotPragma = false;
    // A charset from content counts only if the same tag also has http-equiv with "content-type";
    // a charset attribute stands alone. As the attributes may come in either order, both facts are
    // noted here and weighed after the loop.
    enum { Unset, Yes, No } needPragma = Unset;
    Declared charset = Declared::None;
    Attribute attr;
    while (nextAttribute(b, at, attr)) {
        // Of several attributes with the same name, the first counts.
        if (seen.contains(attr.name))
            continue;
        seen.append(attr.name);
        if (attr.name == "http-equiv") {
            gotPragma = gotPragma || attr.value == "content-type";
        } else if (attr.name == "content") {
            if (charset == Declared::None) {
                const Declared found = fromContent(attr.value);
                if (found != Declared::None) {
                    charset = found;
                    needPragma = Yes;
                }
            }
        } else if (attr.name == "charset") {
            // Replaces a charset already taken from content, while content gives way to one
            // already set.
            charset = fromLabel(attr.value);
            needPragma = No;
        }
    }
    if (needPragma == Unset || (needPragma == Yes && !gotPragma))
        return Declared::None;
    return charset;
}

} // namespace

Declared prescan(QByteArrayView bytes)
{
    const QByteArrayView b = bytes.first(std::min(bytes.size(), kPrescanBytes));
    qsizetype at = 0;
    while (at < b.size()) {
        if (b.sliced(at).startsWith("<!--")) {
            // Ends at the first "-->", whose dashes may be those of the opening.
            qsizetype end = at + 2;
            while (end + 2 < b.size() && !(b[end] == '-' && b[end + 1] == '-' && b[end + 2] == '>'))
                ++end;
            if (end + 2 >= b.size())
                return Declared::None;
            at = end + 2; // the ">"; the step below passes it
        } else if (startsWithNoCase(b, at, "<meta") && at + 5 < b.size()
                   && (isSpace(b[at + 5]) || b[at + 5] == '/')) {
            // Only a space or a slash after the name leads here, so a tag named metadata is
            // skipped like any other.
            at += 5;
            const Declared found = metaDeclaration(b, at);
            if (found != Declared::None)
                return found;
        } else if (b[at] == '<' && at + 1 < b.size()
                   && (isLetter(b[at + 1]) || (b[at + 1] == '/' && at + 2 < b.size() && isLetter(b[at + 2])))) {
            while (at < b.size() && !isSpace(b[at]) && b[at] != '>')
                ++at;
            Attribute attr;
            // The attributes are read only to get past them: a ">" or a meta tag inside a quoted
            // value is then not taken for markup.
            while (nextAttribute(b, at, attr)) {
            }
        } else if (b[at] == '<' && at + 1 < b.size() && (b[at + 1] == '!' || b[at + 1] == '/' || b[at + 1] == '?')) {
            const qsizetype end = b.indexOf('>', at);
            if (end < 0)
                return Declared::None;
            at = end;
        }
        ++at;
    }
    return Declared::None;
}

// The decoder keeps a character split between two pieces for the next one.
Utf8Check::Utf8Check() : m_decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom) {}

void Utf8Check::add(QByteArrayView piece)
{
    if (m_decoder.hasError())
        return;
    // A byte yields at most one unit, and the four extra leave room for what the decoder still
    // holds from the piece before. The buffer only grows, so later pieces reuse it.
    const std::size_t room = std::size_t(piece.size()) + 4;
    if (m_scratch.size() < room)
        m_scratch.resize(room);
    const QChar *end = m_decoder.appendToBuffer(m_scratch.data(), piece);
    m_bytes += piece.size();
    // ASCII keeps both totals equal; any other character takes more bytes than units, as "é" does
    // with 2 against 1.
    m_units += end - m_scratch.data();
    // A UTF-8 character has at most four bytes, so the last four, gathered across pieces, reach
    // back to the lead of the last one.
    for (const char c : piece.last(std::min<qsizetype>(piece.size(), 4))) {
        if (m_tail.size() == 4)
            m_tail.remove(0, 1);
        m_tail.append(c);
    }
}

bool Utf8Check::valid() const
{
    if (m_decoder.hasError())
        return false;
    // The decoder waits for the rest of a character cut off at the end; that is an error too.
    for (qsizetype i = m_tail.size() - 1; i >= 0; --i) {
        const auto b = static_cast<unsigned char>(m_tail[i]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: its lead comes before
        // The lead tells how long its character is. A text ending in C3 alone needs 2 bytes and
        // has 1, so it is invalid; one ending in C3 A9 has both.
        const qsizetype length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return m_tail.size() - i >= length;
    }
    return m_tail.isEmpty();
}

Decision decide(bool bom, Declared declared, bool validUtf8, bool multiByte)
{
    // The byte order mark outranks a label: with one and valid bytes, even a page declared
    // otherwise is UTF-8. When the bytes refute the claim, the second member is true.
    if (bom || declared == Declared::Utf8) {
        if (validUtf8)
            return {bom ? PageEncoding::Utf8WithBom : PageEncoding::Utf8, false};
        return {PageEncoding::Windows1252, true};
    }
    if (declared == Declared::Other)
        return {PageEncoding::Windows1252, false};
    // Nothing was declared: pure ASCII stays Windows-1252, where its bytes are the same, and only
    // valid text with a multi-byte character counts as UTF-8.
    if (validUtf8 && multiByte)
        return {PageEncoding::Utf8, false};
    return {PageEncoding::Windows1252, false};
}

} // namespace quorta::encoding
