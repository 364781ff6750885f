#pragma once

#include "text/Marks.h"

#include <map>
#include <optional>

namespace quorta {

class Buffer;

// The marks without a text area, for tests of the features that mark. It reads the text it
// marks (any Buffer) for its length, its lines and its surrogate pairs, but hears of no edit:
// a test that edits a marked text tells it through edited(), and the marks then move as the
// text area moves them.
class MemoryMarks final : public Marks
{
public:
    explicit MemoryMarks(const Buffer &text) : m_text(text) {}

    void mark(MarkPurpose purpose, int start, int length) override;
    void clear(MarkPurpose purpose) override
    {
        m_marks.erase(purpose);
        m_coloured.erase(purpose);
    }
    void clear(MarkPurpose purpose, int start, int length) override;
    std::vector<MarkRange> ranges(MarkPurpose purpose) const override;
    MarkRange rangeAt(MarkPurpose purpose, int pos) const override;
    // All lines of the text unless a test has set them.
    LineSpan visibleLines() const override;
    void replace(MarkPurpose purpose, int start, int length, const std::vector<MarkRange> &wanted) override;
    void replaceColoured(MarkPurpose purpose, int start, int length, const std::vector<ColouredMark> &wanted) override;
    std::optional<unsigned int> colourAt(MarkPurpose purpose, int pos) const override;

    void setVisibleLines(LineSpan lines) { m_visible = lines; }
    // The text had removed code units at at replaced by inserted ones. Text inserted inside a
    // mark widens it, at either of its ends it does not; what is removed goes from the marks.
    void edited(int at, int removed, int inserted);

private:
    // [start, end) clipped to the text and widened to whole characters; nothing when empty.
    std::optional<MarkRange> whole(int start, int length) const;
    bool insidePair(int pos) const;

    const Buffer &m_text;
    // Per purpose in text order, neither overlapping nor touching, as the text area keeps them.
    std::map<MarkPurpose, std::vector<MarkRange>> m_marks;
    // The colours of the coloured purposes' marks, in text order.
    std::map<MarkPurpose, std::vector<ColouredMark>> m_coloured;
    std::optional<LineSpan> m_visible;
};

} // namespace quorta
