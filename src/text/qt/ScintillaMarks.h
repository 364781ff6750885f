#pragma once

#include "text/Marks.h"

#include <vector>

namespace quorta {

class TextArea;

// The marks the text area draws, as Scintilla indicators from the one table (Indicators.h).
// Scintilla keeps them in the document, so they move with the text as it is edited and go with
// the document when a page replaces it. Their looks are kept by the view and survive that.
class ScintillaMarks final : public Marks
{
public:
    // Positions are the buffers' units, turned into bytes through the area's one translation.
    explicit ScintillaMarks(TextArea &area);

    void mark(MarkPurpose purpose, int start, int length) override;
    void clear(MarkPurpose purpose) override;
    void clear(MarkPurpose purpose, int start, int length) override;
    std::vector<MarkRange> ranges(MarkPurpose purpose) const override;
    MarkRange rangeAt(MarkPurpose purpose, int pos) const override;
    LineSpan visibleLines() const override;
    void replace(MarkPurpose purpose, int start, int length, const std::vector<MarkRange> &wanted) override;
    void replaceColoured(MarkPurpose purpose, int start, int length, const std::vector<ColouredMark> &wanted) override;
    std::optional<unsigned int> colourAt(MarkPurpose purpose, int pos) const override;

    // Scintilla's INDIC_* style for ours.
    static int scintillaStyle(IndicatorStyle style);

private:
    struct ByteRange
    {
        long from = 0;
        long to = 0;
    };
    ByteRange bytesOf(int start, int length) const;
    MarkRange unitsOf(long from, long to) const;
    // The byte position of each code unit of the stretch, whose first unit is start, and of its
    // end; empty where they cannot be told from its bytes alone. Saves a translation, a walk from
    // the nearer end of the line, per mark on a long line.
    std::vector<long> unitBytes(int start, ByteRange stretch) const;
    // The marked runs of purpose that meet [from, to), in bytes, whole.
    MarkSpans runs(MarkPurpose purpose, long from, long to) const;
    // Makes purpose's indicator the one that fills and clears.
    void select(MarkPurpose purpose);
    // Sends SCI_INDICATORFILLRANGE or SCI_INDICATORCLEARRANGE for the range in bytes.
    void fill(MarkPurpose purpose, int start, int length, unsigned int message);

    TextArea &m_area;
};

} // namespace quorta
