#pragma once

#include "text/Indicators.h"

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
};

} // namespace quorta
