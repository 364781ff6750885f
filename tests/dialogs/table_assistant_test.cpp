/*
 * Checks the table markup that TableAssistant writes, without any window. Settings are stored
 * through setters, and one of four calls then wraps or replaces the buffer's selection and leaves
 * the caret behind the inserted text. A table of cases covers the markup; the single tests cover
 * the starting values and the settings that react to each other.
 */
#include "dialogs/TableAssistant.h"
#include "text/MemoryBuffer.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace quorta;

namespace {

enum class Press { Begin, End, Row, Cell };

struct MarkupCase
{
    const char *label;
    Press press;
    QString height, width;
    // -1 leaves setBorder() uncalled, so the case sees the border as created.
    int border;
    // false also means "not touched": the alignment stays at its initial right.
    bool left;
    bool span;
    QString colnum;
    int selStart, selLength;  // in "ab Name cd"
    QString text;             // the buffer afterwards
    int caret;
};

void PrintTo(const MarkupCase &c, std::ostream *os) { *os << c.label; }

class TableMarkup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(TableMarkup, ReplacesTheSelectionAndLeavesTheCaretAfterIt)
{
    const MarkupCase &c = GetParam();
    MemoryBuffer buffer;
    buffer.setText(QStringLiteral("ab Name cd"));
    int changes = 0;
    // Installed after setText(), so filling the buffer is not counted. The check further down asks
    // for at least one change, because a piece may be written in several.
    buffer.setChangeHandler([&] { ++changes; });
    buffer.setSelStart(c.selStart);
    buffer.setSelLength(c.selLength);
    TableAssistant table(buffer);
    table.setHeight(c.height);
    table.setWidth(c.width);
    if (c.border >= 0)
        table.setBorder(c.border);
    if (c.left)
        table.chooseLeft();
    table.setSpan(c.span);
    // Set even when span is off. The case "cell without span" passes 3 and must still give a plain
    // cell.
    table.setColnum(c.colnum);

    // row() writes a tr element and cell() a td element; both wrap the selection, while the two
    // table calls put their tag in its place.
    switch (c.press) {
    case Press::Begin: table.beginTable(); break;
    case Press::End: table.endTable(); break;
    case Press::Row: table.row(); break;
    case Press::Cell: table.cell(); break;
    }

    EXPECT_EQ(buffer.text(), c.text);
    EXPECT_EQ(buffer.selStart(), c.caret);
    EXPECT_EQ(buffer.selLength(), 0);
    EXPECT_GE(changes, 1);
}

// The carets can be recomputed from the text. The opening tag as created has 48 characters
// including the space and the line end, so from 3 it ends at 51. A spanning cell around "Name"
// takes 14 + 4 + 5 + 2 = 25 and ends at 28. Empty settings are written as they are, with nothing
// after the equals sign.
INSTANTIATE_TEST_SUITE_P(
    Pieces, TableMarkup,
    ::testing::Values(
        MarkupCase{"opening tag as created: empty values, border 0, right", Press::Begin, {}, {}, -1,
                   false, false, {}, 3, 0,
                   QStringLiteral("ab <table height= width= border=0 align=\"right\"> \r\nName cd"), 51},
        MarkupCase{"opening tag with values, left, replacing the selection", Press::Begin,
                   QStringLiteral("200"), QStringLiteral("80%"), 10, true, false, {}, 3, 4,
                   QStringLiteral("ab <table height=200 width=80% border=10 align=\"left\"> \r\n cd"), 57},
        MarkupCase{"closing tag without a line end", Press::End, {}, {}, -1, false, false, {}, 10, 0,
                   QStringLiteral("ab Name cd</table>"), 18},
        MarkupCase{"empty row at the caret", Press::Row, {}, {}, -1, false, false, {}, 0, 0,
                   QStringLiteral("<tr></tr>\r\nab Name cd"), 11},
        MarkupCase{"row around the selection", Press::Row, {}, {}, -1, false, false, {}, 3, 4,
                   QStringLiteral("ab <tr>Name</tr>\r\n cd"), 18},
        MarkupCase{"row around the whole text", Press::Row, {}, {}, -1, false, false, {},
                   0, 10, QStringLiteral("<tr>ab Name cd</tr>\r\n"), 21},
        MarkupCase{"cell without span", Press::Cell, {}, {}, -1, false, false, QStringLiteral("3"), 3, 4,
                   QStringLiteral("ab <td>Name</td>\r\n cd"), 18},
        MarkupCase{"cell spanning three columns", Press::Cell, {}, {}, -1, false, true,
                   QStringLiteral("3"), 3, 4, QStringLiteral("ab <td colspan=3>Name</td>\r\n cd"), 28},
        MarkupCase{"span with an empty column count", Press::Cell, {}, {}, -1, false, true, {}, 3, 4,
                   QStringLiteral("ab <td colspan=>Name</td>\r\n cd"), 27},
        MarkupCase{"empty cell at the caret", Press::Cell, {}, {}, -1, false, false, {}, 10, 0,
                   QStringLiteral("ab Name cd<td></td>\r\n"), 21}));

// These values decide what the first opening tag looks like if the user changes nothing.
TEST(TableAssistant, StartsAsCreated)
{
    MemoryBuffer buffer;
    TableAssistant table(buffer);
    EXPECT_EQ(table.alignment(), QStringLiteral("right"));
    EXPECT_EQ(table.border(), QStringLiteral("0"));
    EXPECT_TRUE(table.height().isEmpty());
    EXPECT_TRUE(table.width().isEmpty());
    EXPECT_TRUE(table.colnum().isEmpty());
    EXPECT_FALSE(table.span());
    EXPECT_FALSE(table.colnumVisible());
}

// The two options exclude each other, so returning to right needs its own call.
TEST(TableAssistant, AlignmentFollowsTheLastOptionChosen)
{
    MemoryBuffer buffer;
    TableAssistant table(buffer);
    table.chooseLeft();
    EXPECT_EQ(table.alignment(), QStringLiteral("left"));
    table.chooseRight();
    EXPECT_EQ(table.alignment(), QStringLiteral("right"));
}

// Hiding the count must not clear it: 4 is still there when the span is switched on again.
// Visibility is read right after each setter, with no other call in between.
TEST(TableAssistant, SettingTheSpanShowsAndHidesTheCountAtOnceAndKeepsItsText)
{
    MemoryBuffer buffer;
    TableAssistant table(buffer);
    table.setSpan(true);
    EXPECT_TRUE(table.colnumVisible());
    table.setColnum(QStringLiteral("4"));
    table.setSpan(false);
    EXPECT_FALSE(table.colnumVisible());
    EXPECT_EQ(table.colnum(), QStringLiteral("4"));
    table.setSpan(true);
    EXPECT_TRUE(table.colnumVisible());
    EXPECT_EQ(table.colnum(), QStringLiteral("4"));

    // The same value again is no change, so no reaction either.
    table.setSpan(true);
    EXPECT_TRUE(table.colnumVisible());
}

// No padding and no sign. Going back to 0 after 10 shows that the text is rebuilt and not left
// over.
TEST(TableAssistant, BorderCaptionIsThePlainDecimalValue)
{
    MemoryBuffer buffer;
    TableAssistant table(buffer);
    table.setBorder(7);
    EXPECT_EQ(table.border(), QStringLiteral("7"));
    table.setBorder(10);
    EXPECT_EQ(table.border(), QStringLiteral("10"));
    table.setBorder(0);
    EXPECT_EQ(table.border(), QStringLiteral("0"));
}

} // namespace
