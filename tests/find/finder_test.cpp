// The find window's commands over both buffers: the same table of searches runs on the in-memory
// buffer and on the real text area.
#include "document/DocumentCommands.h"
#include "text/MemoryBuffer.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "find/Finder.h"
#include "support/Fakes.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace quorta {
namespace {

// Each test asks a Kind for a new Holder, fills the Buffer inside it, runs Finder or the buffer's
// own find on it, and compares the outcome with a row of a table or with values worked out in
// place. Because a row runs unchanged on both kinds of buffer, the two must agree on text,
// selection, note and number of change calls. Positions and lengths count UTF-16 units throughout,
// so CR LF takes two and a character beyond the BMP takes two. The text area is a widget, so main
// sets up the QApplication before the tests run.
QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// A buffer under test with whatever has to live as long as it.
class Holder
{
public:
    // Virtual because the tests own their holder as a unique_ptr to this base and delete it
    // through that.
    virtual ~Holder() = default;
    virtual Buffer &buffer() = 0;
    // Takes back the last undo step; false where the buffer keeps no history.
    virtual bool undo() { return false; }
    virtual bool canUndo() const { return false; }
};

// Inherits undo() returning false, which is how ReplaceAllIsOneUndoStep knows to stop before its
// history checks.
class MemoryHolder final : public Holder
{
public:
    Buffer &buffer() override { return m_buffer; }

private:
    MemoryBuffer m_buffer;
};

class ScintillaHolder final : public Holder
{
public:
    Buffer &buffer() override { return m_buffer; }
    bool undo() override
    {
        // The true returned below means only that this buffer has a history, not that a step was
        // there to take back; canUndo() tells that.
        m_area.SendScintilla(QsciScintillaBase::SCI_UNDO);
        return true;
    }
    bool canUndo() const override { return m_area.SendScintilla(QsciScintillaBase::SCI_CANUNDO) != 0; }

private:
    // Declared before m_buffer, which is built on a reference to it: members are constructed in
    // this order and destroyed in reverse, so the area outlives the buffer.
    TextArea m_area;
    ScintillaBuffer m_buffer{m_area};
};

// A factory instead of a finished holder: test parameters must be copyable, which a unique_ptr is
// not, and the constants below are set up before main, when no QApplication exists for a widget
// yet.
struct Kind
{
    std::string name;
    // A plain function pointer, so the lambdas assigned to it must not capture anything. Each call
    // builds a new buffer, so no text or undo history passes from one test to the next.
    std::unique_ptr<Holder> (*make)();
    friend void PrintTo(const Kind &kind, std::ostream *os) { *os << kind.name; }
};

const Kind kMemory{"Memory", [] { return std::unique_ptr<Holder>(std::make_unique<MemoryHolder>()); }};
const Kind kScintilla{"Scintilla", [] { return std::unique_ptr<Holder>(std::make_unique<ScintillaHolder>()); }};

enum Op { Find, Replace, ReplaceAll };

// The helpers below fill this by position, so a change in the order of the three flags would
// silently turn one kind of search into another.
struct Step
{
    Op op;
    QString what;
    // Stays empty for Find, which does not read it.
    QString with;
    bool matchCase = false;
    bool wholeWord = false;
    bool backwards = false;
};

Step find(QString what) { return {Find, std::move(what), {}}; }
Step findCase(QString what) { return {Find, std::move(what), {}, true}; }
Step findWord(QString what) { return {Find, std::move(what), {}, false, true}; }
// The flags have to be spelled out up to the last one: false for case, false for whole word, then
// true for backwards.
Step findBack(QString what) { return {Find, std::move(what), {}, false, false, true}; }
Step replace(QString what, QString with) { return {Replace, std::move(what), std::move(with)}; }
Step replaceBack(QString what, QString with) { return {Replace, std::move(what), std::move(with), false, false, true}; }
Step replaceAll(QString what, QString with) { return {ReplaceAll, std::move(what), std::move(with)}; }
Step replaceAllWord(QString what, QString with) { return {ReplaceAll, std::move(what), std::move(with), false, true}; }
Step replaceAllCase(QString what, QString with) { return {ReplaceAll, std::move(what), std::move(with), true}; }

// One row: the text and selection to start from, the steps run in turn on the same Finder, and the
// state expected after the last of them. Rows are filled by position.
struct Case
{
    const char *name;
    QString initial;
    int selStart;
    int selLength;
    std::vector<Step> steps;
    QString text;
    int expectStart;
    int expectLength;
    QString note; // of the last step
    // Calls of the change handler over all steps. A replaceAll counts once however many places it
    // changes, and a search or a replace that changes nothing counts zero.
    int changes;
    // Passed to setVisible. With false, the commands must leave text, selection and note untouched
    // even though the buffer holds a match.
    bool pageOpen = true;
};

// Keeps failure output to the name of the row; without it GoogleTest would dump the raw bytes of
// the struct.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

const QString kWrapped = Finder::wrappedAtEnd();

// The table is a local static, built on the first call and shared afterwards. Names must be unique
// and hold only letters, digits and underscores, because caseName makes test names of them.
const std::vector<Case> &cases()
{
    // A replace acts only if the selection is a match, then searches on behind the new text. "ab
    // ab ab" with 0 to 2 selected becomes "xyz ab ab", the search goes on at 3 and selects 4 to 6.
    // With only "a" of "ab ab" selected nothing is replaced, and the match at 3 is selected. After
    // replaceAll the caret stands behind the last replacement: in "a\rx\nb x" removing both x
    // leaves five units with the caret at 5, so the following search for "B" has to wrap to reach
    // 3.
    static const std::vector<Case> all = {
        // Searching.
        {"AnyCaseFromTheCaret", "Abc abc ABC", 1, 0, {find("abc")}, "Abc abc ABC", 4, 3, "", 0},
        {"AtTheCaretItself", "Abc abc", 0, 0, {find("ABC")}, "Abc abc", 0, 3, "", 0},
        {"FromTheSelectionsEnd", "abc abc abc", 4, 3, {find("abc")}, "abc abc abc", 8, 3, "", 0},
        {"MatchCase", "Abc abc ABC", 0, 0, {findCase("ABC")}, "Abc abc ABC", 8, 3, "", 0},
        {"MatchCaseNotFound", "Abc abc", 0, 0, {findCase("ABC")}, "Abc abc", 0, 0, u(u"\u201EABC\u201C nicht gefunden."), 0},
        {"WrapsAroundOnce", "abc x abc", 7, 0, {find("abc")}, "abc x abc", 0, 3, kWrapped, 0},
        {"TheOnlyMatchSelectedWrapsToItself", "x abc x", 2, 3, {find("abc")}, "x abc x", 2, 3, kWrapped, 0},
        {"NotFoundKeepsTheSelection", "abc def", 1, 2, {find("xyz")}, "abc def", 1, 2,
         u(u"\u201Exyz\u201C nicht gefunden."), 0},
        {"WholeWord", "tables table_x table.", 0, 0, {findWord("table")}, "tables table_x table.", 15, 5, "", 0},
        {"WholeWordUmlautIsALetter", u(u"\u00E4St\u00FCck St\u00FCck"), 0, 0, {findWord(u(u"st\u00FCck"))},
         u(u"\u00E4St\u00FCck St\u00FCck"), 7, 5, "", 0},
        {"WholeWordBetweenTags", "<b>Wort</b>Worte", 0, 0, {findWord("wort")}, "<b>Wort</b>Worte", 3, 4, "", 0},
        {"BackwardsFromTheSelectionsStart", "abc abc abc", 8, 3, {findBack("abc")}, "abc abc abc", 4, 3, "", 0},
        {"BackwardsEndsBeforeTheCaret", "abc abc", 6, 0, {findBack("abc")}, "abc abc", 0, 3, "", 0},
        {"BackwardsWrapsToTheEnd", "x abc x abc", 1, 0, {findBack("abc")}, "x abc x abc", 8, 3,
         Finder::wrappedAtStart(), 0},
        {"AcrossCrLf", "Zeile eins\r\nZeile zwei", 0, 0, {find("eins\r\nzeile")}, "Zeile eins\r\nZeile zwei", 6, 11,
         "", 0},
        {"BehindCrLfCountsTwo", "a\r\nb\r\nzwei", 0, 0, {find("ZWEI")}, "a\r\nb\r\nzwei", 6, 4, "", 0},
        {"LfInsideCrLf", "a\r\nb", 0, 0, {find("\n")}, "a\r\nb", 2, 1, "", 0},
        {"UmlautsFoldAsLetters", u(u"Stra\u00DFe GR\u00D6SSE Gr\u00F6\u00DFe"), 0, 0, {find(u(u"gr\u00F6\u00DFe"))},
         u(u"Stra\u00DFe GR\u00D6SSE Gr\u00F6\u00DFe"), 14, 5, "", 0},
        {"CapitalUmlautFindsSmall", u(u"x \u00E4pfel"), 0, 0, {find(u(u"\u00C4PFEL"))}, u(u"x \u00E4pfel"), 2, 5, "", 0},
        {"UmlautMatchCase", u(u"\u00C4pfel \u00E4pfel"), 0, 0, {findCase(u(u"\u00E4pfel"))},
         u(u"\u00C4pfel \u00E4pfel"), 6, 5, "", 0},
        {"OutsideTheBmp", u(u"a\U0001F600b \U0001F600c"), 0, 0, {find(u(u"\U0001F600C"))},
         u(u"a\U0001F600b \U0001F600c"), 5, 3, "", 0},
        {"OutsideTheBmpBackwards", u(u"a\U0001F600b \U0001F600c"), 8, 0, {findBack(u(u"\U0001F600"))},
         u(u"a\U0001F600b \U0001F600c"), 5, 2, "", 0},
        {"OutsideTheBmpFoldsCase", u(u"x\U00010428y"), 0, 0, {find(u(u"\U00010400Y"))}, u(u"x\U00010428y"), 1, 3, "", 0},
        {"EmptySearchTextDoesNothing", "abc", 1, 1, {find("")}, "abc", 1, 1, "", 0},
        {"NoPageDoesNothing", "abc", 0, 0, {find("abc"), replaceAll("abc", "x")}, "abc", 0, 0, "", 0, false},
        // Ersetzen.
        {"ReplaceTheSelectedMatchThenFindTheNext", "ab ab ab", 0, 2, {replace("ab", "xyz")}, "xyz ab ab", 4, 2, "", 1},
        {"ReplaceOnlySelectsWhenTheSelectionIsNoMatch", "ab ab", 0, 1, {replace("ab", "x")}, "ab ab", 3, 2, "", 0},
        {"ReplaceInAnyCase", "AB ab", 0, 2, {replace("ab", "c")}, "c ab", 2, 2, "", 1},
        {"ReplaceTheLastWrapsToTheFirst", "ab x ab", 5, 2, {replace("ab", "c")}, "ab x c", 0, 2, kWrapped, 1},
        {"ReplaceBackwards", "ab ab ab", 6, 2, {replaceBack("ab", "Q")}, "ab ab Q", 3, 2, "", 1},
        {"ReplaceByTextHoldingTheSearch", "a a", 0, 1, {replace("a", "aa")}, "aa a", 3, 1, "", 1},
        {"ReplaceTheOnlyOne", "ab", 0, 2, {replace("ab", "c")}, "c", 1, 0, u(u"\u201Eab\u201C nicht gefunden."), 1},
        {"ReplaceTwiceInARow", "ab ab ab", 0, 2, {replace("ab", "x"), replace("ab", "x")}, "x x ab", 4, 2, "", 2},
        // Alle ersetzen.
        {"ReplaceAllInAnyCase", "ab AB aB x", 9, 0, {replaceAll("ab", u(u"\u2013"))}, u(u"\u2013 \u2013 \u2013 x"), 5, 0,
         "3 Stellen ersetzt.", 1},
        {"ReplaceAllMatchCase", "ab AB ab", 0, 0, {replaceAllCase("ab", "x")}, "x AB x", 6, 0, "2 Stellen ersetzt.", 1},
        {"ReplaceAllWholeWords", "ab abc ab", 0, 0, {replaceAllWord("ab", "X")}, "X abc X", 7, 0, "2 Stellen ersetzt.", 1},
        {"ReplaceAllOne", "xaby", 0, 0, {replaceAll("ab", "")}, "xy", 1, 0, "1 Stelle ersetzt.", 1},
        {"ReplaceAllNothingFoundChangesNothing", "abc", 1, 1, {replaceAll("q", "x")}, "abc", 1, 1,
         u(u"\u201Eq\u201C nicht gefunden."), 0},
        {"ReplaceAllLineEnds", "a\r\nb\r\nc", 0, 0, {replaceAll("\r\n", "<br>\r\n")}, "a<br>\r\nb<br>\r\nc", 14, 0,
         "2 Stellen ersetzt.", 1},
        {"ReplaceAllJoiningCrAndLf", "a\rx\nb x", 0, 0, {replaceAll("x", ""), find("B")}, "a\r\nb ", 3, 1, kWrapped, 1},
        {"ReplaceAllOutsideTheBmp", u(u"\U0001F600a\U0001F600"), 0, 0, {replaceAll(u(u"\U0001F600"), "x")}, "xax", 3, 0,
         "2 Stellen ersetzt.", 1},
        {"ReplaceAllUmlautsInAnyCase", u(u"\u00D6l \u00F6l"), 0, 0, {replaceAll(u(u"\u00F6L"), "Fett")}, "Fett Fett", 9, 0,
         "2 Stellen ersetzt.", 1},
        {"ReplaceAllDoesNotSearchItsOwnResult", "aa", 0, 0, {replaceAll("a", "aa")}, "aaaa", 4, 0, "2 Stellen ersetzt.", 1},
    };
    return all;
}

// The parameter pairs a kind of buffer with a row, so every row yields two tests.
class FinderCases : public ::testing::TestWithParam<std::tuple<Kind, Case>>
{
};

TEST_P(FinderCases, TextSelectionAndNote)
{
    const auto &[kind, c] = GetParam();
    auto holder = kind.make();
    Buffer &b = holder->buffer();
    b.setVisible(c.pageOpen);
    b.setText(c.initial);
    // An ASSERT, since a refused selection would have the steps start elsewhere and make every
    // later comparison meaningless.
    ASSERT_TRUE(b.setSelStart(c.selStart));
    ASSERT_TRUE(b.setSelLength(c.selLength));
    int changes = 0;
    // Installed only after text and selection are set, so that the count holds nothing but the
    // edits made by the steps.
    b.setChangeHandler([&] { ++changes; });
    Finder finder(b);
    QString note;
    // All steps share one Finder and one buffer, so each starts from the selection the one before
    // left. Each also overwrites the note, so only the last one's is compared.
    for (const Step &s : c.steps) {
        const FindRequest request{s.what, s.matchCase, s.wholeWord, s.backwards};
        switch (s.op) {
        case Find:
            note = finder.findNext(request);
            break;
        case Replace:
            note = finder.replace(request, s.with);
            break;
        case ReplaceAll:
            note = finder.replaceAll(request, s.with);
            break;
        }
    }
    EXPECT_EQ(b.text(), c.text);
    // Checked apart from the text, since a buffer may store its text in another encoding and still
    // has to report its length in UTF-16 units.
    EXPECT_EQ(b.length(), c.text.size());
    EXPECT_EQ(b.selStart(), c.expectStart);
    EXPECT_EQ(b.selLength(), c.expectLength);
    EXPECT_EQ(note, c.note);
    EXPECT_EQ(changes, c.changes);
}

// Gives names such as "Memory_MatchCase". GoogleTest refuses duplicates and characters other than
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Kind, Case>> &info)
{
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(All, FinderCases, ::testing::Combine(::testing::Values(kMemory, kScintilla), ::testing::ValuesIn(cases())),
                         caseName);

class FinderOnBoth : public ::testing::TestWithParam<Kind>
{
};

TEST_P(FinderOnBoth, WeitersuchenRemembersTheLastSearch)
{
    auto holder = GetParam().make();
    Buffer &b = holder->buffer();
    b.setVisible(true);
    b.setText("Wort wort WORT");
    Finder finder(b);
    EXPECT_FALSE(finder.hasLastSearch());
    finder.findNext({"wort", true, false, false});
    ASSERT_TRUE(finder.hasLastSearch());
    // Match case came along: the capital forms are passed over, and the search wraps.
    EXPECT_EQ(finder.findNext(finder.lastSearch()), Finder::wrappedAtEnd());
    // The first search selects 5 to 9. The second goes on at 9, finds only "WORT", which differs
    // in case, and comes round to the same match.
    EXPECT_EQ(b.selStart(), 5);
    EXPECT_EQ(b.selLength(), 4);
    // An empty search text is no search: the last one stays.
    finder.findNext({"", false, false, false});
    EXPECT_EQ(finder.lastSearch().what, "wort");
}

TEST_P(FinderOnBoth, ReplaceAllIsOneUndoStep)
{
    auto holder = GetParam().make();
    Buffer &b = holder->buffer();
    b.setVisible(true);
    QString page;
    for (int i = 0; i < 1000; ++i)
        page += QStringLiteral("<td>Zelle %1</td>\r\n").arg(i);
    b.setText(page);
    Finder finder(b);
    // "<TD>" matches "<td>" in any case but not "</td>", so there is one match for each of the
    // 1,000 rows. The note groups the digits with a dot.
    EXPECT_EQ(finder.replaceAll({"<TD>", false, false, false}, "<th>"), u(u"1.000 Stellen ersetzt."));
    QString expected = page;
    // QString::replace minds case by default, so the small spelling used in the page is needed
    // here.
    expected.replace("<td>", "<th>");
    EXPECT_EQ(b.text(), expected);
    // Positions stay right after an edit of that many lines (the text area rebuilds its index).
    const QString last = QStringLiteral("Zelle 999");
    // "Zelle 999" occurs only in the last row, behind all 1,000 edits, so a position off by even
    // one edit would show here.
    EXPECT_EQ(b.find(last, 0, b.length(), {}, false).start, expected.indexOf(last));
    // The caret belongs right behind the last replacement, which is four characters long.
    EXPECT_EQ(b.selStart(), expected.lastIndexOf("<th>") + 4);
    // The in-memory buffer keeps no undo history.
    if (!holder->undo())
        return;
    EXPECT_EQ(b.text(), page);
    EXPECT_EQ(b.find(last, 0, b.length(), {}, true).start, page.indexOf(last));
    // One undo brought the page back and left nothing more to undo, so the replacements formed a
    // single step and setText left none of its own.
    EXPECT_FALSE(holder->canUndo());
}

TEST_P(FinderOnBoth, ChangedOnlyWhenSomethingWasReplaced)
{
    auto holder = GetParam().make();
    Buffer &b = holder->buffer();
    quorta::testing::FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    quorta::testing::FakeMessageBox messages;
    quorta::testing::FakeWindow window;
    DocumentCommands doc{b, dialog, messages, window};
    doc.newdoc();
    // The checks below compare against this zero, so the test stops here if a new document already
    // counts as changed.
    ASSERT_EQ(doc.changed(), 0);
    Finder finder(b);
    finder.replaceAll({"nirgends", false, false, false}, "x");
    finder.replace({"nirgends", false, false, false}, "x");
    finder.findNext({"body", false, false, false});
    // Neither a replacement without a match nor a search that merely moves the selection may mark
    // the document as changed.
    EXPECT_EQ(doc.changed(), 0);
    finder.replaceAll({"BODY", false, false, false}, "body");
    EXPECT_EQ(doc.changed(), 1);
}

// The buffer's own search: ranges, clipping and the pieces a large page is read in.
struct RangeCase
{
    const char *name;
    QString text;
    QString what;
    // The range runs from here up to, but not including, to, and a match must lie wholly inside
    // it. In "abcabc" the range 1 to 6 gives the match at 3, while 0 to 5 gives the one at 0,
    // since the second would end at 6.
    int from;
    int to;
    bool backwards;
    // A default TextMatch, written {} in the table, stands for no match.
    TextMatch expected;
    bool matchCase = false;
};

void PrintTo(const RangeCase &c, std::ostream *os) { *os << c.name; }

// middle at an even byte offset, behind umlauts of two bytes each: at position bytes / 2.
QString around(int bytes, const QString &middle)
{
    // Each umlaut takes two bytes in UTF-8 but one UTF-16 unit, which is what sets byte offset and
    // position apart. An odd count of bytes would be rounded down.
    return QString(bytes / 2, QChar(0xE4)) + middle + QStringLiteral(" Ende");
}

const std::vector<RangeCase> &rangeCases()
{
    // The pieces are 1 MiB of UTF-8: "Nadel" starts 4 bytes before the first one ends.
    constexpr int kAcross = (1 << 20) - 4;
    // kAcross is 1,048,572, so "Nade" fills the last four bytes of the first piece and "l" opens
    // the second; the expected position is half of that, 524,286. The large upper limits lie
    // beyond the end of these texts and rely on clipping. The Kelvin sign takes three bytes in
    // UTF-8 where "k" takes one, so the match length must come from the text found, not from the
    // text searched for.
    static const std::vector<RangeCase> all = {
        {"WhollyInsideTheRange", "abcabc", "abc", 1, 6, false, {3, 3}},
        {"EndingAtTheRangesEnd", "abcabc", "abc", 0, 5, false, {0, 3}},
        {"BackwardsTheLastOne", "abcabc", "ABC", 0, 6, true, {3, 3}},
        {"BackwardsNotPastTheEnd", "abcabc", "abc", 0, 5, true, {0, 3}},
        {"ClippedToTheText", "abcabc", "abc", -5, 100, false, {0, 3}},
        {"EmptyRange", "abcabc", "abc", 4, 2, false, {}},
        {"EmptyText", "abcabc", "", 0, 6, false, {}},
        {"KelvinSignFoldsToK", u(u"1 \u212A"), "k", 0, 3, false, {2, 1}},
        {"AcrossAPieceBoundary", around(kAcross, "Nadel"), "NADEL", 0, 1 << 21, false, {kAcross / 2, 5}},
        {"AcrossAPieceBoundaryBackwards", around(kAcross, "Nadel"), "nadel", 0, 1 << 21, true, {kAcross / 2, 5}},
        {"FarBehindManyPieces", around(3 << 20, u(u"N\u00C4DEL")), u(u"n\u00E4del"), 0, 1 << 23, false, {3 << 19, 5}},
        {"FarBehindManyPiecesMatchCase", around(3 << 20, "Nadel"), "Nadel", 0, 1 << 23, false, {3 << 19, 5}, true},
    };
    return all;
}

class BufferFind : public ::testing::TestWithParam<std::tuple<Kind, RangeCase>>
{
};

TEST_P(BufferFind, FindsWithinTheRange)
{
    const auto &[kind, c] = GetParam();
    auto holder = kind.make();
    Buffer &b = holder->buffer();
    b.setText(c.text);
    // A selection unlike any result in the table, set so that the end of the test can show that
    // find leaves it alone. Even the shortest text has three characters, so it fits in every row.
    b.setSelStart(1);
    b.setSelLength(1);
    const TextMatch m = b.find(c.what, c.from, c.to, {c.matchCase, false}, c.backwards);
    EXPECT_EQ(m.start, c.expected.start);
    EXPECT_EQ(m.length, c.expected.length);
    EXPECT_EQ(b.selStart(), 1);
    EXPECT_EQ(b.selLength(), 1);
}

INSTANTIATE_TEST_SUITE_P(All, BufferFind, ::testing::Combine(::testing::Values(kMemory, kScintilla), ::testing::ValuesIn(rangeCases())),
                         [](const ::testing::TestParamInfo<std::tuple<Kind, RangeCase>> &info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(All, FinderOnBoth, ::testing::Values(kMemory, kScintilla),
                         [](const ::testing::TestParamInfo<Kind> &info) { return info.param.name; });

} // namespace
} // namespace quorta

// A main of its own, because the text area needs a QApplication that lives until the last test is
// done.
int main(int argc, char **argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed. With this one the tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
