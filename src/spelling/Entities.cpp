/*
 * Translates between characters and HTML references in both directions, with one pair of name
 * tables serving decodeAt() and encode(). decodeAt() hands anything after "&#" to numeric() and
 * looks other names up. The length it returns includes the '&' and any semicolon, so a caller can
 * step straight past the reference.
 */
#include "spelling/Entities.h"

#include <array>

namespace quorta::entities {
namespace {

struct Named
{
    const char *name;
    char32_t code;
};

// ISO 8859-1's names from 160 on, in order.
constexpr std::array<const char *, 96> kLatin1{
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo", "not",
    "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot", "cedil", "sup1",
    "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml",
    "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH",
    "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute",
    "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};

// These codes do not follow one another, so each name carries its own.
constexpr std::array<Named, 25> kOthers{{
    {"amp", 38},       {"lt", 60},        {"gt", 62},        {"quot", 34},      {"apos", 39},
    {"OElig", 338},    {"oelig", 339},    {"Scaron", 352},   {"scaron", 353},   {"Yuml", 376},
    {"ndash", 8211},   {"mdash", 8212},   {"lsquo", 8216},   {"rsquo", 8217},   {"sbquo", 8218},
    {"ldquo", 8220},   {"rdquo", 8221},   {"bdquo", 8222},   {"hellip", 8230},  {"euro", 8364},
    {"ensp", 8194},    {"emsp", 8195},    {"thinsp", 8201},  {"zwnj", 8204},    {"zwj", 8205},
}};

// Bounds the scan for a name. The tables' longest names have six letters; one longer than this
// limit would never be found.
constexpr int kLongestName = 8;
// Eight digits cannot overflow 32 bits, even in hex, so the range checks in numeric() see the true
// value.
constexpr int kLongestNumber = 8;

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// Names are case-sensitive, since Auml and auml are different letters. 0 can mean unknown because
// no entry has that code.
char32_t lookUp(QStringView name)
{
    for (size_t i = 0; i < kLatin1.size(); ++i)
        if (name == QLatin1String(kLatin1[i]))
            return char32_t(160 + i);
    for (const Named &n : kOthers)
        if (name == QLatin1String(n.name))
            return n.code;
    return 0;
}

Decoded numeric(QStringView text, qsizetype at)
{
    // The caller has already seen "&#". For &#xFC; the digits give 15 * 16 + 12 = 252, and the
    // length is 6.
    qsizetype i = at + 2;
    const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
    if (hex)
        ++i;
    const qsizetype digitsFrom = i;
    char32_t value = 0;
    bool tooLarge = false;
    while (i < text.size() && i - digitsFrom < kLongestNumber) {
        const char16_t u = text[i].unicode();
        int digit = -1;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (hex && u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (hex && u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + char32_t(digit);
        tooLarge = tooLarge || value > 0x10FFFF;
        ++i;
    }
    // Without a digit, as in "&#;", the default result says that no reference starts here.
    if (i == digitsFrom)
        return {};
    if (i < text.size() && text[i] == u';')
        ++i;
    // Zero, surrogates and values past U+10FFFF are no characters. The length still covers the
    // whole reference, so it is replaced as a unit.
    if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        value = 0xFFFD;
    return {value, int(i - at)};
}

} // namespace

Decoded decodeAt(QStringView text, qsizetype at)
{
    // The bounds are tested first, which makes both text[at] and text[at + 1] valid to read.
    if (at < 0 || at + 1 >= text.size() || text[at] != u'&')
        return {};
    if (text[at + 1] == u'#')
        return numeric(text, at);
    qsizetype end = at + 1;
    while (end < text.size() && end - at - 1 < kLongestName && isAsciiAlnum(text[end]))
        ++end;
    const char32_t code = lookUp(text.sliced(at + 1, end - at - 1));
    if (!code)
        return {};
    // Old pages leave out the semicolon; browsers read the name all the same.
    const bool semicolon = end < text.size() && text[end] == u';';
    if (!semicolon && end < text.size() && isAsciiAlnum(text[end]))
        return {};
    return {code, int(end - at + (semicolon ? 1 : 0))};
}

QString encode(char32_t code)
{
    // The table's order makes the code an index: 252 - 160 = 92 is uuml.
    if (code >= 160 && code < 256)
        return QLatin1Char('&') + QLatin1String(kLatin1[code - 160]) + QLatin1Char(';');
    for (const Named &n : kOthers)
        if (n.code == code)
            return QLatin1Char('&') + QLatin1String(n.name) + QLatin1Char(';');
    return QStringLiteral("&#%1;").arg(uint(code));
}

} // namespace quorta::entities
