#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace quorta {

// The stretches of the page still to be checked, in the buffer's units: what was just typed
// first, then what is on screen, then the rest from the top, in pieces of a bounded size.
class CheckQueue
{
public:
    struct Piece
    {
        int start = 0;
        int end = 0;
        friend bool operator==(const Piece &, const Piece &) = default;
    };

    void clear();
    // [start, end) is to be checked; urgent when the user just changed it.
    void add(int start, int end, bool urgent = false);
    // The text changed at pos: removed units went, inserted ones came; the stretches follow.
    void shift(int pos, int removed, int inserted);
    // The next piece of at most most units, within [visibleStart, visibleEnd) if onlyVisible.
    std::optional<Piece> take(int visibleStart, int visibleEnd, int most, bool onlyVisible);
    bool isEmpty() const { return m_rest.empty() && m_urgent.empty(); }
    bool hasVisible(int visibleStart, int visibleEnd) const;
    // The units still waiting.
    long long waiting() const;

private:
    using Spans = std::vector<std::pair<int, int>>;
    static void insert(Spans &spans, int start, int end);
    static void remove(Spans &spans, int start, int end);
    static void shift(Spans &spans, int pos, int removed, int inserted);

    Spans m_urgent;
    Spans m_rest;
};

} // namespace quorta
