/*
 * Runs ElementMarks::scan over small pages and compares the marks it returns, in page order, by
 * name, ordinal and position. Ordinals start at 0 for each name separately.
 */
#include "preview/ElementMarks.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace quorta;

namespace {

TEST(ElementMarks, ElementsAreFoundByTheirNameAndPlaceAmongThoseOfTheirName)
{
    // The p inside the comment and the one inside the script get no mark, and the quoted > does
    // not end its tag.
    const QString page = QStringLiteral(
        "<!-- <p>nicht --><P>eins</P><script>if (a<b) x = '<p>';</script><div class=x>"
        "<p title=\"a>b\">zwei</p></div><style>p{}</style><p>drei<br>");
    const ElementMarks found = ElementMarks::scan(page);
    QStringList seen;
    for (const ElementMarks::Mark &mark : found.marks) {
        EXPECT_EQ(page[mark.position], QLatin1Char('<'));
        seen << QStringLiteral("%1 %2").arg(mark.name).arg(mark.ordinal);
    }
    EXPECT_EQ(seen, QStringList({"p 0", "div 0", "p 1", "p 2", "br 0"}));
    EXPECT_EQ(found.positions().front(), page.indexOf(QLatin1String("<P>")));
}

// As the HTML tokenizer reads the page: the fallback of iframe and noembed is raw text, and a
// quote inside an unquoted value starts nothing.
TEST(ElementMarks, RawTextAsTheTokenizerReadsIt)
{
    // Were the quote in x'y to open a value, it would run to the quote at 62 and swallow the p at
    // 54.
    const QString page = QStringLiteral("<iframe><p></iframe><noembed><p></noembed><a href=x'y><p>z</a>'<p>");
    QStringList seen;
    for (const ElementMarks::Mark &mark : ElementMarks::scan(page).marks)
        seen << QStringLiteral("%1 %2 %3").arg(mark.name).arg(mark.ordinal).arg(mark.position);
    EXPECT_EQ(seen, QStringList({"p 0 54", "p 1 63"}));
}

// Nothing is compared: the test passes once scan has returned for each unfinished piece.
TEST(ElementMarks, BrokenMarkupEnds)
{
    for (const char *page : {"<", "<p", "<p title=\"", "<!--", "<script>", "<!DOCTYPE", "</", "<p><<<>>>"})
        ElementMarks::scan(QString::fromLatin1(page));
}

} // namespace
