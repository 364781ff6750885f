#pragma once

#include "text/EditFeed.h"
#include "text/MovingRanges.h"

#include <optional>

namespace quorta {

// The stretches of the page still to be checked, in the buffer's units: what was just typed
// first, then what is on screen, then the rest from the top, in pieces of a bounded size. They
// are moving ranges: they follow the edits by themselves, taking in what is typed at their edges.
class CheckQueue
{
public:
    struct Piece
    {
        int start = 0;
        int end = 0;
        friend bool operator==(const Piece &, const Piece &) = default;
    };

    explicit CheckQueue(EditFeed &feed);

    void clear();
    // [start, end) is to be checked; urgent when the user just changed it.
    void add(int start, int end, bool urgent = false);
    // The next piece of at most most units, within [visibleStart, visibleEnd) if onlyVisible.
    std::optional<Piece> take(int visibleStart, int visibleEnd, int most, bool onlyVisible);
    bool isEmpty() const { return m_rest.isEmpty() && m_urgent.isEmpty(); }
    bool hasVisible(int visibleStart, int visibleEnd) const;

private:
    // Joins [start, end) with the stretches it overlaps or touches.
    static void insert(MovingRanges &spans, int start, int end);
    static void remove(MovingRanges &spans, int start, int end);
    // The stretch that starts first.
    static MarkRange firstOf(const MovingRanges &spans);

    MovingRanges m_urgent;
    MovingRanges m_rest;
};

} // namespace quorta
