/*
 * Checks the reading and rewriting of a page's body tag. A read case goes as plain text to
 * backgroundPicture and recognisedColour, whose results are compared as optionals. A write case
 * fills a MemoryBuffer with text and caret, has composeBodyTag build the tag and rewriteBody put
 * it in, then looks at the buffer. The list indexes in the read cases are positions in the colour
 * list, whose order the last test pins down.
 */
#include "text/MemoryBuffer.h"
#include "settings/BodyTag.h"

#include <gtest/gtest.h>
#include <optional>

// Readable values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace quorta;

namespace {

// 88 characters with both CR LF pairs (47 + 41), so the caret of 88 in the first write case is the
// end of the page.
const QString kTemplate = QStringLiteral("<html><title>Hier Seitenname eingeben</title>\r\n"
                                         "<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">\r\n");

struct ReadCase
{
    const char *label;
    QString text;
    // nullopt means that no picture was found; an empty string is a find, as in background="". The
    // two never compare equal.
    std::optional<QString> picture;
    std::optional<int> background;  // list index found after "bgcolor="
    std::optional<int> link;        // list index found after "link="
};

// GoogleTest finds this overload through the namespace of the case type. Without it a failing case
// would be shown as raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.label; }

class ReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTable, FindsWhatTheFirstAttributesHold)
{
    const ReadCase &c = GetParam();
    EXPECT_EQ(bodytag::backgroundPicture(c.text), c.picture);
    // The number leads from the start of the attribute name to the digits: 8 for bgcolor= plus 2
    // for quote and hash sign gives 10, and 5 plus 2 gives 7 for link=.
    EXPECT_EQ(bodytag::recognisedColour(c.text, QStringLiteral("bgcolor="), 10), c.background);
    EXPECT_EQ(bodytag::recognisedColour(c.text, QStringLiteral("link="), 7), c.link);
}

// In the vlink case the search for link= already matches inside vlink=, so FF0000 gives 3 before
// the real link attribute is reached. Where '? and xx fill the two skipped places, 000000 still
// gives 1 and 33FFFF gives 8.
INSTANTIATE_TEST_SUITE_P(
    Pages, ReadTable,
    ::testing::Values(
        ReadCase{"new-page template", kTemplate, std::nullopt, 0, 5},
        ReadCase{"red and yellow", QStringLiteral("<body bgcolor=\"#FF0000\" link=\"#FFFF00\">"),
                 std::nullopt, 3, 6},
        ReadCase{"small letters are not recognised", QStringLiteral("<body bgcolor=\"#ff0000\" link=\"#33ff33\">"),
                 std::nullopt, std::nullopt, std::nullopt},
        ReadCase{"attribute in capitals is not recognised",
                 QStringLiteral("<body BGCOLOR=\"#FF0000\" LINK=\"#FFFF00\">"), std::nullopt, std::nullopt,
                 std::nullopt},
        ReadCase{"first link= counts, inside vlink=", QStringLiteral("<body vlink=\"#FF0000\" link=\"#33FFFF\">"),
                 std::nullopt, std::nullopt, 3},
        ReadCase{"the two characters before the digits are not examined",
                 QStringLiteral("<body bgcolor='?000000' link=xx33FFFF>"), std::nullopt, 1, 8},
        ReadCase{"unknown code", QStringLiteral("<body bgcolor=\"#123456\">"), std::nullopt, std::nullopt,
                 std::nullopt},
        ReadCase{"digits cut off by the end of the text", QStringLiteral("<body bgcolor=\"#C0C0"),
                 std::nullopt, std::nullopt, std::nullopt},
        ReadCase{"picture keeps its letter case", QStringLiteral("<body background=\"Sky.GIF\" link=\"#6633FF\">"),
                 QStringLiteral("Sky.GIF"), std::nullopt, 5},
        ReadCase{"empty picture name", QStringLiteral("<body background=\"\">"), QString(), std::nullopt,
                 std::nullopt},
        ReadCase{"picture and colour both present", QStringLiteral("<body background=\"a.gif\" bgcolor=\"#000000\">"),
                 QStringLiteral("a.gif"), 1, std::nullopt},
        ReadCase{"no closing quote is no picture", QStringLiteral("<body background=\"sky.gif>\r\n<p>"),
                 std::nullopt, std::nullopt, std::nullopt},
        ReadCase{"no opening quote is no picture", QStringLiteral("<body background=sky.gif>"), std::nullopt,
                 std::nullopt, std::nullopt},
        ReadCase{"empty page", QString(), std::nullopt, std::nullopt, std::nullopt}));

struct WriteCase
{
    const char *label;
    QString text;
    int selStart, selLength;
    // With picture set, bgcolor carries the picture's file name, and the tag gets a background
    // attribute in place of bgcolor.
    QString bgcolor, linkcolor;
    bool picture;
    QString expected;
    // The old offset, or the length of the new text where that is smaller.
    int caret;
};

void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.label; }

class WriteTable : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteTable, ReplacesTheFirstTagAndRestoresTheCaretOffset)
{
    const WriteCase &c = GetParam();
    MemoryBuffer buffer;
    buffer.setText(c.text);
    buffer.setSelStart(c.selStart);
    buffer.setSelLength(c.selLength);

    bodytag::rewriteBody(buffer, bodytag::composeBodyTag(c.bgcolor, c.linkcolor, c.picture));

    EXPECT_EQ(buffer.text(), c.expected);
    EXPECT_EQ(buffer.selStart(), c.caret);
    EXPECT_EQ(buffer.selLength(), 0);
    // Read after both setText and rewriteBody, so 0 means that neither left a step to undo.
    EXPECT_EQ(buffer.undoDepth(), 0);
}

const QString kTitle = QStringLiteral("<html><title>Your page title here</title>\r\n");

// The new two-colour tag has 39 characters. A caret at 6, just behind the old 6-character tag,
// therefore ends up inside the new one: the offset is kept, not the place in the page. In the last
// case the text shrinks from 54 + 2 = 56 to 39 + 2 = 41 characters, so the caret drops to 41.
INSTANTIATE_TEST_SUITE_P(
    Pages, WriteTable,
    ::testing::Values(
        WriteCase{"template unchanged", kTemplate, 88, 0, "#C0C0C0", "#6633FF", false, kTemplate, 88},
        WriteCase{"red and yellow", QStringLiteral("<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">"), 0, 0,
                  "#FF0000", "#FFFF00", false, QStringLiteral("<body bgcolor=\"#FF0000\" link=\"#FFFF00\">"), 0},
        WriteCase{"other attributes dropped",
                  QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#FF0000\">"), 0, 0, "#FFFFFF",
                  "#FF0000", false, QStringLiteral("<body bgcolor=\"#FFFFFF\" link=\"#FF0000\">"), 0},
        WriteCase{"only the first tag", QStringLiteral("a<body>b<body>c"), 0, 0, "#000000", "#6633FF", false,
                  QStringLiteral("a<body bgcolor=\"#000000\" link=\"#6633FF\">b<body>c"), 0},
        WriteCase{"picture written in lower case",
                  QStringLiteral("<body background=\"Sky.GIF\" link=\"#6633FF\">"), 0, 0, "Sky.GIF", "#6633FF",
                  true, QStringLiteral("<body background=\"sky.gif\" link=\"#6633FF\">"), 0},
        WriteCase{"empty picture written again", QStringLiteral("<body background=\"\">x"), 0, 0, "", "#6633FF",
                  true, QStringLiteral("<body background=\"\" link=\"#6633FF\">x"), 0},
        WriteCase{"no <body: title line and tag at the start, old tag kept", QStringLiteral("<BODY>\r\nHallo"), 3,
                  0, "#C0C0C0", "#6633FF", false,
                  kTitle + QStringLiteral("<body bgcolor=\"#C0C0C0\" link=\"#6633FF\"><BODY>\r\nHallo"), 3},
        WriteCase{"unclosed <body counts as none, nothing lost", QStringLiteral("x<body bgcolor=\"#FFFFFF\""), 0,
                  0, "#FFFFFF", "#6633FF", false,
                  kTitle + QStringLiteral("<body bgcolor=\"#FFFFFF\" link=\"#6633FF\">x<body bgcolor=\"#FFFFFF\""),
                  0},
        WriteCase{"caret after a lengthened tag keeps its offset", QStringLiteral("<body>Text"), 6, 0, "#C0C0C0",
                  "#6633FF", false, QStringLiteral("<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">Text"), 6},
        WriteCase{"a selection is gone, its start stays", QStringLiteral("<body>Text"), 7, 2, "#C0C0C0",
                  "#6633FF", false, QStringLiteral("<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">Text"), 7},
        WriteCase{"caret beyond a shortened text goes to its end",
                  QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#FF0000\">ab"), 56, 0, "#FFFFFF",
                  "#FF0000", false, QStringLiteral("<body bgcolor=\"#FFFFFF\" link=\"#FF0000\">ab"), 41}));

TEST(ColourTable, BothListsAndTheValues)
{
    ASSERT_EQ(bodytag::colours().size(), 9u);
    // An entry has one name for each list, because Standard marks entry 0 for the background but
    // entry 5 for links. fromUtf16 gets no length, so the names must end in a zero character.
    EXPECT_EQ(QString::fromUtf16(bodytag::colours()[0].background), QStringLiteral("Standard (Grau)"));
    EXPECT_EQ(QString::fromUtf16(bodytag::colours()[0].link), QStringLiteral("Grau"));
    EXPECT_EQ(QString::fromUtf16(bodytag::colours()[5].background), QStringLiteral("Blau"));
    EXPECT_EQ(QString::fromUtf16(bodytag::colours()[5].link), QStringLiteral("Standard (Blau)"));
    EXPECT_EQ(QString::fromUtf16(bodytag::colours()[2].link), QStringLiteral("Weiß"));
    // One index picks both the names and the value, so inserting an entry in the middle would
    // shift the results expected in the read cases too.
    const char *values[] = {"#C0C0C0", "#000000", "#FFFFFF", "#FF0000", "#33FF33",
                            "#6633FF", "#FFFF00", "#FF66FF", "#33FFFF"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(bodytag::colourValue(i), QString::fromLatin1(values[i])) << i;
}

} // namespace
