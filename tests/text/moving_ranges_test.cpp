/*
 * Checks ranges that follow the edits of a text, under each of the four rules for text inserted at
 * their edges. A MovingRanges set hears of edits through the buffer's feed and moves its ranges at
 * once, while mapRange() carries a range of an older revision forward through the edits the feed
 * remembers; the two have to agree. A table covers the edits at each edge on both kinds of buffer,
 * random edits compare thousands of ranges with a plain model, and the last test drives a feed
 * without a buffer. The buffer has to be read after an edit before ranges are looked at, which
 * edit() does.
 */
#include "buffer_kinds.h"

#include "text/MovingRanges.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace quorta {

void PrintTo(const MarkRange &r, std::ostream *os)
{
    *os << "[" << r.start << ", " << r.end() << ")";
}

namespace test {
namespace {

// 40 characters; the range under test is [10, 20).
const QString kText = QStringLiteral("0123456789abcdefghijABCDEFGHIJ0123456789");

// One edit and its outcome. after[i] belongs to kRules[i], so both have to keep the same order.
// With start -1 the second number still counts: {-1, 5} means gone under Drop and an empty range
// at 5 under Keep.
struct EditCase
{
    const char *name;
    int at;
    int removed;
    const char *inserted;
    // [start, end) afterwards for StayOut, ExpandAtStart, ExpandAtEnd, Expand; start -1: it
    // went, when empty ranges drop.
    int after[4][2];
};

// Each edit against the range [10, 20) under each insert rule.
const EditCase kEdits[] = {
    {"insert before", 5, 0, "xy", {{12, 22}, {12, 22}, {12, 22}, {12, 22}}},
    {"insert inside", 15, 0, "xy", {{10, 22}, {10, 22}, {10, 22}, {10, 22}}},
    {"insert at the start", 10, 0, "xy", {{12, 22}, {10, 22}, {12, 22}, {10, 22}}},
    {"insert at the end", 20, 0, "xy", {{10, 20}, {10, 20}, {10, 22}, {10, 22}}},
    {"insert after", 25, 0, "xy", {{10, 20}, {10, 20}, {10, 20}, {10, 20}}},
    {"remove across the start", 8, 4, "", {{8, 16}, {8, 16}, {8, 16}, {8, 16}}},
    {"remove across the end", 18, 4, "", {{10, 18}, {10, 18}, {10, 18}, {10, 18}}},
    {"remove inside", 12, 3, "", {{10, 17}, {10, 17}, {10, 17}, {10, 17}}},
    {"remove the whole range and more", 5, 20, "", {{-1, 5}, {-1, 5}, {-1, 5}, {-1, 5}}},
    {"remove exactly the range", 10, 10, "", {{-1, 10}, {-1, 10}, {-1, 10}, {-1, 10}}},
    // A replacement's new text comes behind the removed one: an edge inside goes to its start.
    {"replace across the start", 8, 4, "xy", {{8, 18}, {8, 18}, {8, 18}, {8, 18}}},
    {"replace across the end", 18, 4, "xyz", {{10, 18}, {10, 18}, {10, 18}, {10, 18}}},
    {"replace exactly the range", 10, 10, "xyz", {{-1, 10}, {-1, 10}, {10, 13}, {10, 13}}},
    {"replace just before the range", 7, 3, "wxyz", {{11, 21}, {7, 21}, {11, 21}, {7, 21}}},
};

// Tests use the index in this array to pick the matching column of a table.
const unsigned kRules[4] = {StayOut, ExpandAtStart, ExpandAtEnd, Expand};

void edit(Buffer &buffer, int at, int removed, const QString &text)
{
    buffer.setSelStart(at);
    buffer.setSelLength(removed);
    buffer.setSelText(text);
    // The text area tells an edit at the next read of its content.
    (void)buffer.length();
    (void)buffer.utf8Range(0, 0);
}

class MovingRangesTest : public testing::TestWithParam<BufferKind>
{
protected:
    // The buffer is made here and not when the parameters are listed, because that kind may be a
    // widget that needs the QApplication.
    void SetUp() override
    {
        m_under = GetParam().make();
        buffer().setText(kText);
    }
    Buffer &buffer() { return m_under->buffer(); }

    std::unique_ptr<BufferUnderTest> m_under;
};

TEST_P(MovingRangesTest, EditsAtEachEdgeUnderEachRule)
{
    for (const EditCase &c : kEdits) {
        // Fourteen edits under four rules, with empty ranges kept or dropped, make 112 rounds for
        // each kind of buffer.
        for (int rule = 0; rule < 4; ++rule) {
            for (const RangeEmpty empty : {RangeEmpty::Keep, RangeEmpty::Drop}) {
                SCOPED_TRACE(std::string(c.name) + ", rule " + std::to_string(rule) +
                             (empty == RangeEmpty::Keep ? ", empty kept" : ", empty dropped"));
                // The text is set before the range is added, since a new text takes ranges away
                // and counts as a revision of its own.
                buffer().setText(kText);
                MovingRanges ranges(buffer().edits(), kRules[rule], empty);
                const MovingRanges::Id id = ranges.add(10, 20);
                const quint64 before = buffer().edits().revision();
                edit(buffer(), c.at, c.removed, QString::fromLatin1(c.inserted));
                // A replacement both removes and inserts but still counts as one revision.
                EXPECT_EQ(buffer().edits().revision(), before + 1);

                // Turns the table's ends into a length: {8, 16} becomes {8, 8}. For {-1, 5}
                // nothing is expected under Drop and {5, 0} under Keep.
                const int *want = c.after[rule];
                std::optional<MarkRange> expected;
                if (want[0] >= 0)
                    expected = MarkRange{want[0], want[1] - want[0]};
                else if (empty == RangeEmpty::Keep)
                    expected = MarkRange{want[1], 0};
                EXPECT_EQ(ranges.contains(id), expected.has_value());
                if (expected)
                    EXPECT_EQ(ranges.range(id), *expected);
                // The same range of the older revision maps onto today's text alike.
                EXPECT_EQ(mapRange(buffer().edits(), {10, 10}, before, kRules[rule], empty), expected);
            }
        }
    }
}

TEST_P(MovingRangesTest, AnEmptyRangeMeetsTextTypedAtItByTheRule)
{
    // Start and end edges both at 10; "xy" typed there.
    const int after[4][2] = {{12, 12}, {10, 10}, {12, 12}, {10, 12}};
    // Under StayOut the start moves behind the new text to 12 while the end alone would stay at
    // 10. The range must not turn inside out, so it ends up empty at 12. Under Expand the start
    // stays and the end moves, which gives [10, 12).
    for (int rule = 0; rule < 4; ++rule) {
        SCOPED_TRACE(rule);
        buffer().setText(kText);
        MovingRanges ranges(buffer().edits(), kRules[rule], RangeEmpty::Keep);
        const MovingRanges::Id id = ranges.add(10, 10);
        edit(buffer(), 10, 0, QStringLiteral("xy"));
        EXPECT_EQ(ranges.range(id), (MarkRange{after[rule][0], after[rule][1] - after[rule][0]}));
    }
    // An empty range that would drop is never taken.
    MovingRanges dropping(buffer().edits(), Expand, RangeEmpty::Drop);
    // The set gives back kNone instead of an id, and nothing is stored.
    EXPECT_EQ(dropping.add(5, 5), MovingRanges::kNone);
    EXPECT_TRUE(dropping.isEmpty());
}

TEST_P(MovingRangesTest, ANewTextTakesTheRangesAwayAndNoOlderRangeMapsOntoIt)
{
    MovingRanges ranges(buffer().edits(), Expand, RangeEmpty::Keep);
    ranges.add(10, 20);
    ranges.add(30, 35);
    const quint64 before = buffer().edits().revision();
    edit(buffer(), 0, 0, QStringLiteral("x"));
    buffer().setText(kText);
    // The edit and the new text count one revision each.
    EXPECT_EQ(buffer().edits().revision(), before + 2);
    EXPECT_TRUE(ranges.isEmpty());
    // The new text breaks the chain of edits, so even a range that may be empty has no place in
    // it.
    EXPECT_EQ(mapRange(buffer().edits(), {10, 10}, before, Expand, RangeEmpty::Keep), std::nullopt);
    // From the new text's own revision on it maps again, while someone asks for UTF-16 places.
    const quint64 fresh = buffer().edits().revision();
    ranges.add(0, 1);
    EXPECT_EQ(mapRange(buffer().edits(), {10, 10}, fresh, Expand, RangeEmpty::Keep), (MarkRange{10, 10}));
    edit(buffer(), 0, 0, QStringLiteral("ab"));
    EXPECT_EQ(mapRange(buffer().edits(), {10, 10}, fresh, Expand, RangeEmpty::Keep), (MarkRange{12, 10}));
}

INSTANTIATE_TEST_SUITE_P(All, MovingRangesTest, testing::Values(kMemory, kScintilla),
                         [](const testing::TestParamInfo<BufferKind> &info) { return info.param.name; });

TEST(MovingRanges, ThousandsFollowRandomEditsAsEachWouldAlone)
{
    // Many blocks, ranges nested and overlapping, edits all over: every range lands where the
    // rule puts it when moved on its own.
    for (const unsigned rule : kRules) {
        SCOPED_TRACE(rule);
        MemoryBuffer buffer;
        buffer.setText(QString(20000, u'x'));
        MovingRanges ranges(buffer.edits(), rule, RangeEmpty::Drop);
        // A fixed seed for each rule makes a failing run repeat exactly.
        std::mt19937 random(int(rule) + 7);
        std::vector<std::pair<MovingRanges::Id, MarkRange>> model;
        for (int i = 0; i < 3000; ++i) {
            // The largest start is 18999 and the largest length 900, so a range ends at 19899 at
            // most and fits into the 20000 characters. Every tenth one may be long, which gives
            // nesting and overlaps.
            const int start = int(random() % 19000);
            const int length = 1 + int(random() % (i % 10 == 0 ? 900 : 40));
            model.emplace_back(ranges.add(start, start + length), MarkRange{start, length});
        }
        for (int step = 0; step < 300; ++step) {
            // The text cannot run empty: 300 steps remove at most 29 characters each, 8700 in all.
            const int at = int(random() % quint32(buffer.length()));
            // The second factor is 0 or 1, so about half of the steps only insert.
            const int removed = int(random() % 30) * int(random() % 2);
            const int inserted = int(random() % 20);
            // Built before the buffer changes, because the removal is clipped to the old length.
            // With 5 characters left behind the position, a removal of 20 is recorded as 5.
            const PastEdit past{at, std::min(removed, buffer.length() - at), inserted};
            buffer.setSelStart(at);
            buffer.setSelLength(removed);
            buffer.setSelText(QString(inserted, u'y'));
            // The model moves each range on its own and drops it once it is empty, as
            // RangeEmpty::Drop asks of the set.
            std::erase_if(model, [&](auto &m) {
                m.second = movedRange(m.second, past, rule);
                return m.second.isEmpty();
            });
            if (step % 50 == 0) {
                // Some go, some come, between the edits.
                for (int n = 0; n < 20 && !model.empty(); ++n) {
                    // Takes the range out of the set and the model together; the two must hold the
                    // same ids.
                    const size_t k = random() % model.size();
                    ranges.remove(model[k].first);
                    model.erase(model.begin() + qsizetype(k));
                }
                const int start = int(random() % quint32(buffer.length() - 10));
                model.emplace_back(ranges.add(start, start + 5), MarkRange{start, 5});
            }
        }
        // Equal sizes show that the set holds nothing beyond the model, which the loop below could
        // not notice.
        ASSERT_EQ(ranges.size(), int(model.size()));
        for (const auto &[id, range] : model)
            ASSERT_EQ(ranges.range(id), range) << id;
        // In start order.
        const auto all = ranges.all();
        for (size_t i = 1; i < all.size(); ++i)
            ASSERT_LE(all[i - 1].second.start, all[i].second.start);
    }
}

TEST(MovingRanges, FindsTheRangesThatReachIntoAStretch)
{
    MemoryBuffer buffer;
    buffer.setText(kText);
    MovingRanges ranges(buffer.edits(), StayOut, RangeEmpty::Drop);
    const MovingRanges::Id a = ranges.add(2, 5), b = ranges.add(5, 9), c = ranges.add(3, 30);
    // Ends are exclusive: a is [2, 5) and does not reach into [5, 6). The answer comes in start
    // order, so c at 3 stands before b at 5.
    EXPECT_EQ(ranges.in(5, 6), (std::vector<MovingRanges::Id>{c, b}));
    // With true, a range that only touches the stretch counts as well, which brings in a.
    EXPECT_EQ(ranges.in(5, 6, true), (std::vector<MovingRanges::Id>{a, c, b}));
    EXPECT_EQ(ranges.firstIn(9, 12), c);
    EXPECT_EQ(ranges.firstIn(30, 40), MovingRanges::kNone);
    EXPECT_EQ(ranges.firstIn(30, 40, true), c);
}

TEST(EditFeed, MapsNoRangeThroughAnEditWithoutPlacesOrOneItForgot)
{
    EditFeed feed;
    // An edit with all its places known: one unit inserted at 0, so every told copy moves a later
    // range by one.
    Edit placed;
    placed.position = 0;
    placed.removedUnits = 0;
    placed.insertedUnits = 1;
    const quint64 start = feed.revision();
    feed.tellEdited(placed);
    EXPECT_EQ(mapRange(feed, {5, 5}, start, StayOut, RangeEmpty::Keep), (MarkRange{6, 5}));
    // Nobody had asked for UTF-16 places.
    feed.tellEdited(Edit{});
    // One edit without places anywhere on the way is enough to make the mapping fail, although the
    // edit before it was complete.
    EXPECT_EQ(mapRange(feed, {5, 5}, start, StayOut, RangeEmpty::Keep), std::nullopt);
    // Starts behind the edit without places, so that only the number of remembered edits matters
    // from here on.
    const quint64 later = feed.revision();
    for (size_t i = 0; i < EditFeed::kPastEdits; ++i)
        feed.tellEdited(placed);
    // Exactly kPastEdits edits lie between, all still remembered, and each moves the range by one.
    EXPECT_EQ(mapRange(feed, {5, 5}, later, StayOut, RangeEmpty::Keep), (MarkRange{5 + int(EditFeed::kPastEdits), 5}));
    feed.tellEdited(placed);
    // One edit more pushes out the first one after this revision, and a chain with a gap maps
    // nothing.
    EXPECT_EQ(mapRange(feed, {5, 5}, later, StayOut, RangeEmpty::Keep), std::nullopt);
    // A revision yet to come maps nothing.
    EXPECT_EQ(mapRange(feed, {5, 5}, feed.revision() + 1, StayOut, RangeEmpty::Keep), std::nullopt);
}

} // namespace
} // namespace test
} // namespace quorta

int main(int argc, char **argv)
{
    // Set first, because the QApplication reads it when it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
