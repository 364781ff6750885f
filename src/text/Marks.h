#pragma once

#include "text/Indicators.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace quorta {

// A marked stretch of the text, in the buffer's units (UTF-16 code units).
struct MarkRange
{
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
    bool isEmpty() const { return length <= 0; }
    friend bool operator==(const MarkRange &, const MarkRange &) = default;
};

// A mark that carries its own colour (0xRRGGBB), for a purpose whose indicator takes it.
struct ColouredMark
{
    MarkRange range;
    unsigned int colour = 0;
    friend bool operator==(const ColouredMark &, const ColouredMark &) = default;
};

// Document lines, 0-based, first to last inclusive.
struct LineSpan
{
    int first = 0;
    int last = 0;
    friend bool operator==(const LineSpan &, const LineSpan &) = default;
};

// The places the text area underlines or boxes for the page check, the spell check and the tag
// highlight, addressed like the Buffer. Each purpose's marks are apart from the others'; within
// one purpose, marks that overlap or touch become one. A mark never splits a character of two
// code units and is clipped to the text. Marking is no edit: no change report, no undo step.
class Marks
{
public:
    virtual ~Marks() = default;

    virtual void mark(MarkPurpose purpose, int start, int length) = 0;
    virtual void clear(MarkPurpose purpose) = 0;
    // Unmarks [start, start + length); a mark reaching out of it keeps its outer part.
    virtual void clear(MarkPurpose purpose, int start, int length) = 0;
    // In text order.
    virtual std::vector<MarkRange> ranges(MarkPurpose purpose) const = 0;
    // The mark that covers the character at pos; empty when there is none.
    virtual MarkRange rangeAt(MarkPurpose purpose, int pos) const = 0;
    // The lines the text area shows, a partly shown one included, so that a feature can mark
    // only what can be seen. Wrapped lines count once.
    virtual LineSpan visibleLines() const = 0;

    // ---- Replacing a stretch's marks ----
    // Afterwards purpose's marks within [start, start + length) are exactly wanted (clipped to
    // the stretch; in any order, overlapping allowed); a mark reaching out keeps its outer part.
    // Only what differs is filled or cleared, and nothing at all when nothing differs: every
    // change to the text area's marks repaints, so a check that re-marks after each key should
    // cost it nothing where the verdicts stayed.
    virtual void replace(MarkPurpose purpose, int start, int length, const std::vector<MarkRange> &wanted) = 0;

    // ---- Marks in colours of their own (Indicator::colourPerMark) ----
    // Afterwards purpose's marks within [start, start + length) are exactly wanted, each in its
    // colour (in text order, not overlapping; clipped to the stretch). Nothing is sent when
    // nothing differs, as for replace().
    virtual void replaceColoured(MarkPurpose purpose, int start, int length,
                                 const std::vector<ColouredMark> &wanted) = 0;
    // The colour of purpose's mark over the character at pos; none where there is no mark.
    virtual std::optional<unsigned int> colourAt(MarkPurpose purpose, int pos) const = 0;
};

// One step that turns marks into others: [from, to) is to be marked (on) or unmarked.
struct MarkChange
{
    long long from = 0;
    long long to = 0;
    bool on = false;
    friend bool operator==(const MarkChange &, const MarkChange &) = default;
};

// [from, to) in any unit: the memory marks count code units, the text area bytes.
using MarkSpans = std::vector<std::pair<long long, long long>>;

// The steps that make the marks within [from, to) what is wanted instead of what is there
// (both clipped to the stretch), in text order, each as long as it can be.
inline std::vector<MarkChange> markChanges(const MarkSpans &there, const MarkSpans &wanted, long long from,
                                           long long to)
{
    // Each side's edges, +1 where a mark begins and -1 where it ends; a place is marked while
    // the sum is above 0, so overlaps within a side need no joining first.
    struct Edge
    {
        long long at;
        int there;
        int wanted;
    };
    std::vector<Edge> edges;
    const auto add = [&](const MarkSpans &spans, bool isThere) {
        for (const auto &[spanFrom, spanTo] : spans) {
            const long long a = std::max(spanFrom, from), b = std::min(spanTo, to);
            if (a >= b)
                continue;
            edges.push_back({a, isThere ? 1 : 0, isThere ? 0 : 1});
            edges.push_back({b, isThere ? -1 : 0, isThere ? 0 : -1});
        }
    };
    add(there, true);
    add(wanted, false);
    std::sort(edges.begin(), edges.end(), [](const Edge &x, const Edge &y) { return x.at < y.at; });
    std::vector<MarkChange> steps;
    int inThere = 0, inWanted = 0;
    for (size_t i = 0; i < edges.size();) {
        const long long at = edges[i].at;
        for (; i < edges.size() && edges[i].at == at; ++i) {
            inThere += edges[i].there;
            inWanted += edges[i].wanted;
        }
        if (i == edges.size())
            break;
        const long long next = edges[i].at;
        if ((inThere > 0) == (inWanted > 0))
            continue;
        const bool on = inWanted > 0;
        if (!steps.empty() && steps.back().to == at && steps.back().on == on)
            steps.back().to = next;
        else
            steps.push_back({at, next, on});
    }
    return steps;
}

} // namespace quorta
