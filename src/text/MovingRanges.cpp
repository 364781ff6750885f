/*
 * Keeps ranges at their text while it is edited, driven by the edits an EditFeed reports. Ranges
 * lie in blocks ordered by start, with places relative to the block's offset, so a block wholly
 * behind an edit moves by one addition. m_slots leads from an id to its block and index; whatever
 * inserts or erases entries must bring these slots and maxEnd up to date and leave no empty block.
 * mapRange() does without all this and carries a single range through the edits since a revision.
 */
#include "text/MovingRanges.h"

#include <algorithm>

namespace quorta {
namespace {

// Where an edge at c lands; movesOnInsert says whether it goes behind text inserted at it.
int movedEdge(int c, const PastEdit &edit, bool movesOnInsert)
{
    // With 5 units removed at 10 and 3 inserted, 12 lands on 10, 20 on 18, and 15 on 13 or 10 by
    // movesOnInsert. When nothing is removed, removedEnd is the position itself, so the flag
    // decides for an edge there.
    const int removedEnd = edit.position + edit.removedUnits;
    if (c < edit.position)
        return c;
    if (c < removedEnd)
        return edit.position;
    if (c == removedEnd)
        return movesOnInsert ? edit.position + edit.insertedUnits : edit.position;
    return c + edit.insertedUnits - edit.removedUnits;
}

// The range's edges after edit, as [start, end).
std::pair<int, int> movedEdges(int start, int end, const PastEdit &edit, unsigned insert)
{
    const int s = movedEdge(start, edit, !(insert & ExpandAtStart));
    const int e = movedEdge(end, edit, insert & ExpandAtEnd);
    // An empty range at an insertion can have its start sent behind the new text while its end
    // stays; the max keeps it empty there instead of giving it a negative length.
    return {s, std::max(s, e)};
}

PastEdit pastEdit(const Edit &edit)
{
    return {edit.position, std::max(edit.removedUnits, 0), std::max(edit.insertedUnits, 0)};
}

} // namespace

MarkRange movedRange(MarkRange range, const PastEdit &edit, unsigned insert)
{
    const auto [s, e] = movedEdges(range.start, range.end(), edit, insert);
    return {s, e - s};
}

// Nothing comes back when the feed cannot give the edits, when one of them has no place, or when
// an edit empties the range under Drop. A range that was empty from the beginning is kept.
std::optional<MarkRange> mapRange(const EditFeed &feed, MarkRange range, quint64 revision, unsigned insert,
                                  RangeEmpty empty)
{
    std::vector<PastEdit> edits;
    if (!feed.editsSince(revision, edits))
        return std::nullopt;
    for (const PastEdit &edit : edits) {
        if (edit.position < 0)
            return std::nullopt;
        const bool wasEmpty = range.isEmpty();
        range = movedRange(range, edit, insert);
        if (range.isEmpty() && !wasEmpty && empty == RangeEmpty::Drop)
            return std::nullopt;
    }
    return range;
}

// Entries are sorted by start, not by end, so the furthest end can belong to any of them, as with
// [0,50) before [10,12).
void MovingRanges::Block::refreshMaxEnd()
{
    maxEnd = entries.empty() ? 0 : entries.front().end;
    for (const Entry &e : entries)
        maxEnd = std::max(maxEnd, e.end);
}

MovingRanges::MovingRanges(EditFeed &feed, unsigned insert, RangeEmpty empty)
    : m_feed(feed), m_insert(insert), m_empty(empty)
{
    m_feed.add(this);
}

MovingRanges::~MovingRanges()
{
    m_feed.remove(this);
}

// Needed after each insertion or erasure, as the entries behind that place have shifted. The
// slots' block pointers stay good while m_blocks grows because the blocks themselves sit on the
// heap.
void MovingRanges::reindex(Block &block, int from)
{
    for (int i = from; i < int(block.entries.size()); ++i)
        m_slots[size_t(block.entries[size_t(i)].id)] = {&block, i};
}

MovingRanges::Id MovingRanges::add(int start, int end)
{
    end = std::max(start, end);
    if (start == end && m_empty == RangeEmpty::Drop)
        return kNone;
    Id id;
    if (!m_free.empty()) {
        // A freed id is handed out again, so a caller must forget an id once its range is gone.
        id = m_free.back();
        m_free.pop_back();
    } else {
        id = Id(m_slots.size());
        m_slots.emplace_back();
    }
    ++m_count;
    // The last block that starts no later than the range; ranges mostly come in text order.
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), start,
                               [](int s, const std::unique_ptr<Block> &b) { return s < b->minStart(); });
    // With blocks starting at 0, 100 and 200, a start of 150 finds the third and steps back to the
    // second. A start before all blocks stays with the first; end() remains only when there is no
    // block.
    if (it != m_blocks.begin())
        --it;
    if (it == m_blocks.end()) {
        m_blocks.push_back(std::make_unique<Block>());
        it = m_blocks.end() - 1;
    }
    Block &block = **it;
    const Entry entry{start - block.offset, end - block.offset, id};
    const auto at = std::upper_bound(block.entries.begin(), block.entries.end(), entry.start,
                                     [](int s, const Entry &e) { return s < e.start; });
    const int index = int(at - block.entries.begin());
    block.entries.insert(at, entry);
    block.maxEnd = block.entries.size() == 1 ? entry.end : std::max(block.maxEnd, entry.end);
    reindex(block, index);
    // One entry over the limit leaves kBlock here and kBlock + 1 in the new block. That takes the
    // same offset, so the relative places hold, but its entries' slots must be pointed at it.
    if (block.entries.size() > size_t(2 * kBlock)) {
        auto half = std::make_unique<Block>();
        half->offset = block.offset;
        half->entries.assign(block.entries.begin() + kBlock, block.entries.end());
        block.entries.resize(kBlock);
        block.refreshMaxEnd();
        half->refreshMaxEnd();
        Block &second = *half;
        m_blocks.insert(it + 1, std::move(half));
        reindex(second, 0);
    }
    return id;
}

// Leaves maxEnd and an emptied block to the callers, so that edited() can erase several entries
// and settle both afterwards.
void MovingRanges::eraseEntry(Block &block, int index)
{
    const Id id = block.entries[size_t(index)].id;
    m_slots[size_t(id)] = {};
    m_free.push_back(id);
    --m_count;
    block.entries.erase(block.entries.begin() + index);
    reindex(block, index);
}

void MovingRanges::remove(Id id)
{
    if (!contains(id))
        return;
    Block *block = m_slots[size_t(id)].block;
    eraseEntry(*block, m_slots[size_t(id)].index);
    if (block->entries.empty())
        std::erase_if(m_blocks, [block](const std::unique_ptr<Block> &b) { return b.get() == block; });
    else
        block->refreshMaxEnd();
}

void MovingRanges::clear()
{
    m_blocks.clear();
    m_slots.clear();
    m_free.clear();
    m_count = 0;
}

bool MovingRanges::contains(Id id) const
{
    return id >= 0 && id < Id(m_slots.size()) && m_slots[size_t(id)].block;
}

MarkRange MovingRanges::range(Id id) const
{
    if (!contains(id))
        return {};
    const Slot &slot = m_slots[size_t(id)];
    const Entry &e = slot.block->entries[size_t(slot.index)];
    return {slot.block->offset + e.start, e.end - e.start};
}

std::vector<std::pair<MovingRanges::Id, MarkRange>> MovingRanges::all() const
{
    std::vector<std::pair<Id, MarkRange>> out;
    out.reserve(size_t(m_count));
    for (const auto &block : m_blocks)
        for (const Entry &e : block->entries)
            out.emplace_back(e.id, MarkRange{block->offset + e.start, e.end - e.start});
    return out;
}

template<typename F>
void MovingRanges::forEachIn(int from, int to, bool touching, F f) const
{
    for (const auto &block : m_blocks) {
        // Blocks are in order of their starts, so the first that begins too late ends the walk;
        // their ends are in no order, so one that ends too early is only skipped. With touching,
        // [5,10) is hit by [10,12); without it, not.
        if (touching ? block->minStart() > to : block->minStart() >= to)
            break;
        if (touching ? block->reach() < from : block->reach() <= from)
            continue;
        for (const Entry &e : block->entries) {
            const int s = block->offset + e.start, end = block->offset + e.end;
            const bool hit = touching ? (s <= to && end >= from) : (s < to && end > from);
            if (hit && !f(e.id))
                return;
        }
    }
}

MovingRanges::Id MovingRanges::firstIn(int from, int to, bool touching) const
{
    Id found = kNone;
    forEachIn(from, to, touching, [&found](Id id) {
        found = id;
        return false;
    });
    return found;
}

std::vector<MovingRanges::Id> MovingRanges::in(int from, int to, bool touching) const
{
    std::vector<Id> ids;
    forEachIn(from, to, touching, [&ids](Id id) {
        ids.push_back(id);
        return true;
    });
    return ids;
}

void MovingRanges::edited(const Edit &edit)
{
    // Without places (none were asked for when the edit began) the ranges cannot follow; they
    // stay, and their owner learns the same from the edit.
    if (m_count == 0 || edit.position < 0)
        return;
    const PastEdit past = pastEdit(edit);
    const int removedEnd = past.position + past.removedUnits;
    const int delta = past.insertedUnits - past.removedUnits;
    bool emptied = false;
    // The blocks the edit reaches into lie side by side; only they can hold an emptied range.
    size_t firstTouched = m_blocks.size(), lastTouched = 0;
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        Block &block = *m_blocks[b];
        // Both comparisons are strict, so a block with an edge exactly at the position or at
        // removedEnd is walked entry by entry: m_insert decides about such edges, and a shifted
        // offset would pass it over.
        if (block.reach() < past.position)
            continue;
        if (block.minStart() > removedEnd) {
            block.offset += delta;
            continue;
        }
        firstTouched = std::min(firstTouched, b);
        lastTouched = b;
        // Each edge moves by the same rule, so the start order stays.
        for (Entry &e : block.entries) {
            const bool wasEmpty = e.start == e.end;
            const auto [s, end] =
                movedEdges(block.offset + e.start, block.offset + e.end, past, m_insert);
            e.start = s - block.offset;
            e.end = end - block.offset;
            emptied = emptied || (s == end && !wasEmpty);
        }
        block.refreshMaxEnd();
    }
    if (!emptied || m_empty == RangeEmpty::Keep)
        return;
    // Under Drop, add() takes no empty range, so those found here were emptied by this edit. The
    // entries are walked from the back because an erasure shifts the ones behind it.
    for (size_t b = firstTouched; b <= lastTouched; ++b) {
        Block &block = *m_blocks[b];
        for (int i = int(block.entries.size()) - 1; i >= 0; --i)
            if (block.entries[size_t(i)].start == block.entries[size_t(i)].end)
                eraseEntry(block, i);
        block.refreshMaxEnd();
    }
    std::erase_if(m_blocks, [](const std::unique_ptr<Block> &b) { return b->entries.empty(); });
}

void MovingRanges::replaced()
{
    clear();
}

} // namespace quorta
