/*
 * Turns character references in markup into characters and finds the names to write characters
 * with. decodeReference sends "&#" to numeric, and looks other names up by binary search in the
 * table sorted by name, first whole with the ';', then as ever shorter legacy names. A result of
 * length 0 means that the '&' is plain text. legacyName goes the other way, through a map built
 * from the same table on its first call.
 */
#include "html/References.h"

#include <QHash>
#include <algorithm>

namespace quorta::html {
namespace {

// The longest name of the table, its ';' left out.
constexpr qsizetype kLongestName = 31;

bool isAsciiAlnum(char16_t u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// Compares an ASCII name held as UTF-16 with one of the table's.
int compare(QStringView name, const char *entry)
{
    // When one name begins the other, the shorter sorts first, as with strcmp: "am" comes before
    // "amp". The binary search relies on this being the table's order.
    qsizetype i = 0;
    for (; i < name.size() && entry[i]; ++i) {
        const int a = name[i].unicode(), b = static_cast<unsigned char>(entry[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (i < name.size())
        return 1;
    return entry[i] ? -1 : 0;
}

const NamedReference *lookUp(QStringView name)
{
    const std::vector<NamedReference> &table = namedReferences();
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const NamedReference &r, QStringView n) { return compare(n, r.name) > 0; });
    return it != table.end() && compare(name, it->name) == 0 ? &*it : nullptr;
}

// The one or two characters of a reference's UTF-8 text.
Reference characters(const char *utf8, int length)
{
    // The lead byte tells how many bytes follow and keeps only its own low bits: C3 A9 gives 3,
    // then 3 * 64 + 0x29 = 0xE9. Both loops stop at the closing zero.
    char32_t out[2] = {0, 0};
    int k = 0;
    for (const auto *p = reinterpret_cast<const unsigned char *>(utf8); *p && k < 2; ++k) {
        char32_t c = *p++;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        for (; more > 0 && *p; --more)
            c = (c << 6) | (*p++ & 0x3F);
        out[k] = c;
    }
    return {out[0], out[1], length};
}

// What browsers make of the numbers of the C1 controls: the Windows-1252 characters there.
constexpr char16_t kC1[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                              0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

Reference numeric(QStringView text, qsizetype at)
{
    qsizetype i = at + 2;
    const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
    if (hex)
        ++i;
    const qsizetype digitsFrom = i;
    char32_t value = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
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
        // Once past 0x10FFFF the value is frozen, so a long run of digits can't overflow it. The
        // digits are still read, so that the length covers them all.
        if (!tooLarge)
            value = value * (hex ? 16 : 10) + char32_t(digit);
        tooLarge = tooLarge || value > 0x10FFFF;
    }
    if (i == digitsFrom)
        return {};
    if (i < text.size() && text[i] == u';')
        ++i;
    // &#150; is 0x96, so it takes kC1[22], the dash U+2013.
    if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        value = 0xFFFD;
    else if (value >= 0x80 && value <= 0x9F)
        value = kC1[value - 0x80];
    return {value, 0, int(i - at)};
}

} // namespace

Reference decodeReference(QStringView text, qsizetype at, bool inAttribute)
{
    if (at < 0 || at + 1 >= text.size() || text[at] != u'&')
        return {};
    if (text[at + 1] == u'#')
        return numeric(text, at);
    qsizetype end = at + 1;
    while (end < text.size() && end - at - 1 < kLongestName && isAsciiAlnum(text[end].unicode()))
        ++end;
    const QStringView name = text.sliced(at + 1, end - at - 1);
    if (name.isEmpty())
        return {};
    if (end < text.size() && text[end] == u';') {
        if (const NamedReference *r = lookUp(name))
            return characters(r->text, int(end - at + 1));
    }
    // Without its ';': the longest legacy name the text begins with.
    for (qsizetype length = std::min<qsizetype>(name.size(), 6); length >= 2; --length) {
        // In "&notit;" the whole name is unknown, and so are "notit" and "noti" as legacy names;
        // "not" is one and gives length 4, leaving "it;" as text.
        const NamedReference *r = lookUp(name.first(length));
        if (!r || !r->legacy)
            continue;
        // Keeps "?a=1&copy=2" in a link whole. Trying shorter names would be no use, as a letter
        // or digit of this one would follow them.
        const qsizetype after = at + 1 + length;
        if (inAttribute && after < text.size() && (isAsciiAlnum(text[after].unicode()) || text[after] == u'='))
            return {};
        return characters(r->text, int(length + 1));
    }
    return {};
}

qsizetype referenceExtent(QStringView text, qsizetype at)
{
    // Letters and digits are taken alike, also after '#': "&#;" runs for 3, "&;" for 1.
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == u'#')
        ++i;
    while (i < text.size() && isAsciiAlnum(text[i].unicode()))
        ++i;
    if (i == at + 1)
        return 1;
    if (i < text.size() && text[i] == u';')
        ++i;
    return i - at;
}

const char *legacyName(char32_t code)
{
    static const QHash<char32_t, const char *> names = [] {
        QHash<char32_t, const char *> out;
        for (const NamedReference &r : namedReferences()) {
            if (!r.legacy)
                continue;
            const Reference c = characters(r.text, 0);
            if (c.second)
                continue;
            // AMP, COPY, ... beside amp, copy: the lower case one.
            const bool lower = std::any_of(r.name, r.name + qstrlen(r.name), [](char ch) { return ch >= 'a' && ch <= 'z'; });
            // A name with a lower case letter replaces what is there; one all in capitals only
            // fills a gap.
            if (lower || !out.contains(c.code))
                out.insert(c.code, r.name);
        }
        return out;
    }();
    return names.value(code, nullptr);
}

} // namespace quorta::html
