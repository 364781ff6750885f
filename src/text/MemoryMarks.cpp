/*
 * Keeps each purpose's marks as a list of ranges in memory and answers the range and colour
 * queries from those lists. The stretch a caller names goes through whole() first; mark() then
 * joins, clear() cuts, and replace() runs the steps of markChanges() through these two. Coloured
 * marks are held twice, with colours in m_coloured and as bare ranges in m_marks, which ranges(),
 * rangeAt() and the first check of colourAt() read. edited() moves both by the same arithmetic.
 */
#include "text/MemoryMarks.h"

#include "text/Buffer.h"

#include <algorithm>

namespace quorta {

namespace {

// Sorts and joins what overlaps or touches, and drops what is empty.
void normalise(std::vector<MarkRange> &marks)
{
    std::erase_if(marks, [](const MarkRange &m) { return m.isEmpty(); });
    std::sort(marks.begin(), marks.end(), [](const MarkRange &a, const MarkRange &b) { return a.start < b.start; });
    std::vector<MarkRange> joined;
    for (const MarkRange &m : marks) {
        // Sorted by start, a mark can only meet the last joined one. Touching counts, so [2,5) and
        // [5,8) become [2,8); the max keeps the longer end when one mark lies inside the other.
        if (!joined.empty() && m.start <= joined.back().end())
            joined.back().length = std::max(joined.back().end(), m.end()) - joined.back().start;
        else
            joined.push_back(m);
    }
    marks.swap(joined);
}

} // namespace

bool MemoryMarks::insidePair(int pos) const
{
    const QString around = m_text.textRange(pos - 1, 2);
    return pos > 0 && around.size() == 2 && around.at(0).isHighSurrogate() && around.at(1).isLowSurrogate();
}

std::optional<MarkRange> MemoryMarks::whole(int start, int length) const
{
    // Summed in 64 bits, so that a start and length near the int limit cannot overflow before the
    // clamp. With 10 units of text, start 8 and length 5 give [8,10); a negative length counts as
    // 0 and gives nothing.
    const qint64 total = m_text.length();
    const qint64 from = std::clamp<qint64>(start, 0, total);
    const qint64 to = std::clamp<qint64>(qint64(start) + std::max(length, 0), 0, total);
    if (to <= from)
        return std::nullopt;
    // Widened only after the test for empty, so an empty stretch inside a pair does not grow into
    // a mark.
    const int first = insidePair(int(from)) ? int(from) - 1 : int(from);
    const int last = insidePair(int(to)) ? int(to) + 1 : int(to);
    return MarkRange{first, last - first};
}

void MemoryMarks::mark(MarkPurpose purpose, int start, int length)
{
    const std::optional<MarkRange> range = whole(start, length);
    if (!range)
        return;
    std::vector<MarkRange> &marks = m_marks[purpose];
    marks.push_back(*range);
    normalise(marks);
}

void MemoryMarks::clear(MarkPurpose purpose, int start, int length)
{
    const std::optional<MarkRange> cut = whole(start, length);
    const auto found = m_marks.find(purpose);
    if (!cut || found == m_marks.end())
        return;
    std::vector<MarkRange> kept;
    // Each mark leaves a piece before the cut and one behind it: [2,10) cut by [4,6) gives [2,4)
    // and [6,10). A piece that does not exist has a length of 0 or less, and normalise() drops it.
    for (const MarkRange &m : found->second) {
        kept.push_back({m.start, std::min(m.end(), cut->start) - m.start});
        kept.push_back({std::max(m.start, cut->end()), m.end() - std::max(m.start, cut->end())});
    }
    normalise(kept);
    found->second.swap(kept);
}

std::vector<MarkRange> MemoryMarks::ranges(MarkPurpose purpose) const
{
    const auto found = m_marks.find(purpose);
    return found == m_marks.end() ? std::vector<MarkRange>() : found->second;
}

MarkRange MemoryMarks::rangeAt(MarkPurpose purpose, int pos) const
{
    for (const MarkRange &m : ranges(purpose)) {
        if (m.start <= pos && pos < m.end())
            return m;
    }
    return {};
}

void MemoryMarks::replace(MarkPurpose purpose, int start, int length, const std::vector<MarkRange> &wanted)
{
    const std::optional<MarkRange> stretch = whole(start, length);
    if (!stretch)
        return;
    MarkSpans there, want;
    for (const MarkRange &m : ranges(purpose))
        there.emplace_back(m.start, m.end());
    for (const MarkRange &m : wanted) {
        if (const std::optional<MarkRange> w = whole(m.start, m.length))
            want.emplace_back(w->start, w->end());
    }
    // The steps are worked out from copies before the first one runs, so changing m_marks here
    // cannot disturb them. With [0,5) there and [3,8) wanted, [0,3) is cleared and [5,8) marked,
    // which leaves [3,8).
    for (const MarkChange &c : markChanges(there, want, stretch->start, stretch->end())) {
        if (c.on)
            mark(purpose, int(c.from), int(c.to - c.from));
        else
            clear(purpose, int(c.from), int(c.to - c.from));
    }
}

LineSpan MemoryMarks::visibleLines() const
{
    return m_visible.value_or(LineSpan{0, m_text.lineCount() - 1});
}

void MemoryMarks::edited(int at, int removed, int inserted)
{
    // A place inside the removed text lands on at. With 3 units removed at 5, 4 stays, 7 becomes 5
    // and 10 becomes 7.
    const auto afterRemoval = [&](int pos) { return pos <= at ? pos : std::max(at, pos - removed); };
    for (auto &[purpose, marks] : m_marks) {
        for (MarkRange &m : marks) {
            int start = afterRemoval(m.start);
            int end = afterRemoval(m.end());
            // Like Scintilla: text at a mark's start goes before it, at its end behind it.
            if (start >= at)
                start += inserted;
            if (end > at)
                end += inserted;
            m = {start, end - start};
        }
        // A mark whose whole text went now ends no later than it starts and is dropped here; marks
        // that have come to touch are joined.
        normalise(marks);
    }
    for (auto &[purpose, marks] : m_coloured) {
        std::vector<ColouredMark> moved;
        for (ColouredMark m : marks) {
            int start = afterRemoval(m.range.start);
            int end = afterRemoval(m.range.end());
            if (start >= at)
                start += inserted;
            if (end > at)
                end += inserted;
            if (end > start)
                moved.push_back({{start, end - start}, m.colour});
        }
        marks = std::move(moved);
    }
}

void MemoryMarks::replaceColoured(MarkPurpose purpose, int start, int length, const std::vector<ColouredMark> &wanted)
{
    const std::optional<MarkRange> stretch = whole(start, length);
    if (!stretch)
        return;
    std::vector<ColouredMark> &marks = m_coloured[purpose];
    std::vector<ColouredMark> kept;
    for (const ColouredMark &m : marks) {
        if (m.range.end() <= stretch->start || m.range.start >= stretch->end())
            kept.push_back(m);
    }
    for (const ColouredMark &m : wanted) {
        const int a = std::max(m.range.start, stretch->start), b = std::min(m.range.end(), stretch->end());
        if (a < b)
            kept.push_back({{a, b - a}, m.colour});
    }
    // The wanted marks were appended behind kept ones that may follow the stretch, so text order
    // has to be restored.
    std::sort(kept.begin(), kept.end(), [](const ColouredMark &x, const ColouredMark &y) {
        return x.range.start < y.range.start;
    });
    marks = std::move(kept);
    std::vector<MarkRange> plain;
    for (const ColouredMark &m : marks)
        plain.push_back(m.range);
    m_marks[purpose] = plain;
}

std::optional<unsigned int> MemoryMarks::colourAt(MarkPurpose purpose, int pos) const
{
    const auto found = m_coloured.find(purpose);
    // A stretch unmarked since (clear()) has no colour left either.
    if (found == m_coloured.end() || rangeAt(purpose, pos).isEmpty())
        return std::nullopt;
    for (const ColouredMark &m : found->second) {
        if (m.range.start <= pos && pos < m.range.end())
            return m.colour;
    }
    return std::nullopt;
}

} // namespace quorta
