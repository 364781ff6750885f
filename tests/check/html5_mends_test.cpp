// Where tidy is wrong about HTML5, the check's own rules mend it: the false alarms that a new
// user meets, each a page that must give no "Fehler" and no "Warnung", and beside them the
// faults that stay found.
#include "check/PageChecker.h"
#include "document/DocumentCommands.h"
#include "markup/TextCommands.h"
#include "text/MemoryBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorta;

namespace {

// The body goes between fixed head and tail, so a case names only the markup it is about. This
// frame must itself give no Fehler or Warnung, since the tests compare the findings of the whole
// page.
QString html5(const char *body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"><title>T</title></head>\n<body>")
           + QString::fromUtf8(body) + QStringLiteral("</body></html>\n");
}

// Turns a result into one string, a line "level key: text" per finding in the order of the
// messages, so a single comparison covers number, order and wording. Line and column are left out,
// and a page without errors or warnings gives "".
std::string shown(const CheckResult &result)
{
    std::string out;
    for (const CheckMessage &m : result.messages) {
        // Notes are dropped here, so a page may carry hints and still count as free of findings.
        if (m.level != CheckLevel::Note)
            out += levelName(m.level).toStdString() + " " + m.key.toStdString() + ": " + m.text.toStdString() + "\n";
    }
    return out;
}

struct Page
{
    // Becomes the last part of the test's name, so it must be unique in its list and hold only
    // letters and digits.
    const char *name;
    QString text;
};

class NoFalseAlarm : public testing::TestWithParam<Page>
{
};

TEST_P(NoFalseAlarm, InEitherEncoding)
{
    for (const PageEncoding encoding : {PageEncoding::Utf8, PageEncoding::Windows1252})
        EXPECT_EQ(shown(pageChecker::check(GetParam().text, encoding)), "") << GetParam().text.toStdString();
}

// In the query case "&copy" is also an entity name that HTML knows without its semicolon, but
// inside an attribute value and before "=" it stays plain text. The entity cases further down end
// in ";" and keep their warning.
INSTANTIATE_TEST_SUITE_P(
    Html5, NoFalseAlarm,
    testing::Values(
        Page{"lazyPicture", html5("<p><img src=\"a.png\" alt=\"A\" loading=\"lazy\" decoding=\"async\"></p>")},
        Page{"lazyFrame", html5("<iframe src=\"a.htm\" title=\"A\" loading=\"lazy\"></iframe>")},
        Page{"bareAmpersandsInAQuery", html5("<p><a href=\"suche.htm?a=1&name=2&copy=3\">x</a></p>")},
        Page{"tableWithoutSummaryHtml4",
             QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><head><title>x"
                            "</title></head><body>\n<table border=\"1\"><tr><td>x</td></tr></table>\n</body></html>\n")},
        Page{"fontAroundParagraphs", html5("<font size=\"5\"><p>a</p>\n<p>b</p></font>")},
        Page{"newPageTemplate", DocumentCommands::kTemplateLine1 + QStringLiteral("\r\n")
                                    + DocumentCommands::kTemplateLine2 + QStringLiteral("\r\n\r\n</body></html>\r\n")}),
    [](const testing::TestParamInfo<Page> &info) { return std::string(info.param.name); });

struct Kept
{
    const char *name;
    QString text;
    // Compared in full: a missing, extra or reordered finding fails the case, and each line needs
    // its closing newline.
    const char *expected; // the shown findings
};

class StillFound : public testing::TestWithParam<Kept>
{
};

TEST_P(StillFound, AsBefore)
{
    const CheckResult result = pageChecker::check(GetParam().text, PageEncoding::Utf8);
    EXPECT_EQ(shown(result), GetParam().expected);
    // This walks all messages, notes included, because shown() would hide a leftover note about an
    // empty element.
    for (const CheckMessage &m : result.messages)
        EXPECT_NE(m.key, "TRIM_EMPTY_ELEMENT") << m.text.toStdString();
}

// In the first case the second <p> ends the first while <i> is still open, which gives two
// findings: the missing end tag and the <i> that has to be opened again.
INSTANTIATE_TEST_SUITE_P(
    Html5, StillFound,
    testing::Values(
        Kept{"italicsCutByAParagraph", html5("<p><i>a<p>b</i></p>"),
             "Fehler MISSING_ENDTAG_BEFORE: Vor <p> fehlt das End-Tag </i>\n"
             "Warnung INSERTING_TAG: Hier fehlt ein <i>, Browser ergänzen es\n"},
        // Not empty and nested as written: one warning of ours in place of tidy's faults and its
        // "Leeres Element" note.
        Kept{"italicsAroundAHeading", html5("<p><i>kursiv</i> <em>betont</em></p><i><p>x</p></i><em><h2>y</h2></em>"),
             "Warnung BLOCK_IN_INLINE: <p> in <i>: HTML5 erlaubt darin nur Text und Inline-Elemente; Browser zeigen es wie geschrieben\n"
             "Warnung BLOCK_IN_INLINE: <h2> in <em>: HTML5 erlaubt darin nur Text und Inline-Elemente; Browser zeigen es wie geschrieben\n"},
        Kept{"unknownAttribute", html5("<p><img src=\"a.png\" alt=\"A\" ladung=\"faul\"></p>"),
             "Warnung PROPRIETARY_ATTRIBUTE: <img>: das Attribut „ladung“ ist kein HTML\n"},
        Kept{"unknownEntityWithItsSemicolon", html5("<p>5 &eur;</p>"),
             "Warnung UNKNOWN_ENTITY: Unbekannte Entität oder & ohne Entität: „&eur;“\n"},
        Kept{"entityInAValueEndedBySemicolon", html5("<p><a href=\"a.htm?x=&foo;\">x</a></p>"),
             "Warnung UNKNOWN_ENTITY: Unbekannte Entität oder & ohne Entität: „&foo;“\n"}),
    [](const testing::TestParamInfo<Kept> &info) { return std::string(info.param.name); });

// Text › Textgröße over two paragraphs of a new page: what the menus write has no fault.
TEST(Html5Mends, TheSizeCommandOverTwoParagraphsGivesNoFinding)
{
    MemoryBuffer buffer;
    buffer.setText(DocumentCommands::kTemplateLine1 + QStringLiteral("\r\n") + DocumentCommands::kTemplateLine2
                   + QStringLiteral("\r\n<p>eins</p>\r\n<p>zwei</p>\r\n</body></html>\r\n"));
    const int from = int(buffer.text().indexOf(QStringLiteral("<p>eins")));
    // The 8 is the length of "zwei</p>", so the selection ends behind the end tag. It covers 24
    // characters: two paragraphs of 11 each and the line break between them.
    const int to = int(buffer.text().indexOf(QStringLiteral("zwei</p>"))) + 8;
    buffer.setSelStart(from);
    buffer.setSelLength(to - from);
    const auto commands = textCommands();
    const auto size = std::find_if(commands.begin(), commands.end(),
                                   [](const TextCommand &c) { return std::string(c.entry) == "h5"; });
    // Stops the test before the end iterator would be dereferenced.
    ASSERT_NE(size, commands.end());
    size->run(buffer);
    // Makes sure the command really wrapped the selection. Had it changed nothing, the plain page
    // could pass the last check without testing the font tag around paragraphs.
    ASSERT_TRUE(buffer.text().contains(QStringLiteral("<font size=5><p>eins</p>"))) << buffer.text().toStdString();
    EXPECT_EQ(shown(pageChecker::check(buffer.text(), PageEncoding::Windows1252)), "");
}

} // namespace
