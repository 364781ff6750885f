/*
 * Drives a LineDialog over a MemoryBuffer, without a window, and checks the text, caret and
 * selection it leaves. The values set on the dialog become captions, ok() builds an hr tag from
 * the captions and puts it in place of the selection, and cancel() leaves the buffer alone. A
 * table covers values and caret places; single tests cover repeated and cancelled use. The dialog
 * works on the buffer it was given, so the buffer must be declared first and outlive it.
 */
#include "dialogs/LineDialog.h"
#include "text/MemoryBuffer.h"

#include <gtest/gtest.h>

#include <optional>

// Readable failures: the text, not its UTF-16 units.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace quorta;

namespace {

const QString kPage = QStringLiteral("<p>Hallo Welt</p>");

struct TagCase
{
    const char *label;
    std::optional<int> width;  // nullopt: the scroll bar is left alone
    std::optional<int> size;
    int selStart, selLength;
    QString widthCaption, sizeCaption;
    QString text;              // the buffer after "&OK"
    int caret;
};

// Stands in the namespace of TagCase because gtest finds it by argument-dependent lookup; a
// failure then shows the label instead of raw bytes.
void PrintTo(const TagCase &c, std::ostream *os) { *os << c.label; }

class TagTable : public ::testing::TestWithParam<TagCase> {};

// The captions are compared before ok(), since the tag is made from them.
TEST_P(TagTable, OkInsertsTheTagOfTheCaptions)
{
    const TagCase &c = GetParam();
    MemoryBuffer buffer;
    buffer.setText(kPage);
    buffer.setSelStart(c.selStart);
    buffer.setSelLength(c.selLength);
    LineDialog dialog(buffer);
    if (c.width)
        dialog.setWidthValue(*c.width);
    if (c.size)
        dialog.setSizeValue(*c.size);

    EXPECT_EQ(dialog.widthCaption(), c.widthCaption);
    EXPECT_EQ(dialog.sizeCaption(), c.sizeCaption);
    dialog.ok();

    EXPECT_EQ(buffer.text(), c.text);
    EXPECT_EQ(buffer.selStart(), c.caret);
    EXPECT_EQ(buffer.selLength(), 0);
}

// The caret ends behind the inserted tag and its line end. For 40 and 3 the tag has 21 characters,
// plus 2 for the line end, and inserted at 17 that gives 40. With "Hallo" selected from 3, it is 3
// + 23 = 26.
INSTANTIATE_TEST_SUITE_P(
    Values, TagTable,
    ::testing::Values(
        TagCase{"untouched: the captions of a new dialog", std::nullopt, std::nullopt, 0, 0,
                QStringLiteral("0%"), QStringLiteral("0"),
                QStringLiteral("<hr width=0% size=0>\r\n") + kPage, 22},
        TagCase{"both at their maximum", 100, 10, 0, 0, QStringLiteral("100%"),
                QStringLiteral("10"), QStringLiteral("<hr width=100% size=10>\r\n") + kPage, 25},
        TagCase{"in between, at the end of the text", 40, 3, 17, 0, QStringLiteral("40%"),
                QStringLiteral("3"), kPage + QStringLiteral("<hr width=40% size=3>\r\n"), 40},
        TagCase{"the selection is replaced", 75, 2, 3, 5, QStringLiteral("75%"),
                QStringLiteral("2"), QStringLiteral("<p><hr width=75% size=2>\r\n Welt</p>"), 26},
        TagCase{"the whole text selected", 1, 1, 0, 17, QStringLiteral("1%"), QStringLiteral("1"),
                QStringLiteral("<hr width=1% size=1>\r\n"), 22},
        TagCase{"values past the ranges are held to them", 250, -4, 0, 0, QStringLiteral("100%"),
                QStringLiteral("0"), QStringLiteral("<hr width=100% size=0>\r\n") + kPage, 24}));

// The percent sign comes from the caption; tag() adds none of its own.
TEST(LineDialogTest, TagTakesTheCaptionsAsTheyStand)
{
    EXPECT_EQ(LineDialog::tag(QStringLiteral("40%"), QStringLiteral("3")),
              QStringLiteral("<hr width=40% size=3>\r\n"));
}

TEST(LineDialogTest, CancelInsertsNothingAndKeepsTheValuesForTheNextOk)
{
    MemoryBuffer buffer;
    buffer.setText(kPage);
    buffer.setSelStart(3);
    buffer.setSelLength(5);
    int changes = 0;
    // Set after the text and selection are prepared, so that only changes made through the dialog
    // are counted.
    buffer.setChangeHandler([&] { ++changes; });
    LineDialog dialog(buffer);
    dialog.setWidthValue(60);
    dialog.setSizeValue(4);

    dialog.cancel();
    EXPECT_EQ(buffer.text(), kPage);
    EXPECT_EQ(buffer.selStart(), 3);
    EXPECT_EQ(buffer.selLength(), 5);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(dialog.widthValue(), 60);
    EXPECT_EQ(dialog.sizeValue(), 4);

    // The next showing: "&OK" at once.
    dialog.ok();
    EXPECT_EQ(buffer.text(), QStringLiteral("<p><hr width=60% size=4>\r\n Welt</p>"));
    EXPECT_EQ(buffer.selStart(), 26);
    EXPECT_EQ(buffer.selLength(), 0);
    // Replacing the selected word by the tag is reported as one change, not as a removal and an
    // insertion.
    EXPECT_EQ(changes, 1);
}

TEST(LineDialogTest, ASecondOkInsertsTheSameTagAgain)
{
    MemoryBuffer buffer;
    LineDialog dialog(buffer);
    dialog.setWidthValue(50);
    dialog.setSizeValue(5);
    dialog.ok();
    dialog.ok();
    EXPECT_EQ(buffer.text(), QStringLiteral("<hr width=50% size=5>\r\n<hr width=50% size=5>\r\n"));
    // Each tag with its line end is 23 characters long. The second goes in at the caret the first
    // one left, so the caret ends at 46.
    EXPECT_EQ(buffer.selStart(), 46);
    EXPECT_EQ(buffer.selLength(), 0);
    EXPECT_EQ(dialog.widthCaption(), QStringLiteral("50%"));
    EXPECT_EQ(dialog.sizeCaption(), QStringLiteral("5"));
}

} // namespace
