#include "search/Utf8Search.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorta {

namespace {

// Bytes examined per fetch; the piece boundaries never hide a match (see find).
constexpr qint64 kPiece = qint64(1) << 20;

// Decodes one UTF-8 character at data; its length goes to length, 0 when the bytes are no
// character (or cut off), which then matches nothing.
char32_t decode(const unsigned char *data, qsizetype available, int &length)
{
    length = 0;
    if (available <= 0)
        return 0;
    const unsigned char lead = data[0];
    int n = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        n = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (available < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((data[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (data[i] & 0x3F);
    }
    length = n;
    return c;
}

char32_t folded(char32_t c)
{
    return QChar::toCaseFolded(c);
}

// Every character whose folding is another one, with that folding; made once.
const std::vector<std::pair<char32_t, char32_t>> &foldingPairs()
{
    static const std::vector<std::pair<char32_t, char32_t>> pairs = [] {
        std::vector<std::pair<char32_t, char32_t>> all;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c == 0xD800)
                c = 0xE000;
            if (folded(c) != c)
                all.emplace_back(c, folded(c));
        }
        return all;
    }();
    return pairs;
}

unsigned char leadByte(char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c < 0x800)
        return static_cast<unsigned char>(0xC0 | (c >> 6));
    if (c < 0x10000)
        return static_cast<unsigned char>(0xE0 | (c >> 12));
    return static_cast<unsigned char>(0xF0 | (c >> 18));
}

} // namespace

Utf8Search::Utf8Search(QStringView what, bool matchCase) : m_bytes(what.toUtf8()), m_matchCase(matchCase)
{
    if (m_bytes.isEmpty())
        return;
    if (matchCase) {
        m_starts[static_cast<unsigned char>(m_bytes[0])] = true;
        m_maxBytes = m_bytes.size();
        return;
    }
    for (char32_t c : what.toUcs4())
        m_folded.push_back(folded(c));
    m_maxBytes = qsizetype(m_folded.size()) * 4;
    // Few characters share a folding (a, A; k, K, the Kelvin sign); their lead bytes are the
    // places worth a closer look.
    const char32_t first = m_folded.front();
    m_starts[leadByte(first)] = true;
    for (const auto &[from, to] : foldingPairs()) {
        if (to == first)
            m_starts[leadByte(from)] = true;
    }
}

qsizetype Utf8Search::matchAt(const char *data, qsizetype available) const
{
    if (m_matchCase) {
        if (available < m_bytes.size() || std::memcmp(data, m_bytes.constData(), size_t(m_bytes.size())) != 0)
            return -1;
        return m_bytes.size();
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    qsizetype at = 0;
    for (char32_t want : m_folded) {
        int length = 0;
        const char32_t c = decode(bytes + at, available - at, length);
        if (length == 0 || folded(c) != want)
            return -1;
        at += length;
    }
    return at;
}

qsizetype Utf8Search::firstCandidate(const char *data, qsizetype n) const
{
    if (m_matchCase) {
        const void *hit = std::memchr(data, m_bytes[0], size_t(n));
        return hit ? static_cast<const char *>(hit) - data : -1;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < n; ++i) {
        if (m_starts[bytes[i]])
            return i;
    }
    return -1;
}

qsizetype Utf8Search::lastCandidate(const char *data, qsizetype n) const
{
    if (m_matchCase) {
        const void *hit = memrchr(data, m_bytes[0], size_t(n));
        return hit ? static_cast<const char *>(hit) - data : -1;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = n - 1; i >= 0; --i) {
        if (m_starts[bytes[i]])
            return i;
    }
    return -1;
}

void Utf8Search::forEach(const Fetch &fetch, qint64 from, qint64 to, qint64 startBefore,
                         const std::function<Step(Range)> &visit) const
{
    if (m_bytes.isEmpty())
        return;
    // Starts are looked for in [from, startEnd); each piece brings the bytes a match starting in
    // it may reach into the next one.
    const qint64 startEnd = std::min(startBefore, to);
    for (qint64 pos = from; pos < startEnd;) {
        const qint64 pieceEnd = std::min(startEnd, pos + kPiece);
        const qint64 available = std::min(to, pieceEnd + m_maxBytes) - pos;
        const char *data = fetch(pos, available);
        qint64 at = 0;
        while (at < pieceEnd - pos) {
            const qsizetype found = firstCandidate(data + at, pieceEnd - pos - at);
            if (found < 0)
                break;
            at += found;
            const qsizetype length = matchAt(data + at, available - at);
            if (length < 0) {
                ++at;
                continue;
            }
            const Step step = visit({pos + at, pos + at + length});
            if (step == Step::Stop)
                return;
            at += step == Step::GoOnBehind ? std::max<qsizetype>(length, 1) : 1;
        }
        // A match taken may reach into the next piece.
        pos = std::max(pieceEnd, pos + at);
    }
}

Utf8Search::Range Utf8Search::find(const Fetch &fetch, qint64 from, qint64 to, qint64 startBefore, bool backwards) const
{
    if (m_bytes.isEmpty())
        return {};
    if (!backwards) {
        Range found;
        forEach(fetch, from, to, startBefore, [&found](Range r) {
            found = r;
            return Step::Stop;
        });
        return found;
    }
    // Pieces from the end; the last start in a piece wins, and a match starting in it may reach
    // into the piece after it.
    const qint64 startEnd = std::min(startBefore, to);
    for (qint64 end = startEnd; end > from;) {
        const qint64 pieceStart = std::max(from, end - kPiece);
        const qint64 available = std::min(to, end + m_maxBytes) - pieceStart;
        const char *data = fetch(pieceStart, available);
        for (qsizetype n = end - pieceStart; n > 0;) {
            const qsizetype found = lastCandidate(data, n);
            if (found < 0)
                break;
            const qsizetype length = matchAt(data + found, available - found);
            if (length >= 0)
                return {pieceStart + found, pieceStart + found + length};
            n = found;
        }
        end = pieceStart;
    }
    return {};
}

} // namespace quorta
