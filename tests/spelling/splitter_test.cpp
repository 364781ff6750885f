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
        Case{"Haus<span title=\"Hallo\">tür", "Haustür@0 Hallo@17"},
        // As the HTML tokenizer reads the page: a quoted '>' ends no tag, the fallback of iframe
        // and noframes is not shown, and a C1 number is a Windows-1252 character.
        Case{"<b title='a > Haus'>Dach", "Haus@14 Dach@20"},
        Case{"<iframe>Fehlerwort</iframe><noframes>Fehler</noframes>Text", "Text@54"},
        Case{"Haus&#150;Tür", "Haus@0 Tür@10"}));

TEST(Splitter, StateBeforeAPlace)
{
    using html::State;
    EXPECT_EQ(WordSplitter::stateAfter(u"<p>Text ").state, State::Data);
    EXPECT_EQ(WordSplitter::stateAfter(u"<p class=\"x\" ").state, State::BeforeAttributeName);
    EXPECT_EQ(WordSplitter::stateAfter(u"<!-- offen ").state, State::Comment);
    EXPECT_EQ(WordSplitter::stateAfter(u"<SCRIPT>var a = 1 < 2;").state, State::ScriptData);
    EXPECT_EQ(WordSplitter::stateAfter(u"<style>p{}</style><p>").state, State::Data);
    // The page read forward from the context's start, as the tokenizer reads it: a comment or a
    // script opened inside another's text is none.
    const struct
    {
        const char16_t *before;
        State state;
    } cases[] = {
        {u"<!-->Text", State::Data},
        {u"<!-- a --> <Style>b", State::RawText},
        {u"<style>x</STYLE><!-- <script> x", State::Comment},
        {u"<script>x</Script><!-- x --", State::CommentEnd},
        {u"<!-- x --><p title=\"a", State::AttributeValueDoubleQuoted},
        {u"<script>a</script>b</script><", State::Data},
        {u"<style><!-- </style>", State::Data},
        {u"a < b", State::Data},
        {u"", State::Data},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WordSplitter::stateAfter(c.before).state, c.state) << QString::fromUtf16(c.before).toStdString();
    // A stretch read from such a state skips what the state holds first.
    const QString rest = QStringLiteral("Fehlerwort</script> Text");
    const auto words = WordSplitter::split(rest, 100, html::Resume{100, State::ScriptData, html::RawElement::Script}, 100,
                                           100 + int(rest.size()));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, QStringLiteral("Text"));
    EXPECT_EQ(words[0].start, 120);
    // A tag's name cut by the context's end is read again from its '<'.
    const html::Resume cut = WordSplitter::stateAfter(u"Text <spa", 50);
    EXPECT_EQ(cut.pos, 55);
    EXPECT_EQ(cut.state, State::Data);
}

TEST(Splitter, OnlyWordsStartingInTheRangeAndWholeOnes)
{
    const QString page = QStringLiteral("eins zwei drei");
    const auto words = WordSplitter::split(page, 0, html::Resume{}, 3, 7);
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
    // As the HTML standard reads the page's text: a legacy name needs no ';' even before a letter,
    // other names do, and the numbers of C1 controls are Windows-1252's characters.
    EXPECT_EQ(entities::decodeAt(u"&aumlx;", 0).length, 5);
    EXPECT_EQ(entities::decodeAt(u"&euro x", 0).length, 0);
    EXPECT_EQ(entities::decodeAt(u"&#150;", 0).code, U'\u2013');
    EXPECT_EQ(entities::decodeAt(u"&hellip;", 0).code, U'\u2026');
    EXPECT_EQ(entities::decodeAt(u"&#0;", 0).code, U'\uFFFD');
    EXPECT_EQ(entities::decodeAt(u"&#x110000;", 0).code, U'\uFFFD');
    EXPECT_EQ(entities::decodeAt(u"&#128512;", 0).code, U'\U0001F600');
    EXPECT_EQ(entities::encode(U'ü'), QStringLiteral("&uuml;"));
    EXPECT_EQ(entities::encode(U'ß'), QStringLiteral("&szlig;"));
    EXPECT_EQ(entities::encode(U'\u0142'), QStringLiteral("&#322;"));
    // Only the legacy names are written: the rest by number.
    EXPECT_EQ(entities::encode(U'&'), QStringLiteral("&amp;"));
    EXPECT_EQ(entities::encode(U'\u2013'), QStringLiteral("&#8211;"));
}

} // namespace
