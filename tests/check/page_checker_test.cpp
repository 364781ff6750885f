// The page check's findings on small pages: place, level, German text and mark, in both encodings.
#include "check/GermanMessages.h"
#include "check/NestingGuard.h"
#include "check/PageChecker.h"
#include "check/TextPlaces.h"
#include "dialogs/LineDialog.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/ListBuilder.h"
#include "dialogs/TableAssistant.h"
#include "document/DocumentCommands.h"
#include "markup/TextCommands.h"
#include "settings/BodyTag.h"
#include "text/MemoryBuffer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace quorta {
namespace {

const QString kHead = QStringLiteral("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n");
const QString kTail = QStringLiteral("\n</body></html>\n");

// One small page body and the one message it must give. The page may give other messages too; the
// test looks for this text among them.
struct Expected
{
    const char *name;
    QString body; // between kHead and kTail, on line 3
    int line;
    int column;
    CheckLevel level;
    QString text;
    QString marked; // the text under the mark
    int cp1252Column = 0; // where it differs: the characters written as "&#N;" count in full
};

std::vector<Expected> cases()
{
    using L = CheckLevel;
    return {
        {"unclosed", u"<p><b>fett</p>"_qs, 3, 4, L::Error, u"Vor </p> fehlt das End-Tag </b>"_qs, u"<b>"_qs},
        {"unclosed at the end", u"<div>x"_qs, 3, 1, L::Error, u"Das End-Tag </div> fehlt"_qs, u"<div>"_qs},
        {"misnested", u"<b><i>x</b></i>"_qs, 3, 4, L::Error,
         u"Falsch verschachtelt: dieses Tag ist noch offen, als </b> kommt"_qs, u"<i>"_qs},
        {"stray end tag", u"<div>a</span></div>"_qs, 3, 7, L::Error, u"Unerwartetes </span> ohne passendes Gegenstück"_qs,
         u"</span>"_qs},
        {"unknown element", u"<blub>x</blub>"_qs, 3, 1, L::Error, u"<blub> ist kein HTML-Element, Browser kennen es nicht"_qs,
         u"<blub>"_qs},
        {"left", u"<left>x</left>"_qs, 3, 1, L::Warning,
         u"<left> ist kein HTML-Element: Browser übergehen es, der Text bleibt ohne Ausrichtung"_qs, u"<left>"_qs},
        {"unknown entity", u"a &foo; b"_qs, 3, 3, L::Warning, u"Unbekannte Entität oder & ohne Entität: „&foo;“"_qs,
         u"&foo;"_qs},
        {"no alt", u"<img src=\"a.gif\">"_qs, 3, 1, L::Warning, u"<img> fehlt das Attribut „alt“"_qs,
         u"<img src=\"a.gif\">"_qs},
        {"duplicate id", u"<p id=\"a\">x</p><p id=\"a\">y</p>"_qs, 3, 16, L::Warning,
         u"<p>: die id „a“ kommt auf der Seite schon vor"_qs, u"<p id=\"a\">"_qs},
        {"duplicate attribute", u"<a href=\"x\" href=\"y\">k</a>"_qs, 3, 1, L::Warning,
         u"<a>: das Attribut „href“ steht doppelt, der Wert „x“ gilt nicht"_qs, u"<a href=\"x\" href=\"y\">"_qs},
        {"after a tab", u"\t\t<blub>"_qs, 3, 3, L::Error, u"<blub> ist kein HTML-Element, Browser kennen es nicht"_qs,
         u"<blub>"_qs},
        {"after a character outside the BMP", u"\U0001F600\U0001F600<blub>"_qs, 3, 3, L::Error,
         u"<blub> ist kein HTML-Element, Browser kennen es nicht"_qs, u"<blub>"_qs, 19},
        {"after a character Windows-1252 lacks", u"\u2192 <blub>"_qs, 3, 3, L::Error,
         u"<blub> ist kein HTML-Element, Browser kennen es nicht"_qs, u"<blub>"_qs, 9},
        {"classic attribute", u"<p align=\"center\">x</p>"_qs, 3, 1, L::Note,
         u"<p>: das Attribut „align“ gibt es in HTML5 nicht mehr; Browser verstehen es weiterhin"_qs,
         u"<p align=\"center\">"_qs},
    };
}

// One way to hand over a page. The encoding decides how columns count, while the line end must
// leave line, column and mark unchanged.
struct Encoded
{
    PageEncoding encoding;
    const char *lineEnd;
    const char *name;
};

class Findings : public ::testing::TestWithParam<Encoded>
{
};

// Runs the whole case table once for each Encoded value, so a new case is tested in all of them
// without further work.
TEST_P(Findings, EachPageGivesItsMessageAtItsPlace)
{
    for (const Expected &c : cases()) {
        QString page = kHead + c.body + kTail;
        // Replaces the line ends of head and tail as well. The result is the very string that is
        // checked, so the offsets of a message refer to it.
        page.replace(u'\n', QString::fromLatin1(GetParam().lineEnd));
        const CheckResult result = pageChecker::check(page, GetParam().encoding);
        // Messages are matched by their full text alone; the place and level are compared
        // afterwards, so a wrong place is reported as such and not as a missing message.
        const auto found = std::find_if(result.messages.begin(), result.messages.end(),
                                        [&](const CheckMessage &m) { return m.text == c.text; });
        QString all;
        for (const CheckMessage &m : result.messages)
            all += QStringLiteral("%1:%2 %3 %4\n").arg(m.line).arg(m.column).arg(QString::fromLatin1(m.key), m.text);
        // Must be an ASSERT: the lines below dereference the iterator. On failure all messages
        // found are printed, and the remaining cases of this parameter are not run.
        ASSERT_NE(found, result.messages.end()) << c.name << "\n" << all.toStdString();
        EXPECT_EQ(found->line, c.line) << c.name;
        const bool cp1252 = GetParam().encoding == PageEncoding::Windows1252;
        // A cp1252Column of 0 means that both encodings give the same column.
        EXPECT_EQ(found->column, cp1252 && c.cp1252Column ? c.cp1252Column : c.column) << c.name;
        EXPECT_EQ(found->level, c.level) << c.name;
        // Start and length are UTF-16 offsets into the page, independent of the encoding's column
        // count, so the marked text is the same for each parameter.
        EXPECT_EQ(page.mid(found->start, found->length), c.marked) << c.name;
        EXPECT_TRUE(result.keysWithoutText.isEmpty()) << c.name << result.keysWithoutText.join(u',').toStdString();
    }
}

// Windows-1252 comes with two line ends, so a failure in only one of them points to the line ends
// and not to the column count. The last argument takes the test name from the struct, so the names
// must differ.
INSTANTIATE_TEST_SUITE_P(Encodings, Findings,
                         ::testing::Values(Encoded{PageEncoding::Utf8, "\n", "Utf8_LF"},
                                           Encoded{PageEncoding::Windows1252, "\r\n", "Windows1252_CRLF"},
                                           Encoded{PageEncoding::Utf8WithBom, "\r", "Utf8WithBom_CR"},
                                           Encoded{PageEncoding::Windows1252, "\n", "Windows1252_LF"}),
                         [](const ::testing::TestParamInfo<Encoded> &info) { return std::string(info.param.name); });

// A page without a doctype is a classic page: the missing doctype is a note, the title a warning.
TEST(PageChecker, MissingTitleIsAWarningAndDoctypeANote)
{
    const CheckResult result = pageChecker::check(u"<html><body><p>x</p></body></html>"_qs, PageEncoding::Utf8);
    QStringList texts;
    for (const CheckMessage &m : result.messages) {
        EXPECT_NE(m.level, CheckLevel::Error) << m.text.toStdString();
        texts << levelName(m.level) + u": "_qs + m.text;
    }
    EXPECT_TRUE(texts.contains(u"Hinweis: Die Angabe <!DOCTYPE> fehlt"_qs)) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.contains(u"Warnung: Die Seite hat keinen Titel (<title>)"_qs));
}

// An unknown key still gives a readable sentence that contains the key; the known flag is what
// tells it apart from a real entry.
TEST(PageChecker, AKeyWithoutTextIsNamedInGerman)
{
    const germanMessages::Text text = germanMessages::lookup("SOME_NEW_KEY", {});
    EXPECT_FALSE(text.known);
    EXPECT_EQ(text.text, u"Tidy meldet „SOME_NEW_KEY“; dafür gibt es noch keinen deutschen Text"_qs);
}

// The second argument looks like a placeholder itself. It must come out as written and not be
// taken for a place to fill.
TEST(PageChecker, ArgumentsAreFilledInOnce)
{
    EXPECT_EQ(germanMessages::lookup("MISSING_ATTRIBUTE", {u"<img>"_qs, u"%2"_qs}).text, u"<img> fehlt das Attribut „%2“"_qs);
}

// Every message text is German: no English word of tidy's slips through.
TEST(PageChecker, TheTableHasNoEnglishTexts)
{
    // The match is by whole words and by case, so the German "Element" in the texts passes while
    // the English "element" does not.
    const QRegularExpression english(QStringLiteral("\\b(missing|unexpected|attribute|element|not|allowed|the)\\b"));
    for (const QByteArray &key : germanMessages::keys()) {
        // Three short arguments fill the placeholders, and none of them can match the pattern
        // themselves.
        const QString text = germanMessages::lookup(key, {u"<x>"_qs, u"y"_qs, u"z"_qs}).text;
        EXPECT_FALSE(english.match(text).hasMatch()) << key.toStdString() << ": " << text.toStdString();
    }
}

TEST(PageChecker, ManyFaultsAreCutAtTheLimit)
{
    QString page = kHead;
    for (int i = 0; i < 1500; ++i)
        page += u"<blub>"_qs;
    const CheckResult result = pageChecker::check(page + kTail, PageEncoding::Utf8);
    const auto faults = std::count_if(result.messages.begin(), result.messages.end(),
                                      [](const CheckMessage &m) { return m.level != CheckLevel::Note; });
    EXPECT_EQ(faults, CheckResult::kMaxMessages);
    EXPECT_TRUE(result.cut);
    // The rest are kept to be marked, in text order.
    EXPECT_EQ(result.beyond.size(), size_t(500));
    ASSERT_FALSE(result.beyond.empty());
    EXPECT_GT(result.beyond.front().line * 100000 + result.beyond.front().column,
              result.messages.back().line * 100000 + result.messages.back().column);
}

// With 100000 open b tags the check gives up before any message is made and reports only tooDeep.
// The second page has even more tags in a row but little depth, which shows that depth decides and
// not length.
TEST(PageChecker, ADeepPageIsNotGivenToTidy)
{
    const CheckResult deep = pageChecker::check(kHead + QString(u"<b>"_qs).repeated(100000), PageEncoding::Utf8);
    EXPECT_TRUE(deep.tooDeep);
    EXPECT_TRUE(deep.messages.empty());
    // Paragraphs and list entries need no end tag and do not pile up.
    const CheckResult flat = pageChecker::check(kHead + QString(u"<p>x<li>y<br>"_qs).repeated(5000), PageEncoding::Utf8);
    EXPECT_FALSE(flat.tooDeep);
}

// tidy's time grows with the square of one tag's attributes: the check reads the page up to a tag
// with too many of them and says so there, in a start tag and in an XML declaration alike.
TEST(PageChecker, ATagWithTooManyAttributesEndsTheCheckThere)
{
    QString many;
    for (int i = 0; i < nestingGuard::kMaxAttributes; ++i)
        many += QStringLiteral(" data-%1").arg(i);
    const QString tooMany = many + u" data-x"_qs;
    struct Row
    {
        QString tag;
        bool crowded;
    } rows[] = {
        {u"<p title=\""_qs + QString(u"=\"y"_qs).repeated(3000) + u'"', true},
        {u"<p"_qs + tooMany + u">x</p>"_qs, true},
        {u"<?xml"_qs + tooMany + u"?>"_qs, true},
        {u"<p"_qs + many + u">x</p>"_qs, false},
        {u"<!--"_qs + tooMany + u"-->"_qs, false},
    };
    for (const Row &row : rows) {
        const QString page = kHead + u"<blub>b</blub> "_qs + row.tag + kTail;
        const CheckResult result = pageChecker::check(page, PageEncoding::Windows1252);
        ASSERT_FALSE(result.messages.empty());
        const CheckMessage &last = result.messages.back();
        EXPECT_EQ(last.key == pageChecker::kCrowdedTagKey, row.crowded) << row.tag.left(20).toStdString();
        if (!row.crowded)
            continue;
        EXPECT_EQ(last.level, CheckLevel::Warning);
        EXPECT_EQ(last.text, u"Dieses Tag hat mehr als 1.000 Attribute; die Seite ist nur bis hierher geprüft"_qs);
        EXPECT_EQ(last.start, page.indexOf(row.tag));
        EXPECT_EQ(last.line, 3);
        EXPECT_EQ(last.column, 16);
        EXPECT_EQ(page.sliced(last.start, 2), row.tag.left(2));
        // What comes before the tag is checked as before.
        EXPECT_TRUE(std::any_of(result.messages.begin(), result.messages.end(),
                                [](const CheckMessage &m) { return m.key == "UNKNOWN_ELEMENT"; }));
    }
}

// Every tag costs tidy a walk over its open elements: many tags deep inside a page are too deep,
// the same depth with text inside is not.
TEST(PageChecker, ManyTagsDeepInsideAreTooDeep)
{
    const QString open = QString(u"<div>"_qs).repeated(1500);
    EXPECT_TRUE(pageChecker::check(kHead + open + QString(u"<i>x</i>"_qs).repeated(10000), PageEncoding::Utf8).tooDeep);
    EXPECT_FALSE(pageChecker::check(kHead + open + QString(u"x y "_qs).repeated(10000), PageEncoding::Utf8).tooDeep);
}

TEST(NestingGuard, CountsOnlyElementsThatMustBeClosed)
{
    // "<span/>" opens a span, as browsers read it: with the i inside it, three deep.
    EXPECT_EQ(nestingGuard::depth(u"<div><div><p><br></div><span/><!-- <b><b> --><i></i>"_qs), 3);
    EXPECT_EQ(nestingGuard::depth(u"<div><p><br/><img src=x /></div>"_qs), 1);
    EXPECT_EQ(nestingGuard::depth(u"< div <3 </>"_qs), 0);
    // As the HTML tokenizer reads the page: raw text holds no tags, a quoted '>' ends no tag,
    // "/>" after an unquoted value is part of it, and the one table of void and optional-end
    // elements decides (caption and rb/rtc end implied, isindex and spacer are no HTML elements).
    EXPECT_EQ(nestingGuard::depth(u"<script><div><div></script><b title='>'><i>"_qs), 2);
    EXPECT_EQ(nestingGuard::depth(u"<a href=x/><b>"_qs), 2);
    EXPECT_EQ(nestingGuard::depth(u"<caption><rb><rtc><command><spacer><isindex>"_qs), 2);
}

TEST(TextPlaces, MarksTheTagOrReferenceAsTheTokenizerReadsIt)
{
    const QString text = u"<a title=\"x>y\">z &bogus;x &#x41;< b>\n<i"_qs;
    TextPlaces places(text, true);
    EXPECT_EQ(places.markLength(0), 15);                      // the quoted '>' ends no tag
    EXPECT_EQ(places.markLength(int(text.indexOf(u'&'))), 7);   // an unknown name too
    EXPECT_EQ(places.markLength(int(text.indexOf(u"&#"))), 6);
    EXPECT_EQ(places.markLength(int(text.indexOf(u"< "))), 4);  // a '<' that starts no tag
    EXPECT_EQ(places.markLength(int(text.lastIndexOf(u'<'))), 2); // up to the line's end
}

TEST(TextPlaces, ColumnsCountAsTidyCountsThem)
{
    // Offsets in UTF-16 units: a 0, the pair 1 and 2, the arrow 3, b 4, the line end 5 and 6, x 7,
    // the tab 8, y 9, the lone return 10, z 11; the length is 12.
    const QString text = u"a\U0001F600\u2192b\r\nx\ty\rz"_qs;
    // With true each character is one column; with false a character that Windows-1252 lacks takes
    // as many columns as its numeric reference has places.
    TextPlaces utf8(text, true);
    EXPECT_EQ(utf8.position(1, 4), 4); // after a, the pair and the arrow: b
    TextPlaces cp1252(text, false);
    EXPECT_EQ(cp1252.position(1, 1 + 9 + 7 + 1), 4); // "&#128512;" and "&#8594;"
    EXPECT_EQ(cp1252.position(1, 5), 1);             // inside "&#128512;": its character
    // The tab is a single column here too: x 1, tab 2, y 3.
    EXPECT_EQ(cp1252.position(2, 3), 9);
    EXPECT_EQ(cp1252.position(3, 1), 11);
    EXPECT_EQ(cp1252.position(3, 99), 12); // clipped to the line
    EXPECT_EQ(cp1252.position(0, 0), -1);
}

// A page made only through the menus and dialogs is what browsers show as written: no Fehler.
TEST(PageChecker, APageMadeWithEveryMenuCommandHasNoFault)
{
    MemoryBuffer buffer;
    buffer.setSelText(DocumentCommands::kTemplateLine1 + u"\r\n"_qs + DocumentCommands::kTemplateLine2 + u"\r\n"_qs);
    // Types a word, goes back over its four letters to select them and runs the command on that
    // selection. Moving the caret to the end afterwards keeps the next command from writing inside
    // the markup of this one.
    const auto typeAndRun = [&](const TextCommand &command) {
        buffer.setSelText(u"Wort"_qs);
        buffer.setSelStart(buffer.selStart() - 4);
        buffer.setSelLength(4);
        command.run(buffer);
        buffer.setSelStart(buffer.length());
        buffer.setSelText(u"\r\n"_qs);
    };
    for (const TextCommand &command : textCommands())
        typeAndRun(command);
    buffer.setSelText(LinkDialog::markup(u"seite.htm"_qs, u"Zur Seite"_qs, false, false) + u"\r\n"_qs);
    buffer.setSelText(LinkDialog::markup(u"name@example.org"_qs, u"Post"_qs, true, false) + u"\r\n"_qs);
    buffer.setSelText(LinkDialog::markup(u"seite.htm"_qs, u"bild.gif"_qs, false, true) + u"\r\n"_qs);
    buffer.setSelText(ListBuilder::block({u"eins"_qs, ListBuilder::linkEntry(u"zwei.htm"_qs)}));
    // Opening tag, row and closing tag must follow in this order; a table left open would itself
    // be a finding.
    buffer.setSelText(TableAssistant::openingTag(u"100"_qs, u"80%"_qs, u"2"_qs, TableAssistant::kLeft));
    buffer.setSelText(TableAssistant::rowMarkup(TableAssistant::cellMarkup(u"a"_qs, false, QString())
                                                + TableAssistant::cellMarkup(u"b"_qs, true, u"2"_qs)));
    buffer.setSelText(TableAssistant::closingTag() + u"\r\n"_qs);
    buffer.setSelText(LineDialog::tag(u"50%"_qs, u"3"_qs) + u"\r\n"_qs);
    buffer.setSelText(u"<img src=\"bild.gif\">\r\n"_qs);
    QString page = buffer.text();
    // The page settings rewrite the body tag.
    page.replace(DocumentCommands::kTemplateLine2, bodytag::composeBodyTag(u"#FFFFFF"_qs, u"#FF0000"_qs, false));

    for (const PageEncoding encoding : {PageEncoding::Windows1252, PageEncoding::Utf8}) {
        const CheckResult result = pageChecker::check(page, encoding);
        // The image above has no alt attribute and must at least give a warning, so an empty list
        // would mean that the page was not really checked.
        ASSERT_FALSE(result.messages.empty());
        // Warnings and notes are accepted, since old attributes such as align are still understood
        // by browsers; only the level Error fails.
        for (const CheckMessage &m : result.messages)
            EXPECT_NE(m.level, CheckLevel::Error) << m.line << ":" << m.column << " " << m.key.toStdString() << " "
                                                  << m.text.toStdString();
        EXPECT_TRUE(result.keysWithoutText.isEmpty()) << result.keysWithoutText.join(u',').toStdString();
    }
}

} // namespace
} // namespace quorta
