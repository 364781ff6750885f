/*
 * Runs page sources through PreviewMarkup::prepare and checks what comes back together: the html
 * with an anchor behind each marked tag, and marks, the source positions of those tags. Anchor n
 * in the html belongs to marks[n], so a case compares both. A table of short pages pins exact
 * output; the limit tests build deep or long pages and count tags and text instead. Limits are
 * taken from PreviewMarkup's constants, so most expectations move along when a limit changes. The
 * tests share no state and need no order.
 */
#include "preview/PreviewMarkup.h"

#include <gtest/gtest.h>
#include <string_view>

using namespace quorta;
using namespace std::string_view_literals;

namespace {

// "{n}" in expected stands for the anchor of mark n.
QString withAnchors(QString expected)
{
    // Replaces {0} to {9} and nothing higher, so an expected text with ten marks or fewer is the
    // rule here. The table depth test relies on it too, as it asks for the anchor numbered
    // kMaxTableDepth.
    for (int i = 0; i < 10; ++i)
        expected.replace(QStringLiteral("{%1}").arg(i),
                         QStringLiteral("<a name=\"%1\"></a>").arg(PreviewMarkup::anchorName(i)));
    return expected;
}

struct MarkupCase
{
    const char *name;
    // A view that carries its length, because one case has a zero character in the middle; a plain
    // pointer would end the text there.
    std::u16string_view source;
    const char16_t *html;
    // Where the opening bracket of each marked tag stands in source, in UTF-16 units. In the
    // paragraphs case the first p with its text and end tag takes 8 characters, so the second P
    // starts at 8.
    std::vector<int> marks;
};

class PreviewMarkupTest : public testing::TestWithParam<MarkupCase>
{
};

TEST_P(PreviewMarkupTest, AnchorsFollowTextElementsAndMarksHoldTheirTags)
{
    const MarkupCase &c = GetParam();
    const PreviewMarkup page = PreviewMarkup::prepare(QStringView(c.source.data(), qsizetype(c.source.size())));
    EXPECT_EQ(page.html, withAnchors(QString::fromUtf16(c.html)));
    EXPECT_EQ(page.marks, c.marks);
}

// Marks count source characters, never the inserted anchors. In bodyAndCells the body tag takes 24
// characters, table 7 and tr 4, which puts the td at 35; table and tr get no mark of their own. In
// scriptAndTitleHoldNoTags the title takes 18 and the script 27, so the p behind them is at 45 and
// the p inside the title is passed over. The control character case needs its sv suffix to keep
// the zero character.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewMarkupTest,
    testing::Values(
        MarkupCase{"plainText", u"nur Text", u"nur Text", {}},
        MarkupCase{"paragraphs", u"<p>a</p><P align=center>b", u"<p>{0}a</p><P align=center>{1}b", {0, 8}},
        MarkupCase{"bodyAndCells", u"<body bgcolor=\"#C0C0C0\"><table><tr><td>x</td></tr></table>",
                   u"<body bgcolor=\"#C0C0C0\">{0}<table><tr><td>{1}x</td></tr></table>", {0, 35}},
        MarkupCase{"breaksAndLines", u"a<br>b<hr>", u"a<br>{0}b<hr>{1}", {1, 6}},
        MarkupCase{"noAnchorInsideALink", u"<a href=\"x\"><p>a</p></a><p>b", u"<a href=\"x\"><p>a</p></a><p>{0}b", {24}},
        MarkupCase{"commentHidesTags", u"<!-- <p> --><p>a", u"<!-- <p> --><p>{0}a", {12}},
        MarkupCase{"unendedCommentRunsToTheEnd", u"<p>a<!-- <p>b", u"<p>{0}a<!-- <p>b", {0}},
        MarkupCase{"scriptAndTitleHoldNoTags", u"<title><p></title><script>if (a<p) x</script><p>",
                   u"<title><p></title><script>if (a<p) x</script><p>{0}", {45}},
        MarkupCase{"quotedGreaterThan", u"<p title=\"a>b\">c", u"<p title=\"a>b\">{0}c", {0}},
        MarkupCase{"unendedTagRunsToTheEnd", u"<p>a<p title=\"b", u"<p>{0}a<p title=\"b", {0}},
        MarkupCase{"lessThanAsText", u"1 < 2 <3 <p>", u"1 < 2 <3 <p>{0}", {9}},
        MarkupCase{"selfClosedBreak", u"a<br/>b", u"a<br/>{0}b", {1}},
        MarkupCase{"controlCharactersBecomeSpaces", u"a\u0000b\u0007c\td\r\ne\u007F"sv, u"a b c\td\r\ne ", {}}),
    [](const testing::TestParamInfo<MarkupCase> &info) { return std::string(info.param.name); });

QString repeated(const QString &piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

TEST(PreviewMarkupLimits, TablesBeyondTheDepthLimitLoseTheirTagsButKeepTheirText)
{
    // Two levels too many. The kept cells take anchors 0 to kMaxTableDepth - 1 and the dropped
    // ones take none, so the td after the last end tag, outside all tables, must carry number
    // kMaxTableDepth. That it is kept at all shows the level count is back to zero by then.
    const int depth = PreviewMarkup::kMaxTableDepth + 2;
    const QString source = repeated(QStringLiteral("<table><tr><td>x"), depth)
                           + repeated(QStringLiteral("</td></tr></table>"), depth) + QStringLiteral("<td>y");
    const PreviewMarkup page = PreviewMarkup::prepare(source);
    EXPECT_EQ(page.html.count(QStringLiteral("<table>")), PreviewMarkup::kMaxTableDepth);
    EXPECT_EQ(page.html.count(QStringLiteral("</table>")), PreviewMarkup::kMaxTableDepth);
    EXPECT_EQ(page.html.count(QStringLiteral("<td>")), PreviewMarkup::kMaxTableDepth + 1);
    EXPECT_EQ(page.html.count(QLatin1Char('x')), depth);
    EXPECT_TRUE(page.html.endsWith(QStringLiteral("<td>") + withAnchors(QStringLiteral("{%1}y").arg(PreviewMarkup::kMaxTableDepth))));
}

TEST(PreviewMarkupLimits, UnclosedElementsBeyondTheDepthLimitAreLeftOut)
{
    // Nothing is closed here, so b and ul use up the depth between them. The li tags are expected
    // in full, all 1000, which means they do not count towards kMaxDepth.
    const PreviewMarkup page = PreviewMarkup::prepare(repeated(QStringLiteral("<b><ul><li>x"), 1000));
    EXPECT_EQ(page.html.count(QStringLiteral("<b>")) + page.html.count(QStringLiteral("<ul>")), PreviewMarkup::kMaxDepth);
    EXPECT_EQ(page.html.count(QStringLiteral("<li>")), 1000);
    EXPECT_EQ(page.html.count(QLatin1Char('x')), 1000);
}

TEST(PreviewMarkupLimits, ClosedElementsNeverReachTheDepthLimit)
{
    // An end tag has to give its level back: 2000 elements open in turn, but no more than one is
    // open at a time.
    const PreviewMarkup page = PreviewMarkup::prepare(repeated(QStringLiteral("<b>x</b><font size=2>y</font>"), 1000));
    EXPECT_EQ(page.html.count(QStringLiteral("<b>")), 1000);
    EXPECT_EQ(page.html.count(QStringLiteral("<font size=2>")), 1000);
}

TEST(PreviewMarkupLimits, ALargePageGetsItsMarksSpreadOverIt)
{
    // One piece is 15 characters, so the page has 300000 and gap is that divided by kMaxMarks.
    const QString source = repeated(QStringLiteral("<p>Absatz</p>\r\n"), 20000);
    const PreviewMarkup page = PreviewMarkup::prepare(source);
    const qsizetype gap = source.size() / PreviewMarkup::kMaxMarks;
    ASSERT_LE(page.marks.size(), size_t(PreviewMarkup::kMaxMarks));
    // A mark can only sit at a paragraph's start, so each distance is rounded up to a multiple of
    // 15 and the marks come out somewhat fewer than kMaxMarks. A tenth is allowed for that.
    EXPECT_GE(page.marks.size(), size_t(PreviewMarkup::kMaxMarks) * 9 / 10);
    for (size_t i = 1; i < page.marks.size(); ++i)
        ASSERT_GE(page.marks[i] - page.marks[i - 1], gap) << i;
    // The last mark must lie near the end. Without this, marks spent on the first part of the page
    // would pass as well.
    EXPECT_GE(page.marks.back(), source.size() - 2 * gap);
    EXPECT_EQ(page.html.count(QStringLiteral("<a name=")), qsizetype(page.marks.size()));
}

TEST(PreviewMarkupPictures, PicturesAndBackgroundsAreNoticed)
{
    // Bold text alone sets no flag, while a tag in capitals and a background attribute both do.
    EXPECT_FALSE(PreviewMarkup::prepare(u"<p>Text <b>fett</b>").pictures);
    EXPECT_TRUE(PreviewMarkup::prepare(u"<p><IMG SRC=\"a.gif\">").pictures);
    EXPECT_TRUE(PreviewMarkup::prepare(u"<body background=\"b.jpg\">").pictures);
}

TEST(PreviewMarkupAnchors, AnchorNamesRoundTripAndOthersAreNotMarks)
{
    EXPECT_EQ(PreviewMarkup::markOfAnchor(PreviewMarkup::anchorName(0)), 0);
    EXPECT_EQ(PreviewMarkup::markOfAnchor(PreviewMarkup::anchorName(4711)), 4711);
    EXPECT_EQ(PreviewMarkup::markOfAnchor(QStringLiteral("oben")), -1);
    // The whole name has to match: a valid anchor name with one more letter is a page's own
    // anchor. Marks count from 0, so -1 cannot be mistaken for one.
    EXPECT_EQ(PreviewMarkup::markOfAnchor(PreviewMarkup::anchorName(1) + QLatin1Char('x')), -1);
}

TEST(PreviewMarkupJunk, EveryCharacterValueGoesThroughWithoutControlCharacters)
{
    QString source;
    for (char16_t c = 0; c < 0x3000; ++c)
        source += QChar(c);
    // After the 12288 single characters come stray brackets and a tag whose quote is never closed,
    // so the page also ends in the middle of an attribute.
    source += QStringLiteral("<p><<<>>>\"'<a href='");
    const PreviewMarkup page = PreviewMarkup::prepare(source);
    for (QChar c : page.html)
        ASSERT_FALSE(c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r');
    // Control characters are exchanged one for one and anchors only add, so the result cannot be
    // shorter than the source.
    EXPECT_GE(page.html.size(), source.size());
}

} // namespace

namespace {

TEST(PreviewMarkupLimits, LargerPagesKeepFewerTableLevels)
{
    EXPECT_EQ(PreviewMarkup::tableDepthFor(0), PreviewMarkup::kMaxTableDepth);
    // A level costs a halving of the allowed size: the budget shifted right by the full depth is
    // the largest page that still gets it, and one character more loses a level.
    EXPECT_EQ(PreviewMarkup::tableDepthFor(PreviewMarkup::kTableBudget >> PreviewMarkup::kMaxTableDepth),
              PreviewMarkup::kMaxTableDepth);
    EXPECT_EQ(PreviewMarkup::tableDepthFor((PreviewMarkup::kTableBudget >> PreviewMarkup::kMaxTableDepth) + 1),
              PreviewMarkup::kMaxTableDepth - 1);
    // However large the page, one level is left, so simple layout tables keep their cells.
    EXPECT_EQ(PreviewMarkup::tableDepthFor(100'000'000), 1);

    // A page too large for two levels: the inner table's tags go, its text stays.
    QString page = QStringLiteral("<table><tr><td><table><tr><td>innen</td></tr></table></td></tr></table>");
    // The filler alone is half the budget, so with the tables in front the page ends up at the one
    // level that is always left.
    page += QString(PreviewMarkup::kTableBudget / 2, QLatin1Char('x'));
    const PreviewMarkup prepared = PreviewMarkup::prepare(page);
    EXPECT_EQ(prepared.html.count(QStringLiteral("<table>")), 1);
    EXPECT_EQ(prepared.html.count(QStringLiteral("<td>")), 1);
    EXPECT_EQ(prepared.html.count(QStringLiteral("</table>")), 1);
    EXPECT_TRUE(prepared.html.contains(QStringLiteral("innen")));
}

} // namespace
