// The Text menu's commands on the real text area, where positions are translated between UTF-16
// and UTF-8 and a range that starts inside a surrogate pair comes back widened to the pair.
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "markup/TextCommands.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace quorta {
namespace {

const TextCommand &command(const char *entry)
{
    for (const TextCommand &c : textCommands()) {
        if (!std::strcmp(c.entry, entry))
            return c;
    }
    throw std::runtime_error(std::string("no text command ") + entry);
}

struct AreaCase
{
    const char *name;
    const char *entry;
    const char *before;
    int selStart;
    int selLength;
    const char *after;
    int caret;
    friend void PrintTo(const AreaCase &c, std::ostream *os) { *os << c.name; }
};

class AreaTest : public ::testing::TestWithParam<AreaCase>
{
protected:
    TextArea area;
    ScintillaBuffer buffer{area};
};

TEST_P(AreaTest, EditsAtTheRightPlaceAndOneUndoTakesItBack)
{
    const AreaCase &c = GetParam();
    const QString before = QString::fromUtf8(c.before);
    buffer.setText(before);
    ASSERT_TRUE(buffer.setSelStart(c.selStart));
    ASSERT_TRUE(buffer.setSelLength(c.selLength));
    ASSERT_EQ(buffer.selStart(), c.selStart);
    ASSERT_EQ(buffer.selLength(), c.selLength);

    command(c.entry).run(buffer);
    EXPECT_EQ(buffer.text(), QString::fromUtf8(c.after));
    EXPECT_EQ(buffer.selStart(), c.caret);
    EXPECT_EQ(buffer.selLength(), 0);

    area.undo();
    EXPECT_EQ(buffer.text(), before);
    EXPECT_FALSE(area.isUndoAvailable());
}

// U+1F600 is one character of two UTF-16 units and four UTF-8 bytes.
#define SMILEY "\xF0\x9F\x98\x80"

INSTANTIATE_TEST_SUITE_P(
    Positions, AreaTest,
    ::testing::Values(
        AreaCase{"RewriteBehindUmlauts", "h5", "Größe<font size=3>", 12, 0, "Größe<font size=5>", 17},
        AreaCase{"RewriteQuotedColour", "bcolor", "ä<font color=\"#000000\">", 8, 0, "ä<font color=\"#6633FF\">", 22},
        // The unit before the caret is the second half of a pair: it begins no keyword.
        AreaCase{"CaretBehindPairBeforeSize", "h1", "a" SMILEY "size=3>", 3, 0,
                 "a" SMILEY "<font size=1></font>size=3>", 23},
        AreaCase{"CaretBehindPairBeforeFont", "h2", "a" SMILEY "font>", 3, 0, "a" SMILEY "<font size=2></font>font>", 23},
        AreaCase{"RewriteBehindPair", "h1", "a" SMILEY "size=3>", 4, 0, "a" SMILEY "size=1>", 9},
        AreaCase{"QuotedValueHoldsPair", "h1", SMILEY "size=\"" SMILEY "\">", 2, 4, SMILEY "size=1>", 8},
        // The character that follows "font" is a whole pair.
        AreaCase{"PairBehindFont", "h1", "xfont" SMILEY "!", 1, 4, "xfont" SMILEY "size=1 !", 14},
        AreaCase{"WrapSelectionWithPair", "bold", "x" SMILEY "y", 1, 2, "x<b>" SMILEY "</b>y", 10},
        AreaCase{"WrapWithSize", "h3", "x ä" SMILEY, 2, 3, "x <font size=3>ä" SMILEY "</font>", 25}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace quorta

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
