/*
 * Holds the tokenizer to fixed readings of small pages: the token lines dumpTokens writes, the
 * offsets of tokens and attributes, and the state and resume point at the end of the input. The
 * resume point of a reading cut short is then handed to a second tokenizer over the whole page,
 * whose token places must agree with an uninterrupted reading. These tests run next() until it
 * returns false before they ask for state() or resume(). Element categories and character
 * references are checked directly, without a tokenizer.
 */
#include "html/Elements.h"
#include "html/References.h"
#include "html/Tokenizer.h"
#include "token_dump.h"

#include <gtest/gtest.h>

using namespace quorta;
using namespace quorta::html;

namespace {

// A page and the lines dumpTokens must give for it, in order. A tag cut off by the page's end adds
// no line, as withCut keeps its default.
struct Case
{
    const char16_t *page;
    QStringList tokens;
};

TEST(Tokenizer, ReadsAsTheHtmlStandard)
{
    // In the href row, copy and lt lack their semicolon and are followed by an equals sign, so
    // inside an attribute they stay as written, while amp with its semicolon is decoded. In page
    // text the longest legacy name wins: notit; becomes the not sign and "it;". The empty end tag
    // yields no token line, so the text on both sides of it joins into one.
    const Case cases[] = {
        {u"<p class=a>Text</p>", {"StartTag p class=\"a\"", "Text Text", "EndTag p"}},
        {u"<A HREF='x' Title=\"a>b\">", {"StartTag a href=\"x\" title=\"a>b\""}},
        {u"<br/><br / x>", {"StartTag br /", "StartTag br x=\"\""}},
        {u"<img alt=x/>", {"StartTag img alt=\"x/\""}},
        {u"<a b c=d=e f = 'g'h>", {"StartTag a b=\"\" c=\"d=e\" f=\"g\" h=\"\""}},
        {u"<a =x a=1 A=2>", {"StartTag a =x=\"\" a=\"1\""}},
        {u"<a<b>c", {"StartTag a<b", "Text c"}},
        {u"a < b <3 </>c", {"Text a < b <3 c"}},
        {u"</ x>y", {"Comment  x", "Text y"}},
        {u"<?xml v?>", {"Comment ?xml v?"}},
        {u"<!-- a -- b --->", {"Comment  a -- b -"}},
        {u"<!-->x<!--->y<!---->", {"Comment ", "Text x", "Comment ", "Text y", "Comment "}},
        {u"<!--a--!>b", {"Comment a", "Text b"}},
        {u"<!--a--!-->b", {"Comment a--!", "Text b"}},
        {u"<!DOCTYPE html><!doctype HTML>", {"Doctype html", "Doctype html"}},
        {u"<![CDATA[x]]>", {"Comment [CDATA[x]]"}},
        {u"<script>if (a<b) x='</p>'</script >", {"StartTag script", "Text if (a<b) x='</p>'", "EndTag script"}},
        {u"<script><!--\ndocument.write('<script>x</script>');//--></script>",
         {"StartTag script", "Text <!--\ndocument.write('<script>x</script>');//-->", "EndTag script"}},
        {u"<script><!-- a </script>b", {"StartTag script", "Text <!-- a ", "EndTag script", "Text b"}},
        {u"<script><!--><script></script>", {"StartTag script", "Text <!--><script>", "EndTag script"}},
        {u"<style>p{}</styles></STYLE>", {"StartTag style", "Text p{}</styles>", "EndTag style"}},
        {u"<title>a &amp; <b></title>", {"StartTag title", "Text a & <b>", "EndTag title"}},
        {u"<textarea/>x</textarea>", {"StartTag textarea /", "Text x", "EndTag textarea"}},
        {u"<xmp><p></xmp><iframe><p></iframe>", {"StartTag xmp", "Text <p>", "EndTag xmp", "StartTag iframe", "Text <p>", "EndTag iframe"}},
        {u"<plaintext></plaintext>", {"StartTag plaintext", "Text </plaintext>"}},
        {u"&auml;&aumlx &notit; &#150;&#0;&#x110000;&bogus;", {"Text ääx ¬it; \u2013\uFFFD\uFFFD&bogus;"}},
        {u"<a href=\"?a=1&copy=2&amp;b&lt=3\">", {"StartTag a href=\"?a=1&copy=2&b&lt=3\""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dumpTokens(c.page), c.tokens) << QString::fromUtf16(c.page).toStdString();
}

TEST(Tokenizer, GivesPlacesInThePage)
{
    const QString page = QStringLiteral("ab<p id=\"x\">");
    // The view leaves out the first two characters, and the second argument adds them back to each
    // place: the tag is the view's beginning but starts at 2 in the page.
    Tokenizer t(QStringView(page).sliced(2), 2);
    Token token;
    ASSERT_TRUE(t.next(token));
    EXPECT_EQ(token.kind, TokenKind::StartTag);
    EXPECT_EQ(token.start, 2);
    EXPECT_EQ(token.end, 12);
    EXPECT_EQ(token.nameStart, 3);
    EXPECT_EQ(token.nameEnd, 4);
    ASSERT_EQ(t.attributes().size(), 1u);
    EXPECT_EQ(t.attributes()[0].nameStart, 5);
    // Value places leave out the quotes, which stand at 8 and 10: the single x runs from 9 to 10.
    EXPECT_EQ(t.attributes()[0].valueStart, 9);
    EXPECT_EQ(t.attributes()[0].valueEnd, 10);
    EXPECT_EQ(t.attributes()[0].quote, u'"');
    EXPECT_FALSE(t.next(token));
}

// Where a reading stops, and where one that goes on takes up.
TEST(Tokenizer, StopsInTheStateOfTheEnd)
{
    // An input that ends early, the state the reading is in there, and the offset at which a later
    // reading takes up.
    struct Stop
    {
        const char16_t *page;
        State state;
        int resume;
    };
    // The offset is not always the input's end. An unfinished tag name goes back to its opening
    // bracket (0 for the p alone, 9 for the script's end tag) so that the name is read whole,
    // while a quoted value goes on at the end, 12.
    const Stop stops[] = {
        {u"<p>Text", State::Data, 7},
        {u"<p", State::TagName, 0},
        {u"x<", State::TagOpen, 1},
        {u"<p title=\"a>", State::AttributeValueDoubleQuoted, 12},
        {u"<p title=", State::BeforeAttributeValue, 9},
        {u"<p ", State::BeforeAttributeName, 3},
        {u"<!-- a -", State::CommentEndDash, 8},
        {u"<!DOC", State::MarkupDeclarationOpen, 0},
        {u"<script>a</scr", State::ScriptData, 9},
        {u"<script>a</script", State::TagName, 9},
        {u"<title>a", State::RcData, 8},
        {u"<script><!-- <script> -", State::ScriptDataDoubleEscaped, 22},
        {u"<script><!-- <scr", State::ScriptDataEscaped, 13},
    };
    for (const Stop &s : stops) {
        const QStringView page(s.page);
        Tokenizer t(page);
        Token token;
        // The tokens don't matter here; the loop only brings the reading to the end of the input.
        while (t.next(token)) {
        }
        EXPECT_EQ(t.state(), s.state) << page.toString().toStdString();
        EXPECT_EQ(t.resume().pos, s.resume) << page.toString().toStdString();
    }
}

TEST(Tokenizer, GoesOnFromWhereAnEarlierReadingStopped)
{
    const QString page = QStringLiteral(
        "<p title=\"a>b\">x<script>if(a</b)<!-- <script></script> --></script><!-- c -->&amp;<td>");
    // Places are kept as "start-end" text, so that a failure prints them readably and section()
    // can take out the end alone.
    QStringList whole;
    {
        Tokenizer t(page);
        Token token;
        while (t.next(token))
            whole << QString::number(token.start) + u'-' + QString::number(token.end);
    }
    // Each cut leaves at least one character unread, so the second reading has something to give
    // wherever the cut falls: in a quoted value, a script, a comment or a reference.
    for (int cut = 1; cut < page.size(); ++cut) {
        Tokenizer first(QStringView(page).first(cut));
        Token token;
        while (first.next(token)) {
        }
        const Resume r = first.resume();
        ASSERT_LE(r.pos, cut);
        // The second reading gets the whole page with base 0, not just the remainder, so its
        // places compare directly with those of the whole reading.
        Tokenizer rest(page, 0, r);
        QStringList after;
        while (rest.next(token))
            after << QString::number(token.start) + u'-' + QString::number(token.end);
        // The first token may begin inside one of the whole reading's: it ends where that one does.
        ASSERT_FALSE(after.isEmpty());
        // Finds the first token that ends beyond the resume point; those before it were finished
        // by the first reading. With a cut at 12, inside the title value, the reading resumes at
        // 12, and the p tag, which ends at 15, is the one to match.
        const int at = int(std::find_if(whole.begin(), whole.end(), [&](const QString &w) {
                                return w.section(u'-', 1).toInt() > r.pos;
                            }) - whole.begin());
        ASSERT_LT(at, whole.size()) << cut;
        EXPECT_EQ(after.first().section(u'-', 1), whole[at].section(u'-', 1)) << cut;
        // From the second token on, starts must agree as well as ends.
        EXPECT_EQ(after.mid(1), whole.mid(at + 1)) << cut;
    }
}

// Categories are flags that may be combined, and names match in any case. A name without a
// category gives 0, as does one with a letter outside ASCII.
TEST(Elements, OneTableOfCategories)
{
    EXPECT_EQ(categories(u"BR"), unsigned(Void));
    EXPECT_EQ(categories(u"wbr"), unsigned(Void | Inline));
    EXPECT_EQ(categories(u"xmp"), unsigned(RawText));
    EXPECT_EQ(categories(u"title"), unsigned(EscapableRawText));
    EXPECT_EQ(categories(u"li"), unsigned(OptionalEnd));
    EXPECT_EQ(categories(u"div"), 0u);
    EXPECT_EQ(categories(u"spän"), 0u);
}

TEST(References, TheStandardsTable)
{
    EXPECT_EQ(decodeReference(u"&auml;", 0).code, U'ä');
    // The length counts the ampersand and the semicolon; 0 means that nothing was decoded.
    EXPECT_EQ(decodeReference(u"&auml;", 0).length, 6);
    // Some names stand for two characters; second holds the other code point.
    EXPECT_EQ(decodeReference(u"&NotEqualTilde;", 0).second, 0x338u);
    EXPECT_EQ(decodeReference(u"&euro x", 0).length, 0); // not a legacy name: its ';' is needed
    EXPECT_EQ(decodeReference(u"&#X41", 0).code, U'A');
    // The extent covers what is written like a reference even if its name is unknown; a lone
    // ampersand counts as 1.
    EXPECT_EQ(referenceExtent(u"&bogus; x", 0), 7);
    EXPECT_EQ(referenceExtent(u"& x", 0), 1);
    EXPECT_STREQ(legacyName(U'&'), "amp");
    EXPECT_STREQ(legacyName(U'ü'), "uuml");
    // The en dash has a name in the standard, but only with a semicolon, so it has no legacy one.
    EXPECT_EQ(legacyName(0x2013), nullptr);
}

} // namespace
