#pragma once

#include "text/EditFeed.h"
#include "text/Marks.h"

#include <memory>
#include <optional>
#include <vector>

namespace quorta {

// What text inserted at a range's edges does; the purpose of the ranges chooses. At the start
// it stays out unless ExpandAtStart, at the end unless ExpandAtEnd.
enum RangeInsert : unsigned {
    StayOut = 0,
    ExpandAtStart = 1,
    ExpandAtEnd = 2,
    Expand = ExpandAtStart | ExpandAtEnd,
};

// Whether a range that an edit emptied stays (an empty place) or goes.
enum class RangeEmpty { Keep, Drop };

// Where a range of the text before edit is after it, in UTF-16 units. An edit that replaces
// counts as its new text inserted behind the old, then the old removed: an edge inside the
// removed text goes to its start, an edge at its end meets the inserted text by the rule. An
// edge of a range that would pass the other one meets it.
MarkRange movedRange(MarkRange range, const PastEdit &edit, unsigned insert);

// Places range, taken in the text at revision, on the feed's text as it is now through the
// edits since; nothing when that cannot be told (a replacement since, an edit without UTF-16
// places or one the feed forgot) or the range emptied and empty ranges drop.
std::optional<MarkRange> mapRange(const EditFeed &feed, MarkRange range, quint64 revision, unsigned insert,
                                  RangeEmpty empty);

// Ranges of the text that follow its edits by themselves, heard from the buffer's feed, in the
// Buffer's units. All follow one insert rule and one empty rule. A whole replacement of the
// text takes them all away. An edit costs a look at each block of ranges (kBlock of them, kept
// in start order, their places relative to the block) and a visit of those ranges only whose
// block reaches the edit: typing at the end of a large page walks none.
class MovingRanges final : public EditListener
{
public:
    using Id = int;
    static constexpr Id kNone = -1;
    static constexpr int kBlock = 64;

    MovingRanges(EditFeed &feed, unsigned insert, RangeEmpty empty);
    ~MovingRanges() override;
    MovingRanges(const MovingRanges &) = delete;
    MovingRanges &operator=(const MovingRanges &) = delete;

    // [start, end), end no less than start; kNone for an empty one that would drop. After a
    // clear() ids count again from 0, in the order of adding.
    Id add(int start, int end);
    void remove(Id id);
    void clear();
    bool contains(Id id) const;
    // Where the range is now; empty at 0 when it went.
    MarkRange range(Id id) const;
    bool isEmpty() const { return m_count == 0; }
    int size() const { return m_count; }

    // The ranges in start order, each with its id.
    std::vector<std::pair<Id, MarkRange>> all() const;
    // The first range in start order that reaches into [from, to) (touching it too if
    // touching); kNone when none.
    Id firstIn(int from, int to, bool touching = false) const;
    // The ranges that reach into [from, to) (touching it too if touching), in start order.
    std::vector<Id> in(int from, int to, bool touching = false) const;

    void edited(const Edit &edit) override;
    void replaced() override;
    EditNeeds needs() const override { return {m_count > 0, 0}; }

private:
    struct Entry
    {
        int start = 0; // relative to the block
        int end = 0;
        Id id = kNone;
    };
    struct Block
    {
        int offset = 0;
        int maxEnd = 0; // relative
        std::vector<Entry> entries;
        int minStart() const { return offset + entries.front().start; }
        int reach() const { return offset + maxEnd; }
        void refreshMaxEnd();
    };
    struct Slot
    {
        Block *block = nullptr;
        int index = 0;
    };

    template<typename F>
    void forEachIn(int from, int to, bool touching, F f) const;
    void reindex(Block &block, int from);
    void eraseEntry(Block &block, int index);

    EditFeed &m_feed;
    unsigned m_insert;
    RangeEmpty m_empty;
    std::vector<std::unique_ptr<Block>> m_blocks;
    std::vector<Slot> m_slots;
    std::vector<Id> m_free;
    int m_count = 0;
};

} // namespace quorta
