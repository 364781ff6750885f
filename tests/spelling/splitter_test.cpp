// Which words of a page the spell check reads, and where the page holds them.
#include "spelling/Entities.h"
#include "spelling/WordSplitter.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace quorta;

namespace {

// Each word as text@start.
QStringList read(const QString &page)
{
    // The text is decoded, but the start counts in the page's source, in UTF-16 units.
    QStringList out;
    for (const PageWord &w : WordSplitter::split(page))
        out << QStringLiteral("%1@%2").arg(w.text).arg(w.start);
    return out;
}

struct Case
{
    const char *page;
    // An empty string expects no words at all.
    const char *words; // text@start, blank-separated
};

class SplitterCases : public ::testing::TestWithParam<Case>
{};

TEST_P(SplitterCases, ReadsWhatTheReaderReads)
{
    // Read as UTF-8 before anything is counted: the opening quotation mark in „Zitat“ is three
    // bytes but one unit, so the word starts at 1.
    const QString page = QString::fromUtf8(GetParam().page);
    const QStringList expected = QString::fromUtf8(GetParam().words).split(u' ', Qt::SkipEmptyParts);
    EXPECT_EQ(read(page), expected) << GetParam().page;
}

// Inline tags join a word, while <br> and &nbsp; end it. Of the attributes, alt and title are
// read, class and href are not. Single letters, words with digits or underscores, addresses and
// short capitals such as HTML are left out, but ABCDEF and EU-Kommission are read. Words come in
// the order of their starts: in the last case "Haustür" precedes the title that stands inside it.
INSTANTIATE_TEST_SUITE_P(
    Pages, SplitterCases,
    ::testing::Values(
        Case{"<p class=\"Einleitung\">Ein Haus</p>", "Ein@22 Haus@26"},
        Case{"<b>Haus</b>tür und", "Haustür@3 und@15"},
        Case{"Ende<br>Anfang", "Ende@0 Anfang@8"},
        Case{"Gr&uuml;&szlig;e &amp; mehr", "Grüße@0 mehr@23"},
        Case{"Gr&#252;n&nbsp;ist &#xFC;ber", "Grün@0 ist@15 über@19"},
        Case{"<img alt=\"Ein Bild\" src=\"bild.png\" title='Gr&ouml;&szlig;e'>", "Ein@10 Bild@14 Größe@42"},
        Case{"<a href=\"seite.htm\" class=\"Knopf\">Weiter</a>", "Weiter@34"},
        Case{"vor <!-- Kommentar --> nach", "vor@0 nach@23"},
        Case{"<script>var Fehlerwort = 1;</script>Text<style>p { Farbe: rot }</style>", "Text@36"},
        Case{"Datei2 mein_wort a@b.de www.beispiel.de http://x.de/Seite Wort", "Wort@58"},
        Case{"Das HTML und die EU-Kommission, CSS3, ABCDEF", "Das@0 und@9 die@13 EU-Kommission@17 ABCDEF@38"},
        Case{"Zeile eins\r\nZeile zwei", "Zeile@0 eins@6 Zeile@12 zwei@18"},
        Case{"„Zitat“ (Klammer) – Strich; Ende.", "Zitat@1 Klammer@9 Strich@20 Ende@28"},
        Case{"Silben&shy;trennung x", "Silbentrennung@0"},
        Case{"<P ALT=\"nichts\">Groß</P>", "nichts@8 Groß@16"},
        Case{"a < b und c > d", "und@6"},
        Case{"Haus<span title=\"Hallo\">tür", "Haustür@0 Hallo@17"}));

TEST(Splitter, StateBeforeAPlace)
{
    EXPECT_EQ(WordSplitter::stateAfter(u"<p>Text "), ScanState::Text);
    EXPECT_EQ(WordSplitter::stateAfter(u"<p class=\"x\" "), ScanState::Tag);
    EXPECT_EQ(WordSplitter::stateAfter(u"<!-- offen "), ScanState::Comment);
    // A < within a script opens no tag; the script lasts until its closer.
    EXPECT_EQ(WordSplitter::stateAfter(u"<SCRIPT>var a = 1 < 2;"), ScanState::Script);
    EXPECT_EQ(WordSplitter::stateAfter(u"<style>p{}</style><p>"), ScanState::Text);
    // The latest opener still open counts, in any letter case; a closer ends only its own kind.
    const struct
    {
        const char16_t *before;
        ScanState state;
    } cases[] = {
        {u"<!-->Text", ScanState::Text},
        {u"<!-- a --> <Style>b", ScanState::Style},
        {u"<style>x</STYLE><!-- <script> x", ScanState::Script},
        {u"<script>x</Script><!-- x --", ScanState::Comment},
        {u"<!-- x --><p title=\"a", ScanState::Tag},
        {u"<script>a</script>b</script><", ScanState::Text},
        {u"a < b", ScanState::Text},
        {u"", ScanState::Text},
    };
    // Among the edge cases, <!--> is a whole comment, "--" without its > closes none, and a < with
    // no name behind it is still text.
    for (const auto &c : cases)
        EXPECT_EQ(WordSplitter::stateAfter(c.before), c.state) << QString::fromUtf16(c.before).toStdString();
    // A stretch read from such a state skips what the state holds first.
    const QString rest = QStringLiteral("Fehlerwort</script> Text");
    // The stretch is taken as starting at 100 in the page, and the range is given in page
    // positions too. "Text" is at 20 in the stretch, so it is reported at 120.
    const auto words = WordSplitter::split(rest, 100, ScanState::Script, 100, 100 + int(rest.size()));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, QStringLiteral("Text"));
    EXPECT_EQ(words[0].start, 120);
}

TEST(Splitter, OnlyWordsStartingInTheRangeAndWholeOnes)
{
    const QString page = QStringLiteral("eins zwei drei");
    // "eins" starts before 3 and is left out, although its last letter lies in the range. "zwei"
    // starts at 5 and is read whole up to 9, past the range's end. Adjoining ranges thus give each
    // word once.
    const auto words = WordSplitter::split(page, 0, ScanState::Text, 3, 7);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, QStringLiteral("zwei"));
    EXPECT_EQ(words[0].end, 9);
}

TEST(Splitter, PiecesLeaveTheMarkupOut)
{
    const auto words = WordSplitter::split(u"<i>Ha</i>us&auml;");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, QStringLiteral("Hausä"));
    // Each pair is start and length in the source: "Ha" at 3, then "us&auml;" at 9 with 2 + 6 = 8
    // units. The </i> from 5 to 9 belongs to neither.
    const std::vector<std::pair<int, int>> pieces{{3, 2}, {9, 8}};
    EXPECT_EQ(words[0].pieces(), pieces);
    EXPECT_TRUE(words[0].usesReferences());
}

TEST(Splitter, BadInputEnds)
{
    // A word of 100,000 letters, NUL bytes, lone surrogates, open tags and references at the end.
    QString page(100000, u'a');
    page += QChar(0) + QStringLiteral(" Wort ") + QChar(0xD800) + QStringLiteral("x <p title=\"offen &#");
    const auto words = WordSplitter::split(page);
    // At least two, because what is read from the broken rest is left open. The NUL ends the long
    // word, which keeps its exact length.
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0].text.size(), 100000);
    EXPECT_EQ(words[1].text, QStringLiteral("Wort"));
    EXPECT_TRUE(WordSplitter::split(u"<").empty());
    EXPECT_TRUE(WordSplitter::split(u"&").empty());
}

TEST(Entities, DecodeAndEncode)
{
    EXPECT_EQ(entities::decodeAt(u"&auml;", 0).code, U'ä');
    EXPECT_EQ(entities::decodeAt(u"&auml x", 0).length, 5); // without its semicolon
    // A name that merely begins like a known one is no reference, and length 0 says so.
    EXPECT_EQ(entities::decodeAt(u"&aumlx;", 0).length, 0);
    EXPECT_EQ(entities::decodeAt(u"&#0;", 0).code, U'\uFFFD');
    // One past the last Unicode code point; like zero, it becomes the replacement character
    // instead of failing.
    EXPECT_EQ(entities::decodeAt(u"&#x110000;", 0).code, U'\uFFFD');
    // Beyond 16 bits, so the code is a full code point and not a single QChar.
    EXPECT_EQ(entities::decodeAt(u"&#128512;", 0).code, U'\U0001F600');
    EXPECT_EQ(entities::encode(U'ü'), QStringLiteral("&uuml;"));
    EXPECT_EQ(entities::encode(U'ß'), QStringLiteral("&szlig;"));
    // A letter written without a name gets its decimal number: 0x142 is 322.
    EXPECT_EQ(entities::encode(U'\u0142'), QStringLiteral("&#322;"));
}

} // namespace
