#pragma once

#include <QByteArray>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

namespace quorta {

// A search text matched against UTF-8 bytes where they lie, piece by piece, so that a large
// page is never copied or converted. Without matchCase every character compares by its Unicode
// case folding, as QString's case-insensitive search does.
class Utf8Search
{
public:
    // [start, end) in bytes; start -1 when nothing was found.
    struct Range
    {
        qint64 start = -1;
        qint64 end = -1;
    };
    // count contiguous bytes from pos, all within the range that find() was given.
    using Fetch = std::function<const char *(qint64 pos, qint64 count)>;

    Utf8Search(QStringView what, bool matchCase);

    bool isEmpty() const { return m_bytes.isEmpty(); }
    // The first match lying within [from, to) whose start is below startBefore, or the last one
    // when backwards.
    Range find(const Fetch &fetch, qint64 from, qint64 to, qint64 startBefore, bool backwards) const;

    // What forEach does after a match.
    enum class Step { Stop, GoOnBehind, GoOnOneByte };
    // Visits the matches lying within [from, to) and starting below startBefore, from the left.
    void forEach(const Fetch &fetch, qint64 from, qint64 to, qint64 startBefore,
                 const std::function<Step(Range)> &visit) const;

    // The byte length of a match that starts at data, reading at most available bytes; -1 for none.
    qsizetype matchAt(const char *data, qsizetype available) const;

private:
    // The offset of the first (last) byte in data[0, n) that can begin a match, or -1.
    qsizetype firstCandidate(const char *data, qsizetype n) const;
    qsizetype lastCandidate(const char *data, qsizetype n) const;

    QByteArray m_bytes;
    bool m_matchCase;
    std::vector<char32_t> m_folded;
    // Lead bytes of every character that folds like the first one.
    std::array<bool, 256> m_starts{};
    // The most bytes a match can take, for the overlap between pieces.
    qsizetype m_maxBytes = 0;
};

} // namespace quorta
