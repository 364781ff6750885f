/*
 * Tests the tag helps without a window, on a MemoryBuffer filled from short page strings in which
 * '|' marks the caret. Page strips the mark and sets the caret, then the tests ask TagCloser,
 * TagMatcher or Completion about that position. The renaming tests go a step further: renamed()
 * looks up a pair, arms a PairRename with it, sends keys and writes the caret back into the text,
 * so one string comparison checks both names and the caret. Long filler texts sized from
 * TagReach::kBound test how far back and forward the search goes.
 */
#include "tags/Completion.h"
#include "html/Elements.h"
#include "html/References.h"
#include "tags/HtmlData.h"
#include "tags/LexerWords.h"
#include "tags/PairRename.h"
#include "tags/TagCloser.h"
#include "tags/TagMatcher.h"
#include "tags/TagReach.h"
#include "text/MemoryBuffer.h"
#include "tags/closing_cases.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quorta;

namespace {

// A page with its caret written as '|'.
struct Page
{
    MemoryBuffer buffer;
    // Offset in the text once the mark is gone, so expected positions in the tests count without
    // the '|' too.
    int caret = 0;
    explicit Page(QString text)
    {
        // The mark must be there. Without one indexOf gives -1, and remove() counts a negative
        // position from the end, so the last character of the page would go instead.
        caret = int(text.indexOf(u'|'));
        text.remove(caret, 1);
        buffer.setText(text);
        buffer.setSelStart(caret);
    }
};

// Carries only the parameter. The plain TEST cases named Closing below do not derive from it; the
// parameterized ones run under the name Cases/Closing, so the two sets do not clash.
class Closing : public testing::TestWithParam<CloseCase>
{
};

TEST_P(Closing, ClosesTheInnermostOpenElement)
{
    Page page(QString::fromUtf8(GetParam().page));
    // closingName takes the position of the character before the caret, not the caret. In the
    // pages written out below that is the less-than sign just typed.
    EXPECT_EQ(TagCloser::closingName(page.buffer, page.caret - 1), QString::fromUtf8(GetParam().closes))
        << GetParam().page;
}

INSTANTIATE_TEST_SUITE_P(Cases, Closing, testing::ValuesIn(kClosingCases));

// Ten characters more than the reach put the opening div out of it, whatever kBound is. In the
// second page the b start tag lies within the reach but its comment's beginning does not, so the
// search has to draw the right conclusion from the comment end after it.
TEST(Closing, StopsAtItsBound)
{
    // The element is open further back than the reach: nothing rather than a guess.
    const QString filler = QString(TagReach::kBound + 10, u'x');
    Page far(QStringLiteral("<div>") + filler + QStringLiteral("<|"));
    EXPECT_EQ(TagCloser::closingName(far.buffer, far.caret - 1), QString());
    // Opened in a comment that began before the reach: not taken for open.
    Page comment(QStringLiteral("<!--") + filler + QStringLiteral("<b>--><|"));
    EXPECT_EQ(TagCloser::closingName(comment.buffer, comment.caret - 1), QString());
}

TEST(Closing, HalfTypedMarkupOnALongLine)
{
    // One 2 MB line of closed elements: what is open near the caret still counts, and the
    // unfinished things at its end give nothing.
    QString line;
    // Each round adds 27 characters, so the line ends up at 2,097,152 or at most 26 more, with
    // nothing left open in it.
    while (line.size() < (2 << 20))
        line += QStringLiteral("<b>x</b> <img src=\"a.png\"> ");
    const struct
    {
        QString page;
        // Expected name, empty for none. The div in the first case is open too, but the span is
        // nearer to the caret. In the second and third the last less-than sign stands in an
        // attribute value and in a comment, where no element can be closed; in script the text is
        // raw, yet script itself can be.
        const char *closes;
    } cases[] = {
        {QStringLiteral("<div>") + line + QStringLiteral("<span>a<|"), "span"},
        {line + QStringLiteral("<a title=\"<|"), ""},
        {line + QStringLiteral("<!-- <i><|"), ""},
        {line + QStringLiteral("<script>x<|"), "script"},
        {line + QStringLiteral("<|"), ""},
    };
    for (const auto &c : cases) {
        Page page(c.page);
        EXPECT_EQ(TagCloser::closingName(page.buffer, page.caret - 1), QString::fromLatin1(c.closes)) << c.closes;
        // A lone less-than sign has no name to match, so the matcher must give nothing on the same
        // pages, even where the closer has an answer.
        EXPECT_FALSE(TagMatcher::find(page.buffer, page.caret - 1));
    }
}

TEST(Closing, ThousandUnclosedElements)
{
    QString text;
    // Opens e0 to e999 and closes none, so the innermost is the last one written, e999.
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("<e%1>").arg(i);
    Page page(text + QStringLiteral("<|"));
    EXPECT_EQ(TagCloser::closingName(page.buffer, page.caret - 1), QStringLiteral("e999"));
}

struct MatchCase
{
    // The caret may also stand right after the name, as in the cases with '|' before the closing
    // bracket.
    const char *page;    // caret in a name
    // Counted without the '|' and pointing at the name itself, past the bracket and the slash. In
    // the first case the outer end tag begins at 16, so its name begins at 18.
    int partner;         // the partner name's start, -1 for none
};

class Matching : public testing::TestWithParam<MatchCase>
{
};

TEST_P(Matching, FindsThePartner)
{
    Page page(QString::fromUtf8(GetParam().page));
    const auto pair = TagMatcher::find(page.buffer, page.caret);
    // A negative partner asks for no pair at all; returning here keeps the check below from
    // looking into an empty result.
    if (GetParam().partner < 0) {
        EXPECT_FALSE(pair) << GetParam().page;
        return;
    }
    // Must be an ASSERT: it leaves the test before the next line reads through an empty result.
    ASSERT_TRUE(pair) << GetParam().page;
    EXPECT_EQ(pair->partner.start, GetParam().partner) << GetParam().page;
}

// The cases cover nesting of the same name, names differing in case, void and self-closed
// elements, and places where a tag is only text. In the list with two li the second start tag
// implies the end of the first, so the end tag, its name at 16, belongs to the second and the
// first has no partner.
INSTANTIATE_TEST_SUITE_P(Cases, Matching, testing::Values(
    MatchCase{"<d|iv><div></div></div>", 18},
    MatchCase{"<div><div></div></d|iv>", 1},
    MatchCase{"<div|><div></div></div>", 18},
    MatchCase{"<div><span>a</span></div|>", 1},
    MatchCase{"<DIV>a</d|iv>", 1},
    MatchCase{"<b|r><br></br>", -1},
    MatchCase{"<ul><l|i>a<li>b</li></ul>", -1},
    MatchCase{"<ul><li>a<l|i>b</li></ul>", 16},
    MatchCase{"<p|>a<div>b</div></p>", -1},
    MatchCase{"<!-- <d|iv> --><div></div>", -1},
    MatchCase{"<a title=\"<d|iv>\"></div>", -1},
    MatchCase{"<script>if (a<b|) {}</script>", -1},
    MatchCase{"<scr|ipt>if (a<b) {}</script>", 21},
    MatchCase{"<div>a</sp|an></div>", -1},
    MatchCase{"<div|/>", -1},
    // Misnested inline elements inside: a stray end tag stops at the special element around it.
    MatchCase{"<html><section><p><b><i>x</b></i></p></sec|tion></html>", 7},
    MatchCase{"<html><sec|tion><p><b><i>x</b></i></p></section></html>", 39},
    MatchCase{"<ht|ml><section><p><b><i>x</b></i></p></section></html>", 49},
    MatchCase{"<html><section><p><b><i>x</b></i></p></section></ht|ml>", 1},
    MatchCase{"<b|><i>x</b></i>", 9},
    MatchCase{"te|xt", -1}));

// Both tags are well formed and would match if they stood closer together. The search is bounded
// in both directions, so it is tried from the start tag and from the end tag.
TEST(Matching, StopsAtItsBound)
{
    const QString filler = QString(TagReach::kBound + 10, u'x');
    Page forward(QStringLiteral("<d|iv>") + filler + QStringLiteral("</div>"));
    EXPECT_FALSE(TagMatcher::find(forward.buffer, forward.caret));
    Page back(QStringLiteral("<div>") + filler + QStringLiteral("</d|iv>"));
    EXPECT_FALSE(TagMatcher::find(back.buffer, back.caret));
}

// Looks an entry up by its shown text. If none has it, a default entry comes back, so the tests
// read an empty written as "not offered".
CompletionEntry entryFor(const CompletionContext &context, const QString &shown)
{
    for (const CompletionEntry &e : Completion::entries(context)) {
        if (e.shown == shown)
            return e;
    }
    return {};
}

TEST(Completion, ElementsAfterLessThan)
{
    Page page(QStringLiteral("<p><se|"));
    const CompletionContext context = Completion::contextAt(page.buffer, page.caret);
    EXPECT_EQ(context.kind, CompletionKind::Elements);
    // The less-than sign is at 3 and the name typed so far begins at 4; start leaves the bracket
    // out.
    EXPECT_EQ(context.start, 4);
    EXPECT_EQ(entryFor(context, QStringLiteral("section")).written, QStringLiteral("section"));
    for (const char *name : {"font", "center", "header", "nav", "main", "template"})
        EXPECT_FALSE(entryFor(context, QString::fromLatin1(name)).written.isEmpty()) << name;
}

TEST(Completion, ElementsOfTheStandardAndTheMenusOnly)
{
    Page page(QStringLiteral("<im|"));
    const CompletionContext context = Completion::contextAt(page.buffer, page.caret);
    const QList<CompletionEntry> entries = Completion::entries(context);
    // "im" selects the first that begins so.
    const auto first = std::find_if(entries.cbegin(), entries.cend(),
                                    [](const CompletionEntry &e) { return e.shown.startsWith(QLatin1String("im")); });
    // Stops the test before first is dereferenced when no entry begins with "im".
    ASSERT_NE(first, entries.cend());
    EXPECT_EQ(first->shown, QStringLiteral("img"));
    for (const char *name : {"image", "nextid", "spacer", "command", "content", "blink", "isindex", "menuitem"})
        EXPECT_TRUE(entryFor(context, QString::fromLatin1(name)).written.isEmpty()) << name;
    for (const char *name : {"center", "font", "strike", "search", "dialog", "picture", "svg"})
        EXPECT_FALSE(entryFor(context, QString::fromLatin1(name)).written.isEmpty()) << name;
}

TEST(Completion, AttributesTheElementsOwnFirst)
{
    Page page(QStringLiteral("<img |"));
    const CompletionContext context = Completion::contextAt(page.buffer, page.caret);
    QStringList shown;
    for (const CompletionEntry &e : Completion::entries(context))
        shown << e.shown;
    ASSERT_GE(shown.size(), 4);
    // The order counts, not just the presence: these four have to lead the list for img.
    EXPECT_EQ(shown.mid(0, 4), QStringList({"src", "alt", "width", "height"}));
    // "al" takes the first that begins so: alt, before the old align.
    EXPECT_LT(shown.indexOf(QStringLiteral("alt")), shown.indexOf(QStringLiteral("align")));
    // This chain fixes the order of the groups: the element's own attributes, then class and id,
    // then the other global ones such as accesskey.
    EXPECT_LT(shown.indexOf(QStringLiteral("srcset")), shown.indexOf(QStringLiteral("class")));
    EXPECT_LT(shown.indexOf(QStringLiteral("class")), shown.indexOf(QStringLiteral("id")));
    EXPECT_LT(shown.indexOf(QStringLiteral("id")), shown.indexOf(QStringLiteral("accesskey")));
    // With a regular expression indexOf wants the whole string to match, so this finds the first
    // name that begins with "aria-".
    const qsizetype firstAria = shown.indexOf(QRegularExpression(QStringLiteral("aria-.*")));
    ASSERT_GT(firstAria, 0);
    // From the first aria name to the end nothing else may come, so the long aria group never
    // pushes a more common attribute down.
    for (qsizetype i = firstAria; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].startsWith(QLatin1String("aria-"))) << shown[i].toStdString();
    // An attribute must be listed once, even if more than one source could supply it.
    EXPECT_EQ(shown.count(QStringLiteral("lang")), 1);
}

TEST(Completion, AttributesWithoutThoseInTheTag)
{
    Page page(QStringLiteral("<input type=\"text\" |"));
    const CompletionContext context = Completion::contextAt(page.buffer, page.caret);
    ASSERT_EQ(context.kind, CompletionKind::Attributes);
    EXPECT_EQ(context.element, QStringLiteral("input"));
    const CompletionEntry name = entryFor(context, QStringLiteral("name"));
    EXPECT_EQ(name.written, QStringLiteral("name=\"\""));
    // Taking the entry writes the name with empty quotes; one character back from the end puts the
    // caret between them, ready for the value.
    EXPECT_EQ(name.caretFromEnd, 1);
    // The tag already has a type, so it is not offered again. The href further down is missing for
    // another reason: input has no such attribute.
    EXPECT_TRUE(entryFor(context, QStringLiteral("type")).written.isEmpty());
    EXPECT_FALSE(entryFor(context, QStringLiteral("class")).written.isEmpty()); // global
    EXPECT_TRUE(entryFor(context, QStringLiteral("href")).written.isEmpty());
}

TEST(Completion, ValuesOfFixedSets)
{
    struct Case
    {
        const char *page;
        const char *value;
    };
    // Double and single quotes both open a value, and the list is there with nothing typed as well
    // as after a beginning such as "_b".
    for (const Case &c : {Case{"<input type=\"|", "checkbox"}, Case{"<a target=\"_b|", "_blank"},
                          Case{"<p dir='|", "rtl"}, Case{"<form method=\"|", "post"},
                          Case{"<link rel=\"|", "stylesheet"}, Case{"<td align=\"|", "center"}}) {
        Page page(QString::fromLatin1(c.page));
        const CompletionContext context = Completion::contextAt(page.buffer, page.caret);
        ASSERT_EQ(context.kind, CompletionKind::Values) << c.page;
        EXPECT_EQ(entryFor(context, QString::fromLatin1(c.value)).written, QString::fromLatin1(c.value)) << c.page;
    }
    // An address has no fixed set of values, so no list opens although the caret is inside a
    // quoted value.
    Page open(QStringLiteral("<a href=\"|"));
    EXPECT_EQ(Completion::contextAt(open.buffer, open.caret).kind, CompletionKind::None);
}

TEST(Completion, ReferencesWithTheirCharacter)
{
    Page page(QStringLiteral("a &au|"));
    const CompletionContext context = Completion::contextAt(page.buffer, page.caret);
    ASSERT_EQ(context.kind, CompletionKind::References);
    // Unlike an element name, a reference starts at its own sign: the ampersand is at 2 and typed
    // includes it, because written replaces it too.
    EXPECT_EQ(context.start, 2);
    EXPECT_EQ(context.typed, QStringLiteral("&au"));
    EXPECT_EQ(entryFor(context, QStringLiteral("auml  ä")).written, QStringLiteral("&auml;"));
    // The entries are the whole table, not narrowed to those beginning with "&au".
    EXPECT_EQ(Completion::entries(context).size(), qsizetype(html::namedReferences().size()));
}

TEST(Completion, NothingInCommentsScriptStyleOrText)
{
    for (const char *text : {"<!-- <|", "<script>a <|", "<style>a &|", "plain |", "<b>x</b|"}) {
        Page page(QString::fromLatin1(text));
        EXPECT_EQ(Completion::contextAt(page.buffer, page.caret).kind, CompletionKind::None) << text;
    }
}

// Names as the tokenizer reads them: one with a character the lexer does not colour ("x-y<z") is
// left out whole, and a name cut by the end too.
TEST(LexerWords, CustomElementsAsTheTokenizerNamesThem)
{
    QSet<QByteArray> names;
    // The names come from start and end tags alike, in lower case, and end at a blank, a slash or
    // the closing bracket: "Two-Words" gives "two-words", and "p-1" loses its slash.
    collectCustomElements("<my-el a><x-y<z></Two-Words><p-1/><cut-of", names);
    EXPECT_EQ(names, QSet<QByteArray>({"my-el", "two-words", "p-1"}));
}

TEST(HtmlData, TablesHoldWhatTheHelpsNeed)
{
    EXPECT_EQ(html::namedReferences().size(), 2125u); // the "name;" forms of the 2,231 names
    int voids = 0;
    // Categories are bits, so an element counts as void if that bit is set, whatever others it
    // has.
    for (const html::ElementCategories &e : html::elementCategories())
        voids += (e.categories & html::Void) != 0;
    EXPECT_GE(voids, 14);
    // The words form one string separated by blanks. Adding a blank at both ends lets the first
    // and last word match too, while the blanks in each search word keep "nav" from matching
    // inside a longer one.
    const QByteArray words = htmlLexerWords();
    for (const char *w : {" header ", " nav ", " main ", " section ", " ^data- ", " ^aria- ", " srcset "})
        EXPECT_TRUE((u' ' + QString::fromLatin1(words) + u' ').contains(QString::fromLatin1(w))) << w;
}

} // namespace

namespace {

struct RenameCase
{
    const char *page;   // the caret as '|', or a selection as "[...]"
    const char *keys;   // '\b' Backspace, '\x7f' Delete
    const char *result;
};

// Keys as the text area handles them when the renaming leaves them: plain typing, which ends it.
void typePlainly(MemoryBuffer &buffer, PairRename &rename, char key)
{
    // Comes first, so the edits below are made with no renaming active and the other name stays as
    // it is.
    rename.end();
    if (key == '\b' || key == '\x7f') {
        if (buffer.selLength() == 0) {
            // Backspace removes the character before the caret, Delete the one after it. With the
            // caret at 2 that is position 1 or 2; at either end of the text there may be none, and
            // the key does nothing.
            const int at = buffer.selStart() - (key == '\b' ? 1 : 0);
            if (at < 0 || at >= buffer.length())
                return;
            buffer.setSelStart(at);
            buffer.setSelLength(1);
        }
        // Reached with a selection in place, either the user's or the single character selected
        // just above; writing an empty text deletes it.
        buffer.setSelText(QString());
        return;
    }
    buffer.setSelText(QString(QChar(key)));
}

// Plays the keys on the page and gives back the text with '|' at the caret. Every key is offered
// to the renaming first and typed plainly if that declines it.
QString renamed(const QString &withCaret, const char *keys)
{
    QString text = withCaret;
    int start = int(text.indexOf(u'['));
    int length = 0;
    if (start >= 0) {
        text.remove(start, 1);
        // Looked up after the '[' is gone, so both offsets fit the final text: in the page with
        // "[div]" start is 4, end is 7 and the length 3.
        const int end = int(text.indexOf(u']'));
        text.remove(end, 1);
        length = end - start;
    } else {
        start = int(text.indexOf(u'|'));
        text.remove(start, 1);
    }
    MemoryBuffer buffer;
    buffer.setText(text);
    buffer.setSelStart(start);
    PairRename rename;
    // Armed with the caret alone, before the selection is set below. Where no pair is found the
    // renaming stays unarmed, and the keys must change just the one place.
    if (const auto pair = TagMatcher::find(buffer, start))
        rename.arm(buffer, *pair);
    buffer.setSelLength(length);
    for (const char *k = keys; *k; ++k) {
        const PairRename::Key key = *k == '\b'     ? PairRename::Key::Backspace
                                    : *k == '\x7f' ? PairRename::Key::Delete
                                                   : PairRename::Key::Character;
        // False means the renaming did not take the key, so the text still lacks it.
        if (!rename.key(buffer, key, QChar(*k)))
            typePlainly(buffer, rename, *k);
    }
    QString out = buffer.text();
    out.insert(buffer.selStart(), u'|');
    return out;
}

class Renaming : public testing::TestWithParam<RenameCase>
{
};

TEST_P(Renaming, ChangesBothNames)
{
    EXPECT_EQ(renamed(QString::fromUtf8(GetParam().page), GetParam().keys), QString::fromUtf8(GetParam().result))
        << GetParam().page;
}

// Two Backspaces and an "l" turn "div" into "di", "d" and "dl" in both tags at once. Each name
// keeps its own case, so "DIV" and "div" become "DIVS" and "divS". With "\bi" on a one-letter name
// the Backspace would empty it: it ends the renaming, and the "i" then reaches the start tag only.
INSTANTIATE_TEST_SUITE_P(Cases, Renaming, testing::Values(
    RenameCase{"<div><div|>x</div></div>", "x", "<div><divx|>x</divx></div>"},
    RenameCase{"<div><div>x</div></div|>", "\b\bl", "<dl><div>x</div></dl|>"},
    RenameCase{"<p><[div]>x</div></p>", "section", "<p><section|>x</section></p>"},
    RenameCase{"<b>x</[b]>", "i", "<i>x</i|>"},
    RenameCase{"<DIV|>x</div>", "S", "<DIVS|>x</divS>"},
    RenameCase{"<my-card|>x</my-card>", "-2", "<my-card-2|>x</my-card-2>"},
    RenameCase{"<di|v>x</div>", "\x7f", "<di|>x</di>"},
    RenameCase{"<di|>x</di>", "\x7f", "<di|x</di>"},
    // Implied ends and an unclosed start have no partner; a half-typed tag is none either.
    RenameCase{"<ul><li|>a<li>b</li></ul>", "x", "<ul><lix|>a<li>b</li></ul>"},
    RenameCase{"<div|><p>x</p>", "x", "<divx|><p>x</p>"},
    RenameCase{"<p|\r\n<p>x</p>", "re", "<pre|\r\n<p>x</p>"},
    // A key that spoils the name ends it: a blank, the last letter gone, a digit first.
    RenameCase{"<div|>x</div>", " x", "<div x|>x</div>"},
    RenameCase{"<b|>x</b>", "\bi", "<i|>x</b>"},
    RenameCase{"<|div>x</div>", "1", "<1|div>x</div>"}));

TEST(Renaming, AMegabyteApart)
{
    // A hundred characters less than the reach leave room for the tags themselves, so the pair is
    // still found; the counterpart of StopsAtItsBound.
    const QString filler = QString(TagReach::kBound - 100, u'x');
    const QString result = renamed(QStringLiteral("<div|>") + filler + QStringLiteral("</div>"), "s");
    EXPECT_TRUE(result.startsWith(QStringLiteral("<divs|>")));
    EXPECT_TRUE(result.endsWith(QStringLiteral("</divs>")));
}

} // namespace

namespace {

TEST(Completion, CssInTheStyleElementAndAttribute)
{
    struct Case
    {
        const char *page;
        CompletionKind kind;
        const char *typed;
        // With nothing typed every entry qualifies, so this is then simply the first of the list,
        // such as "center" for text-align.
        const char *first; // the first entry that begins with what is typed
    };
    const Case cases[] = {
        {"<style>p { col|", CompletionKind::CssProperties, "col", "color"},
        {"<style>\r\nh1, h2 { margin: 0; back|", CompletionKind::CssProperties, "back", "backdrop-filter"},
        {"<style>p { display: fl|", CompletionKind::CssValues, "fl", "flex"},
        {"<style>p { color: rebecc|", CompletionKind::CssValues, "rebecc", "rebeccapurple"},
        {"<style>p { text-align: |", CompletionKind::CssValues, "", "center"},
        {"<style>@media print { p { font-we|", CompletionKind::CssProperties, "font-we", "font-weight"},
        {"<p style=\"|", CompletionKind::CssProperties, "", "accent-color"},
        {"<p style=\"color: red; bor|", CompletionKind::CssProperties, "bor", "border"},
        {"<p style='position: ab|", CompletionKind::CssValues, "ab", "absolute"},
        {"<div style=\"border-style: so|", CompletionKind::CssValues, "so", "solid"},
        {"<p style=\"float: inh|", CompletionKind::CssValues, "inh", "inherit"},
    };
    for (const Case &c : cases) {
        Page page(QString::fromLatin1(c.page));
        const CompletionContext context = Completion::contextAt(page.buffer, page.caret);
        // An ASSERT, since entries of the wrong kind would make the checks below meaningless.
        ASSERT_EQ(context.kind, c.kind) << c.page;
        EXPECT_EQ(context.typed, QString::fromLatin1(c.typed)) << c.page;
        const QList<CompletionEntry> entries = Completion::entries(context);
        const auto first = std::find_if(entries.cbegin(), entries.cend(), [&context](const CompletionEntry &e) {
            return e.shown.startsWith(context.typed, Qt::CaseInsensitive);
        });
        ASSERT_NE(first, entries.cend()) << c.page;
        EXPECT_EQ(first->shown, QString::fromLatin1(c.first)) << c.page;
    }
    // No CSS list in a selector, a comment, a string, inside a function, or outside style.
    for (const char *text : {"<style>p.cla|", "<style>p { /* col|", "<style>p { content: \"a|",
                             "<style>p { color: rgb(1, |", "<p title=\"color: |", "<p>color: |"}) {
        Page page(QString::fromLatin1(text));
        EXPECT_EQ(Completion::contextAt(page.buffer, page.caret).kind, CompletionKind::None) << text;
    }
}

} // namespace
