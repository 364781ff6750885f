// Bearbeiten › Lange Zeilen umbrechen on both buffers: only lines over 2,000 characters get CR LF
// between adjacent tags, the selection stays on the same text, and one undo takes it all back.
#include "text/MemoryBuffer.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "markup/LongLines.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.left(80).toStdString() << (s.size() > 80 ? "...\"" : "\"");
}

namespace quorta {
namespace {

// 2,008 characters; the two places to break are before index 2001 ("<b>") and 2004 ("</b>").
const QString kLong = QStringLiteral("<p>") + QString(1994, u'x') + QStringLiteral("</p><b></b>");
const QString kBroken = QStringLiteral("<p>") + QString(1994, u'x') + QStringLiteral("</p>\r\n<b>\r\n</b>");
// Exactly 2,000 characters: long enough to be slow for nobody, so it stays.
const QString kLimit = QStringLiteral("<p>") + QString(1990, u'x') + QStringLiteral("</p><b>");
// Five UTF-16 units before the long line: "ä", a character beyond the BMP, CR LF.
const QString kPrefix = QStringLiteral("ä\U0001F600\r\n");

struct BreakCase
{
    const char *name;
    QString before;
    int selStart;
    int selLength;
    QString after;
    int newSelStart;
    int newSelLength;
    qsizetype breaks;
    friend void PrintTo(const BreakCase &c, std::ostream *os) { *os << c.name; }
};

struct Kind
{
    const char *name;
    bool scintilla;
};

class LongLinesTest : public ::testing::TestWithParam<std::tuple<Kind, BreakCase>>
{
protected:
    void SetUp() override
    {
        if (std::get<0>(GetParam()).scintilla) {
            area = std::make_unique<TextArea>();
            buffer = std::make_unique<ScintillaBuffer>(*area);
        } else {
            buffer = std::make_unique<MemoryBuffer>();
        }
    }

    std::unique_ptr<TextArea> area;
    std::unique_ptr<Buffer> buffer;
};

TEST_P(LongLinesTest, BreaksOnlyLongLinesAndKeepsTheSelectionOnItsText)
{
    const BreakCase &c = std::get<1>(GetParam());
    buffer->setText(c.before);
    ASSERT_TRUE(buffer->setSelStart(c.selStart));
    ASSERT_TRUE(buffer->setSelLength(c.selLength));
    int changes = 0;
    buffer->setChangeHandler([&] { ++changes; });

    const LongLines::Result result = LongLines::breakLines(*buffer);
    EXPECT_EQ(buffer->text(), c.after);
    EXPECT_EQ(buffer->selStart(), c.newSelStart);
    EXPECT_EQ(buffer->selLength(), c.newSelLength);
    EXPECT_EQ(result.breaks, c.breaks);
    EXPECT_EQ(changes > 0, c.breaks > 0);

    if (area) {
        area->undo();
        EXPECT_EQ(buffer->text(), c.before);
        EXPECT_FALSE(area->isUndoAvailable());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongLinesTest,
    ::testing::Combine(
        ::testing::Values(Kind{"Memory", false}, Kind{"Scintilla", true}),
        ::testing::Values(
            BreakCase{"ShortLinesStay", QStringLiteral("<a><b>\r\n<c><d>"), 2, 5, QStringLiteral("<a><b>\r\n<c><d>"), 2,
                      5, 0},
            BreakCase{"TwoThousandCharactersStay", kLimit, 3, 0, kLimit, 3, 0, 0},
            BreakCase{"LongLineBreaksCaretAtStart", kLong, 0, 0, kBroken, 0, 0, 2},
            // A caret between "></p>" and "<b>" goes along with the text after it.
            BreakCase{"CaretAtAPlaceMovesWithTheTag", kLong, 2001, 0, kBroken, 2003, 0, 2},
            BreakCase{"CaretAtTheEnd", kLong, 2008, 0, kBroken, 2012, 0, 2},
            // Breaks at the selection's edges stay outside it.
            BreakCase{"SelectedTagStaysSelected", kLong, 2001, 3, kBroken, 2003, 3, 2},
            BreakCase{"SelectionAcrossBothBreaksGrows", kLong, 1000, 1005, kBroken, 1000, 1009, 2},
            BreakCase{"OnlyTheLongLineAmongShortOnes",
                      kPrefix + QStringLiteral("<a><b>\r\n") + kLong + QStringLiteral("\r\n<c><d>"), 1, 0,
                      kPrefix + QStringLiteral("<a><b>\r\n") + kBroken + QStringLiteral("\r\n<c><d>"), 1, 0, 2},
            BreakCase{"PositionsCountUtf16Units", kPrefix + kLong, 5 + 2004, 1, kPrefix + kBroken, 5 + 2008, 1, 2},
            BreakCase{"LongLineWithoutPlacesStays", QString(3000, u'x'), 10, 0, QString(3000, u'x'), 10, 0, 0})),
    [](const auto &info) {
        return std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
    });

TEST(LongLinesNote, SaysWhatWasDoneAndWhatIsStillSlow)
{
    EXPECT_EQ(LongLines::note({3, 100}), QStringLiteral("Lange Zeilen umgebrochen: 3 Zeilenwechsel eingefügt."));
    EXPECT_EQ(LongLines::note({0, 100}), QStringLiteral("Keine Zeile ist länger als 2.000 Zeichen."));
    EXPECT_TRUE(LongLines::note({0, 400000}).contains(QStringLiteral("400.000 Zeichen")));
}

} // namespace
} // namespace quorta

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
