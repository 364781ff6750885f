#include "text/Utf16Places.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace quorta {

namespace {

// Counted ahead per step of a build: big enough that a read costs little per byte, small enough
// for an idle slice.
constexpr long kChunk = 64 * 1024;
// An edit that would need more than this recounted drops the places after it instead: the rest is
// counted when asked or in the idle slices, never on the key that made the edit.
constexpr long kRecountLimit = 256 * 1024;

// Counts the characters that start in [i, stop) of text (size bytes readable), adding their units;
// gives where the last of them ends.
long scan(const unsigned char *text, long size, long i, long stop, long &units)
{
    while (i < stop) {
        // Pages are mostly ASCII: eight bytes of it are eight units, and the ASCII bytes before
        // the first other one in a word are taken at once.
        if (i + 8 <= stop) {
            std::uint64_t word;
            std::memcpy(&word, text + i, 8);
            const std::uint64_t high = word & 0x8080808080808080ULL;
            if (high == 0) {
                i += 8;
                units += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little) {
                const int ascii = std::countr_zero(high) / 8;
                i += ascii;
                units += ascii;
            }
        }
        const int width = Utf16Places::widthAt(text + i, size - i);
        units += width == 4 ? 2 : 1;
        i += width;
    }
    return i;
}

} // namespace

Utf16Places::Utf16Places(Read read, long gap) : m_read(std::move(read)), m_gap(std::max(gap, 8L))
{
    reset(0);
}

int Utf16Places::widthAt(const unsigned char *s, long size)
{
    const unsigned c = s[0];
    // Overlong forms, encoded surrogates and codes above U+10FFFF are invalid, byte by byte.
    if (c < 0xC2 || c > 0xF4 || size < 2 || (s[1] & 0xC0) != 0x80)
        return 1;
    if (c < 0xE0)
        return 2;
    if ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0) || size < 3 || (s[2] & 0xC0) != 0x80)
        return 1;
    if (c < 0xF0)
        return 3;
    if ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90) || size < 4 || (s[3] & 0xC0) != 0x80)
        return 1;
    return 4;
}

void Utf16Places::reset(long byteLength)
{
    m_length = std::max(byteLength, 0L);
    m_places.assign(1, Place{});
    m_step = 1;
    m_shift = {};
    m_end = {};
    m_tail.clear();
}

Utf16Places::Place Utf16Places::placeAt(long i) const
{
    Place p = m_places[size_t(i)];
    if (i >= m_step) {
        p.bytes += m_shift.bytes;
        p.units += m_shift.units;
    }
    return p;
}

void Utf16Places::moveStep(long to)
{
    const long size = long(m_places.size());
    to = std::min(to, size);
    if (m_shift.bytes != 0 || m_shift.units != 0) {
        for (long i = m_step; i < to; ++i) {
            m_places[size_t(i)].bytes += m_shift.bytes;
            m_places[size_t(i)].units += m_shift.units;
        }
        for (long i = to; i < m_step && i < size; ++i) {
            m_places[size_t(i)].bytes -= m_shift.bytes;
            m_places[size_t(i)].units -= m_shift.units;
        }
    }
    m_step = to;
    if (m_step >= size)
        m_shift = {};
}

void Utf16Places::push(Place p)
{
    if (m_step >= long(m_places.size())) {
        m_places.push_back(p);
        m_step = long(m_places.size());
        m_shift = {};
    } else {
        m_places.push_back({p.bytes - m_shift.bytes, p.units - m_shift.units});
    }
}

long Utf16Places::lastAtOrBefore(long value, long Place::*field) const
{
    long lo = 0;
    long hi = long(m_places.size());
    while (lo < hi) {
        const long mid = lo + (hi - lo) / 2;
        if (placeAt(mid).*field <= value)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

Utf16Places::Place Utf16Places::placeBeforeBytes(long bytes) const
{
    Place p = placeAt(std::max(lastAtOrBefore(bytes, &Place::bytes), 0L));
    if (m_end.bytes <= bytes && m_end.bytes > p.bytes)
        p = m_end;
    return p;
}

Utf16Places::Place Utf16Places::placeBeforeUnits(long units) const
{
    Place p = placeAt(std::max(lastAtOrBefore(units, &Place::units), 0L));
    if (m_end.units <= units && m_end.bytes > p.bytes)
        p = m_end;
    return p;
}

char *Utf16Places::readBytes(long from, long to)
{
    if (m_buffer.size() < size_t(to - from + 1))
        m_buffer.resize(size_t(to - from + 1));
    m_read(from, to, m_buffer.data());
    return m_buffer.data();
}

Utf16Places::Place Utf16Places::countIn(const unsigned char *text, long size, long stopAt, Place from,
                                        long lastPlaced, std::vector<Place> &placed) const
{
    long units = from.units;
    long i = 0;
    while (i < stopAt) {
        const long stop = std::min(stopAt, std::max(i + 1, lastPlaced + m_gap - from.bytes));
        i = scan(text, size, i, stop, units);
        if (i < stopAt && from.bytes + i - lastPlaced >= m_gap) {
            placed.push_back({from.bytes + i, units});
            lastPlaced = from.bytes + i;
        }
    }
    return {from.bytes + i, units};
}

Utf16Places::Place Utf16Places::countRange(Place from, long lastPlaced, long to, std::vector<Place> &placed)
{
    // A character that starts before `to` may end up to three bytes after it.
    const long readTo = std::min(m_length, to + 3);
    const auto *text = reinterpret_cast<const unsigned char *>(readBytes(from.bytes, readTo));
    return countIn(text, readTo - from.bytes, std::min(to, readTo) - from.bytes, from, lastPlaced, placed);
}

void Utf16Places::append(const char *bytes, long size, bool last)
{
    // A character cut by the end of the piece before is counted with the bytes that end it.
    std::vector<char> joined;
    if (!m_tail.empty()) {
        joined = std::move(m_tail);
        m_tail.clear();
        joined.insert(joined.end(), bytes, bytes + size);
        bytes = joined.data();
        size = long(joined.size());
    }
    const auto *text = reinterpret_cast<const unsigned char *>(bytes);
    m_length = m_end.bytes + size;
    // Only a piece that ends in other than ASCII can end inside a character.
    long stopAt = size;
    if (!last)
        for (long k = std::max(0L, size - 3); k < size; ++k)
            if (text[k] >= 0x80) {
                stopAt = std::max(0L, size - 3);
                break;
            }
    std::vector<Place> placed;
    const long lastPlaced = placeAt(long(m_places.size()) - 1).bytes;
    const Place start = m_end;
    m_end = countIn(text, size, stopAt, start, lastPlaced, placed);
    for (const Place &p : placed)
        push(p);
    m_tail.assign(bytes + (m_end.bytes - start.bytes), bytes + size);
}

void Utf16Places::reserveFor(long byteLength)
{
    m_places.reserve(size_t(std::max(byteLength, 0L) / m_gap + 2));
}

void Utf16Places::adopt(Utf16Places &&counted)
{
    m_length = counted.m_length;
    m_places = std::move(counted.m_places);
    m_step = counted.m_step;
    m_shift = counted.m_shift;
    m_end = counted.m_end;
    counted.reset(0);
}

void Utf16Places::countTo(long bytes)
{
    bytes = std::min(bytes, m_length);
    std::vector<Place> placed;
    while (m_end.bytes < bytes) {
        placed.clear();
        const long lastPlaced = placeAt(long(m_places.size()) - 1).bytes;
        m_end = countRange(m_end, lastPlaced, std::min(bytes, m_end.bytes + kChunk), placed);
        for (const Place &p : placed)
            push(p);
    }
}

bool Utf16Places::countSome(long bytes)
{
    countTo(m_end.bytes + std::max(bytes, 1L));
    return !isComplete();
}

void Utf16Places::truncateAfter(long index)
{
    m_end = placeAt(index);
    m_places.resize(size_t(index + 1));
    if (m_step >= long(m_places.size())) {
        m_step = long(m_places.size());
        m_shift = {};
    }
}

void Utf16Places::edited(long at, long removed, long inserted)
{
    const long delta = inserted - removed;
    m_length = std::max(m_length + delta, 0L);
    // Whether a position starts a character depends on the three bytes after it at most: an edit
    // further on leaves everything counted as it is.
    if (at >= m_end.bytes + 3)
        return;
    const long end = at + removed;
    // The last place that the edit cannot move off a character start, and the first after it.
    const long a = std::max(lastAtOrBefore(at - 3, &Place::bytes), 0L);
    const Place from = placeAt(a);
    long b = lastAtOrBefore(end + 3, &Place::bytes) + 1;
    const long size = long(m_places.size());
    Place to;
    if (b < size)
        to = placeAt(b);
    else if (m_end.bytes >= end + 4)
        to = m_end;
    else {
        truncateAfter(a);
        return;
    }
    const long newTo = to.bytes + delta;
    if (newTo - from.bytes > kRecountLimit) {
        truncateAfter(a);
        return;
    }
    std::vector<Place> placed;
    const Place counted = countRange(from, from.bytes, newTo, placed);
    // UTF-8 finds its character starts again within four bytes, so the count meets the old place.
    if (counted.bytes != newTo) {
        truncateAfter(a);
        return;
    }
    const Place shift{delta, counted.units - to.units};
    moveStep(b);
    m_places.erase(m_places.begin() + a + 1, m_places.begin() + b);
    m_places.insert(m_places.begin() + a + 1, placed.begin(), placed.end());
    const long moved = a + 1 + long(placed.size());
    if (b >= size) {
        m_step = long(m_places.size());
        m_shift = {};
        m_end = counted;
        return;
    }
    m_step = moved;
    m_shift.bytes += shift.bytes;
    m_shift.units += shift.units;
    m_end.bytes += shift.bytes;
    m_end.units += shift.units;
}

long Utf16Places::length()
{
    countTo(m_length);
    return m_end.units;
}

long Utf16Places::unitsOf(long bytes)
{
    bytes = std::clamp(bytes, 0L, m_length);
    countTo(bytes);
    const Place p = placeBeforeBytes(bytes);
    if (p.bytes == bytes)
        return p.units;
    const long readTo = std::min(m_length, bytes + 3);
    const auto *text = reinterpret_cast<const unsigned char *>(readBytes(p.bytes, readTo));
    long units = p.units;
    scan(text, readTo - p.bytes, 0, bytes - p.bytes, units);
    return units;
}

long Utf16Places::bytesOf(long units, bool roundUp)
{
    if (units <= 0)
        return 0;
    while (m_end.units < units && m_end.bytes < m_length)
        countTo(m_end.bytes + kChunk);
    if (units >= m_end.units && m_end.bytes >= m_length)
        return m_length;
    const Place p = placeBeforeUnits(units);
    const long need = units - p.units;
    if (need == 0)
        return p.bytes;
    // A unit takes at most three bytes; a pair cut at the end needs its four.
    const long readTo = std::min(m_length, p.bytes + 3 * need + 4);
    const auto *text = reinterpret_cast<const unsigned char *>(readBytes(p.bytes, readTo));
    const long size = readTo - p.bytes;
    long i = 0;
    for (long seen = 0; seen < need && i < size;) {
        const int width = widthAt(text + i, size - i);
        const int count = width == 4 ? 2 : 1;
        if (seen + count > need) {
            if (roundUp)
                i += width;
            break;
        }
        seen += count;
        i += width;
    }
    return p.bytes + i;
}

} // namespace quorta
