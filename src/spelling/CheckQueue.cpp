/*
 * Keeps the unchecked stretches in two sets of moving ranges, one urgent and one for the rest.
 * add() merges a stretch into one of them, and take() chooses the next piece and cuts it out of
 * both. The caller repeats take() until it gives nothing.
 */
#include "spelling/CheckQueue.h"

#include <algorithm>
#include <limits>

namespace quorta {
namespace {

constexpr int kEverywhere = std::numeric_limits<int>::max();

} // namespace

CheckQueue::CheckQueue(EditFeed &feed) : m_urgent(feed, Expand, RangeEmpty::Drop), m_rest(feed, Expand, RangeEmpty::Drop)
{
}

void CheckQueue::clear()
{
    m_urgent.clear();
    m_rest.clear();
}

// With [0, 5) and [8, 12) waiting, adding [5, 8) leaves the single stretch [0, 12).
void CheckQueue::insert(MovingRanges &spans, int start, int end)
{
    if (end <= start)
        return;
    for (const MovingRanges::Id id : spans.in(start, end, true)) {
        const MarkRange r = spans.range(id);
        start = std::min(start, r.start);
        end = std::max(end, r.end());
        spans.remove(id);
    }
    spans.add(start, end);
}

// Cutting [10, 20) out of [5, 30) leaves [5, 10) and [20, 30).
void CheckQueue::remove(MovingRanges &spans, int start, int end)
{
    for (const MovingRanges::Id id : spans.in(start, end)) {
        const MarkRange r = spans.range(id);
        spans.remove(id);
        if (r.start < start)
            spans.add(r.start, start);
        if (r.end() > end)
            spans.add(end, r.end());
    }
}

MarkRange CheckQueue::firstOf(const MovingRanges &spans)
{
    return spans.range(spans.firstIn(std::numeric_limits<int>::min(), kEverywhere));
}

void CheckQueue::add(int start, int end, bool urgent)
{
    insert(urgent ? m_urgent : m_rest, std::max(start, 0), end);
}

std::optional<CheckQueue::Piece> CheckQueue::take(int visibleStart, int visibleEnd, int most, bool onlyVisible)
{
    std::optional<Piece> piece;
    // Urgent stretches come first wherever they are, even off screen with onlyVisible set;
    // hasVisible() counts them in the same way.
    if (!m_urgent.isEmpty()) {
        const MarkRange r = firstOf(m_urgent);
        piece = Piece{r.start, std::min(r.end(), r.start + most)};
    } else {
        const MovingRanges::Id shown = m_rest.firstIn(visibleStart, visibleEnd);
        if (shown != MovingRanges::kNone) {
            const MarkRange r = m_rest.range(shown);
            // The piece starts at the screen's edge: from [0, 1000), with [300, 500) visible and
            // most 100, it is [300, 400).
            const int from = std::max(r.start, visibleStart);
            piece = Piece{from, std::min({r.end(), visibleEnd, from + most})};
        }
        if (!piece && !onlyVisible && !m_rest.isEmpty()) {
            const MarkRange r = firstOf(m_rest);
            piece = Piece{r.start, std::min(r.end(), r.start + most)};
        }
    }
    if (piece) {
        // The same text can wait in both sets; cutting it from both keeps it from being handed out
        // twice.
        remove(m_urgent, piece->start, piece->end);
        remove(m_rest, piece->start, piece->end);
    }
    return piece;
}

bool CheckQueue::hasVisible(int visibleStart, int visibleEnd) const
{
    return !m_urgent.isEmpty() || m_rest.firstIn(visibleStart, visibleEnd) != MovingRanges::kNone;
}

} // namespace quorta
