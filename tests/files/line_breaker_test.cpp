// The breaker on text that arrives whole and byte by byte: the breaks must not depend on where
// the pieces end.
#include "files/LineBreaker.h"

#include <gtest/gtest.h>

using quorta::LineBreaker;

namespace {

// Lengths and the limit count characters without the line end, so each row can be worked out by
// hand. LongLineBreaks holds 3 + 3 + 4 = 10 characters against a limit of 9, is broken at both
// places and leaves "</b>" with 4 as the longest.
struct BreakCase
{
    const char *name;
    qsizetype limit;
    const char *in;
    const char *out;
    qsizetype longestBefore;
    // In OnlyTheLongLine this is 6, not 4: the untouched "<a><b>" is now longer than the pieces of
    // the broken line.
    qsizetype longestAfter;
    friend void PrintTo(const BreakCase &c, std::ostream *os) { *os << c.name; }
};

class LineBreakerTest : public ::testing::TestWithParam<std::tuple<BreakCase, bool>>
{
};

TEST_P(LineBreakerTest, BreaksLongLinesBetweenAdjacentTagsOnly)
{
    const auto &[c, byteByByte] = GetParam();
    LineBreaker breaker(c.limit);
    QByteArray out;
    const QByteArray in(c.in);
    if (byteByByte) {
        // Single bytes put a piece's end between ">" and "<", between CR and LF and inside the
        // bytes of "ä".
        for (const char b : in)
            breaker.feed(QByteArrayView(&b, 1), out);
    } else {
        breaker.feed(in, out);
    }
    // The text may end without a line end, so what the breaker still holds of the last line comes
    // out only here.
    breaker.finish(out);
    EXPECT_EQ(out, QByteArray(c.out));
    EXPECT_EQ(breaker.longestBefore(), c.longestBefore);
    EXPECT_EQ(breaker.longestAfter(), c.longestAfter);
    // A break adds CR LF, two bytes: 10 bytes in and 14 out make 2 breaks.
    EXPECT_EQ(breaker.breaks(), (out.size() - in.size()) / 2);
}

// U+1F600 counts two characters, "ä" one.
#define SMILEY "\xF0\x9F\x98\x80"

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakerTest,
    ::testing::Combine(
        ::testing::Values(
            BreakCase{"ShortLineStays", 10, "<a><b></b>", "<a><b></b>", 10, 10},
            BreakCase{"LongLineBreaks", 9, "<a><b></b>", "<a>\r\n<b>\r\n</b>", 10, 4},
            BreakCase{"OnlyTheLongLine", 9, "<a><b>\r\n<i><i><i>x\n<p><p>",
                      "<a><b>\r\n<i>\r\n<i>\r\n<i>x\n<p><p>", 10, 6},
            BreakCase{"TextBetweenTagsIsNoPlace", 5, "<a> <b>x<c>", "<a> <b>x<c>", 11, 11},
            BreakCase{"LoneCrAndLfEndLines", 5, "<a><b>\r<a><b>\n<a>", "<a>\r\n<b>\r<a>\r\n<b>\n<a>", 6, 3},
            BreakCase{"CountsCharactersNotBytes", 7, "ä<a><b>" SMILEY, "ä<a>\r\n<b>" SMILEY, 9, 5},
            BreakCase{"NoLimitOnlyMeasures", -1, "<a><b>\r\n<c>", "<a><b>\r\n<c>", 6, 6},
            BreakCase{"EmptyText", 3, "", "", 0, 0}),
        ::testing::Bool()),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_ByteByByte" : "_Whole");
    });

// A line past the limit with nowhere to break must flow on, or one huge line would pile up in
// memory. The checks run without finish(), so the 1000 characters must already be out.
TEST(LineBreaker, HoldsBackNoMoreThanTheLimitOfALineWithoutPlaces)
{
    LineBreaker breaker(100);
    QByteArray out;
    const QByteArray run(1000, 'x');
    breaker.feed(run, out);
    EXPECT_EQ(out.size(), 1000);
    EXPECT_EQ(breaker.longestAfter(), 1000);
    EXPECT_EQ(breaker.breaks(), 0);
}

} // namespace

namespace {

// Ordinary lines pass in whole runs when only long lines need measuring; the breaks and the
// lines that matter come out the same as byte by byte.
TEST(LineBreaker, WholeRunsOfOrdinaryLinesGiveTheSameText)
{
    // Two of three lines hold a place between tags but are far too short to be broken there.
    QByteArray shortLines;
    for (int i = 0; i < 20000; ++i)
        shortLines += (i % 3 ? "<a><b>\r\n" : "<p>ä\n");
    QByteArray longLine;
    while (longLine.size() <= 1100000)
        longLine += "<i></i>";
    const QByteArray page = shortLines + longLine + "\r\n" + shortLines + "<p>";
    QByteArray broken = longLine;
    broken.replace("><", ">\r\n<");
    const QByteArray expected = shortLines + broken + "\r\n" + shortLines + "<p>";

    // The long line has 1100001 bytes, more than either fixed piece size, so it is cut across
    // pieces in the first two rounds.
    for (const qsizetype piece : {qsizetype(65536), qsizetype(1) << 20, page.size()}) {
        LineBreaker breaker(1000000, 250000);
        QByteArray out;
        for (qsizetype at = 0; at < page.size(); at += piece)
            breaker.feed(QByteArrayView(page.constData() + at, std::min(piece, page.size() - at)), out);
        breaker.finish(out);
        EXPECT_EQ(out, expected) << "pieces of " << piece;
        // The long line is ASCII, so its bytes equal its characters.
        EXPECT_EQ(breaker.longestBefore(), longLine.size());
        EXPECT_EQ(breaker.breaks(), (expected.size() - page.size()) / 2);
    }
}

} // namespace
