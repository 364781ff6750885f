#include "encoding/Cp1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace quorta::cp1252 {
namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte's UTF-8 form, so that decoding looks it up instead of computing it.
struct Utf8Form
{
    char bytes[3];
    unsigned char length;
};

constexpr std::array<Utf8Form, 256> makeForms()
{
    std::array<Utf8Form, 256> forms{};
    for (int b = 0; b < 256; ++b) {
        const char32_t c = (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char32_t(b);
        Utf8Form &f = forms[b];
        if (c < 0x80) {
            f = {{char(c), 0, 0}, 1};
        } else if (c < 0x800) {
            f = {{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0}, 2};
        } else {
            f = {{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))}, 3};
        }
    }
    return forms;
}

constexpr std::array<Utf8Form, 256> kForms = makeForms();

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Eight bytes at once: markup is mostly ASCII, which needs no look-up.
std::uint64_t word(const unsigned char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The byte for a code point, or -1 when the code page has none.
int toByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

qsizetype utf8Length(QByteArrayView bytes)
{
    // 0xA0..0xFF and the five undefined bytes take one byte more, the rest of 0x80..0x9F
    // (characters from U+0152 on) two more.
    qsizetype total = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        if (!(word(p) & kHighBits)) {
            total += 8;
            continue;
        }
        for (int i = 0; i < 8; ++i)
            total += kForms[p[i]].length;
    }
    for (; p < end; ++p)
        total += kForms[*p].length;
    return total;
}

void decodeToUtf8(QByteArrayView bytes, QByteArray &out)
{
    // Written through a pointer into room for the worst case (3 bytes each), then trimmed:
    // appending byte by byte costs more than the conversion itself.
    const qsizetype start = out.size();
    out.resize(start + bytes.size() * 3);
    char *w = out.data() + start;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    // Every byte has room for three, so each form is copied whole and w moves on by its length.
    while (end - p >= 8) {
        if (!(word(p) & kHighBits)) {
            std::memcpy(w, p, 8);
            w += 8;
            p += 8;
            continue;
        }
        for (int i = 0; i < 8; ++i, ++p) {
            const Utf8Form &f = kForms[*p];
            std::memcpy(w, f.bytes, 3);
            w += f.length;
        }
    }
    for (; p < end; ++p) {
        const Utf8Form &f = kForms[*p];
        std::memcpy(w, f.bytes, 3);
        w += f.length;
    }
    out.resize(w - out.constData());
}

void encodeFromUtf8(QByteArrayView utf8, QByteArray &out)
{
    // Room for the worst case, then trimmed: a two-byte character becomes a reference of up to
    // seven bytes ("&#2047;"); longer sequences and stray bytes need less per byte.
    const qsizetype start = out.size();
    out.resize(start + utf8.size() * 4);
    char *w = out.data() + start;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            *w++ = char(lead);
            ++p;
            continue;
        }
        // One multi-byte sequence; a malformed byte is written as it is.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t c = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
        bool ok = extra > 0 && end - p > extra;
        for (int i = 1; ok && i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (p[i] & 0x3F);
        }
        if (!ok) {
            *w++ = char(lead);
            ++p;
            continue;
        }
        p += extra + 1;
        if (const int b = toByte(c); b >= 0) {
            *w++ = char(b);
        } else {
            *w++ = '&';
            *w++ = '#';
            w = std::to_chars(w, w + 10, quint32(c)).ptr;
            *w++ = ';';
        }
    }
    out.resize(w - out.constData());
}

QString decode(QByteArrayView bytes)
{
    QByteArray utf8;
    decodeToUtf8(bytes, utf8);
    return QString::fromUtf8(utf8);
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    encodeFromUtf8(text.toUtf8(), out);
    return out;
}

} // namespace quorta::cp1252
