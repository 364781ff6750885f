/*
 * Plays tables of mark operations against two implementations of marks, one kept in memory and one
 * held by a Scintilla text area, and expects the same ranges from both. Each table test gets a
 * fresh text with marks from a factory, runs its steps in order and then compares the marks of
 * every row in kIndicators. Positions are UTF-16 code units, while Scintilla counts bytes, so many
 * cases use characters outside ASCII. The later tests send Scintilla messages directly to check
 * looks, change notices, loaded documents and wrapped lines. A QApplication has to exist before a
 * text area is made, which main sees to.
 */
#include "text/Indicators.h"
#include "text/MemoryBuffer.h"
#include "text/MemoryMarks.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/ScintillaMarks.h"
#include "text/qt/TextArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace quorta {

// GoogleTest finds this by the namespace of its argument, so it has to stand beside MarkRange and
// not in the test namespace. It prints the end, where the tables below give the length.
void PrintTo(const MarkRange &r, std::ostream *os)
{
    *os << "[" << r.start << ", " << r.end() << ")";
}

namespace test {
namespace {

QString u(const char16_t *s)
{
    // Without a size this reads up to the terminating zero, so a text with a zero character inside
    // would be cut there. A character beyond U+FFFF counts as two positions.
    return QString::fromUtf16(s);
}

constexpr MarkPurpose kError = MarkPurpose::PageCheckError;
constexpr MarkPurpose kWarning = MarkPurpose::PageCheckWarning;
constexpr MarkPurpose kMisspelt = MarkPurpose::MisspeltWord;
constexpr MarkPurpose kTags = MarkPurpose::MatchingTags;

// ---- The table ----

TEST(Indicators, OneDistinctContainerNumberPerPurpose)
{
    // insert().second is false for a value that is already there, so these two sets reveal a
    // number or a purpose used twice.
    std::set<int> numbers;
    std::set<MarkPurpose> purposes;
    for (const Indicator &i : kIndicators) {
        SCOPED_TRACE(i.text);
        // Scintilla leaves the numbers below INDIC_CONTAINER to lexers and those from INDIC_IME on
        // to input methods. An indicator outside these bounds could be overwritten by either.
        EXPECT_GE(i.number, int(QsciScintillaBase::INDIC_CONTAINER));
        EXPECT_LT(i.number, int(QsciScintillaBase::INDIC_IME));
        EXPECT_TRUE(numbers.insert(i.number).second);
        EXPECT_TRUE(purposes.insert(i.purpose).second);
        // Compares addresses: the lookup has to return the table's own row, not an equal copy of
        // it.
        EXPECT_EQ(&indicatorFor(i.purpose), &i);
        EXPECT_STRNE(i.text, "");
    }
    // A new purpose with a row in the table needs this number raised.
    EXPECT_EQ(purposes.size(), 8u);
    // A misspelt word that the page check also faults shows both.
    EXPECT_NE(indicatorFor(kMisspelt).style, indicatorFor(kError).style);
}

// ---- Both kinds of marks ----

// A text with marks on it, and a way to edit it as the user would.
class MarksUnderTest
{
public:
    virtual ~MarksUnderTest() = default;
    virtual Buffer &buffer() = 0;
    virtual Marks &marks() = 0;
    // Selects the removed code units and puts the text in their place. With removed 0 it only
    // inserts, with an empty text it only deletes.
    virtual void edit(int at, int removed, const QString &text)
    {
        buffer().setSelStart(at);
        buffer().setSelLength(removed);
        buffer().setSelText(text);
    }
};

// Memory marks do not notice a change of the text by themselves, so this class overrides edit() to
// tell them.
class MemoryMarksUnderTest final : public MarksUnderTest
{
public:
    Buffer &buffer() override { return m_buffer; }
    Marks &marks() override { return m_marks; }
    void edit(int at, int removed, const QString &text) override
    {
        // The buffer changes first and the marks hear of it afterwards, with the position and the
        // removed length as they were before the edit. Removing 4 units at 2 is told as edited(2,
        // 4, 0).
        MarksUnderTest::edit(at, removed, text);
        m_marks.edited(at, removed, int(text.size()));
    }

private:
    // Members are built in the order they are declared, so the buffer has to stand before the
    // marks that are made from it.
    MemoryBuffer m_buffer;
    MemoryMarks m_marks{m_buffer};
};

// Uses the inherited edit() as it is, because Scintilla moves its indicators along with the text.
class ScintillaMarksUnderTest final : public MarksUnderTest
{
public:
    Buffer &buffer() override { return m_buffer; }
    Marks &marks() override { return m_marks; }
    TextArea &area() { return m_area; }
    long send(unsigned int msg, unsigned long w = 0, long l = 0) { return m_area.SendScintilla(msg, w, l); }

private:
    // The area comes first because the buffer and the marks are both built on it, and it is
    // destroyed after them.
    TextArea m_area;
    ScintillaBuffer m_buffer{m_area};
    ScintillaMarks m_marks{m_area};
};

// A named factory for one kind of marks. Each call of make gives a new text and new marks, so
// nothing carries over from one case to the next.
struct MarksKind
{
    std::string name;
    std::function<std::unique_ptr<MarksUnderTest>()> make;
};

// These constants are initialised before main runs. They hold only functions, so that the text
// area, a widget, is made after the QApplication exists.
const MarksKind kMemoryMarks{"Memory", [] { return std::make_unique<MemoryMarksUnderTest>(); }};
const MarksKind kScintillaMarks{"Scintilla", [] { return std::make_unique<ScintillaMarksUnderTest>(); }};

// One step of a case. All operations share the same fields, and those an operation does not use
// keep their defaults.
struct MarkStep
{
    enum Op {
        Mark,     // mark(purpose, start, length)
        Clear,    // clear(purpose, start, length)
        ClearAll, // clear(purpose)
        Edit,     // start code units from start replaced by text
        At,       // rangeAt(purpose, start) == expected
        Replace,  // replace(purpose, start, length, wanted)
    };
    Op op;
    MarkPurpose purpose = kError;
    int start = 0;
    // For Edit this is the number of code units removed, for Mark, Clear and Replace the length of
    // the stretch. At ignores it.
    int length = 0;
    QString text = {};
    // Read by At only. The default, an empty range, says that no mark lies at the position.
    MarkRange expected = {};
    std::vector<MarkRange> wanted = {};
};

MarkStep mark(MarkPurpose p, int start, int length) { return {MarkStep::Mark, p, start, length}; }
MarkStep clear(MarkPurpose p, int start, int length) { return {MarkStep::Clear, p, start, length}; }
MarkStep clearAll(MarkPurpose p) { return {MarkStep::ClearAll, p}; }
// The purpose is only a filler here, since an edit moves the marks of all purposes alike.
MarkStep edit(int at, int removed, QString text) { return {MarkStep::Edit, kError, at, removed, std::move(text)}; }
MarkStep at(MarkPurpose p, int pos, MarkRange expected) { return {MarkStep::At, p, pos, 0, {}, expected}; }
// The wanted ranges may come in any order, may overlap and may reach beyond the stretch; the cases
// below use all three.
MarkStep replace(MarkPurpose p, int start, int length, std::vector<MarkRange> wanted)
{
    return {MarkStep::Replace, p, start, length, {}, {}, std::move(wanted)};
}

// A text, the steps to play on it and the marks that have to be left. The name becomes part of the
// test's name, so it has to be unique and may hold only letters and digits.
struct MarkCase
{
    const char *name;
    QString text;
    std::vector<MarkStep> steps;
    // Every purpose not named here has no marks at the end.
    std::vector<std::pair<MarkPurpose, std::vector<MarkRange>>> expected;
};

// An edit counts as a removal followed by an insertion. In ReplacedAcrossMarkStart the mark is [4,
// 8) and [2, 6) is replaced by three characters: the removal leaves [2, 4), then the new text goes
// in at the mark's start and pushes it to [5, 7), which is {5, 2}. In RemovalShrinksAndJoins,
// removing [2, 6) leaves [0, 2) and [2, 4), which touch and become {0, 4}.
const std::vector<MarkCase> &markCases()
{
    // In ReplaceWithinAStretch the stretch is [2, 13). The wanted {1, 3} is clipped to [2, 4) and
    // joins what is left of the first mark, [0, 2), to {0, 4}. The mark at [5, 8) goes, and of
    // [12, 15) only the part behind the stretch stays, {13, 2}.
    static const std::vector<MarkCase> cases = {
        {"OneWord", u(u"Hallo sch\u00F6ne Welt"),
         {mark(kMisspelt, 6, 6), at(kMisspelt, 6, {6, 6}), at(kMisspelt, 11, {6, 6}), at(kMisspelt, 12, {}),
          at(kMisspelt, 5, {}), at(kError, 6, {})},
         {{kMisspelt, {{6, 6}}}}},
        {"PurposesApart", "abcdefghij",
         {mark(kError, 0, 5), mark(kWarning, 2, 5), mark(kTags, 1, 1), mark(kTags, 8, 1), clearAll(kError)},
         {{kWarning, {{2, 5}}}, {kTags, {{1, 1}, {8, 1}}}}},
        {"OverlappingAndTouchingJoin", "abcdefghij",
         {mark(kError, 0, 3), mark(kError, 3, 2), mark(kError, 4, 4), mark(kError, 9, 1), at(kError, 7, {0, 8})},
         {{kError, {{0, 8}, {9, 1}}}}},
        {"ClearWithinSplits", "abcdefghij", {mark(kError, 0, 10), clear(kError, 3, 4), clear(kError, 9, 5)},
         {{kError, {{0, 3}, {7, 2}}}}},
        {"ClippedToText", "abc",
         {mark(kError, -2, 4), mark(kWarning, 2, 100), mark(kMisspelt, 1, 0), mark(kMisspelt, 1, -3),
          mark(kMisspelt, 5, 2), at(kError, -1, {}), at(kWarning, 3, {})},
         {{kError, {{0, 2}}}, {kWarning, {{2, 1}}}}},
        // The text area cannot mark half a character.
        {"HalvesWidenToWholeCharacters", u(u"a\U0001F600b\r\nc\U0001F600"),
         {mark(kError, 2, 1), mark(kWarning, 6, 2), at(kWarning, 8, {6, 3}), mark(kMisspelt, 4, 2), clear(kWarning, 8, 1),
          at(kError, 2, {1, 2})},
         {{kError, {{1, 2}}}, {kWarning, {{6, 1}}}, {kMisspelt, {{4, 2}}}}},
        // Marks move with the text; typing at either end of a mark leaves it as it is.
        {"InsertionsMoveAndWiden", "eins zwei drei",
         {mark(kMisspelt, 5, 4), edit(0, 0, "X"), at(kMisspelt, 6, {6, 4}), edit(6, 0, "Y"), at(kMisspelt, 7, {7, 4}),
          edit(11, 0, "Z"), at(kMisspelt, 10, {7, 4}), edit(9, 0, "W")},
         {{kMisspelt, {{7, 5}}}}},
        {"RemovalShrinksAndJoins", "aaa--bbb--ccc",
         {mark(kError, 0, 3), mark(kError, 5, 3), mark(kError, 10, 3), edit(2, 4, "")},
         {{kError, {{0, 4}, {6, 3}}}}},
        {"RemovedMarkGoes", "abcdefgh", {mark(kError, 2, 3), mark(kWarning, 6, 2), edit(1, 5, "")},
         {{kWarning, {{1, 2}}}}},
        {"ReplacedWithinMark", "abcdefghij", {mark(kTags, 0, 10), edit(2, 3, "xy")}, {{kTags, {{0, 9}}}}},
        {"ReplacedAcrossMarkStart", "abcdefghij", {mark(kTags, 4, 4), edit(2, 4, "XYZ")}, {{kTags, {{5, 2}}}}},
        // Within the stretch only what is wanted, clipped to it; outside all stays, and a wanted
        // mark that touches an outer one joins it.
        {"ReplaceWithinAStretch", "abcdefghijklmnop",
         {mark(kMisspelt, 0, 3), mark(kMisspelt, 5, 3), mark(kMisspelt, 12, 3), mark(kError, 6, 2),
          replace(kMisspelt, 2, 11, {{9, 2}, {1, 3}})},
         {{kMisspelt, {{0, 4}, {9, 2}, {13, 2}}}, {kError, {{6, 2}}}}},
        {"ReplaceWithOverlappingAndTheSame", "abcdefghij",
         {mark(kWarning, 1, 2), mark(kWarning, 6, 2), replace(kWarning, 0, 10, {{6, 2}, {1, 2}}),
          replace(kTags, 0, 10, {{2, 3}, {4, 3}, {9, 5}}), replace(kError, -5, 100, {{0, 1}}),
          replace(kError, 4, 0, {{4, 2}})},
         {{kWarning, {{1, 2}, {6, 2}}}, {kTags, {{2, 5}, {9, 1}}}, {kError, {{0, 1}}}}},
        {"ReplaceAmongCharactersOfSeveralBytes", u(u"Gr\u00FC\u00DFe aus K\u00F6ln f\u00FCr 5 \u20AC"),
         {mark(kMisspelt, 0, 5), mark(kMisspelt, 15, 3), replace(kMisspelt, 0, 22, {{10, 4}, {15, 3}}),
          at(kMisspelt, 11, {10, 4}), replace(kMisspelt, 12, 10, {{21, 1}, {30, 2}})},
         {{kMisspelt, {{10, 2}, {21, 1}}}}},
        {"ReplaceWidensHalves", u(u"a\U0001F600b\U0001F600"),
         {mark(kError, 0, 1), replace(kError, 0, 2, {{2, 1}}), replace(kTags, 5, 1, {{0, 6}})},
         {{kError, {{1, 2}}}, {kTags, {{4, 2}}}}},
        {"EditsAfterNonBmpAndLineEnds", u(u"\U0001F600a\r\nbc\r\nd"),
         {mark(kError, 5, 2), mark(kWarning, 9, 1), edit(3, 2, "\n"), edit(0, 0, u(u"\U0001F600"))},
         {{kError, {{6, 2}}}, {kWarning, {{10, 1}}}}},
    };
    return cases;
}

// Without these two GoogleTest would print the parameters of a failed test as raw bytes.
void PrintTo(const MarkCase &c, std::ostream *os) { *os << c.name; }
void PrintTo(const MarksKind &k, std::ostream *os) { *os << k.name; }

// The parameter pairs a kind of marks with a case, so each case runs once on the memory marks and
// once on the text area.
class MarksContract : public testing::TestWithParam<std::tuple<MarksKind, MarkCase>>
{
};

TEST_P(MarksContract, Marks)
{
    const auto &[kind, c] = GetParam();
    auto t = kind.make();
    t->buffer().setText(c.text);
    Marks &marks = t->marks();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const MarkStep &s = c.steps[i];
        // Adds the index of the step to a failure message, since the name of the case alone does
        // not tell which step failed.
        SCOPED_TRACE(testing::Message() << "step " << i);
        switch (s.op) {
        case MarkStep::Mark:
            marks.mark(s.purpose, s.start, s.length);
            break;
        case MarkStep::Clear:
            marks.clear(s.purpose, s.start, s.length);
            break;
        case MarkStep::ClearAll:
            marks.clear(s.purpose);
            break;
        case MarkStep::Edit:
            t->edit(s.start, s.length, s.text);
            break;
        case MarkStep::At:
            // EXPECT, not ASSERT, so the remaining steps and the final comparison still run after
            // a wrong answer here.
            EXPECT_EQ(marks.rangeAt(s.purpose, s.start), s.expected);
            break;
        case MarkStep::Replace:
            marks.replace(s.purpose, s.start, s.length, s.wanted);
            break;
        }
    }
    // Goes through the table rather than through the expected list, so a purpose without an entry
    // is checked too. In PurposesApart kError is cleared and not listed, and has to come out
    // empty.
    for (const Indicator &i : kIndicators) {
        SCOPED_TRACE(i.text);
        std::vector<MarkRange> expected;
        for (const auto &[purpose, ranges] : c.expected) {
            if (purpose == i.purpose)
                expected = ranges;
        }
        // Vectors compare in order, so ranges() has to give its marks sorted by start, with
        // overlapping and touching ones already joined.
        EXPECT_EQ(marks.ranges(i.purpose), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(All, MarksContract,
                         testing::Combine(testing::Values(kMemoryMarks, kScintillaMarks), testing::ValuesIn(markCases())),
                         [](const testing::TestParamInfo<std::tuple<MarksKind, MarkCase>> &info) {
                             // Gives names such as Memory_OneWord, which can be used in a test
                             // filter.
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// The text has three line ends, \r\n, \n and \r, and so four lines, the last one empty. A LineSpan
// includes its last line, hence {0, 3}.
TEST(MemoryMarks, ShowsTheWholeTextUntilToldOtherwise)
{
    MemoryBuffer buffer;
    buffer.setText("a\r\nb\nc\r");
    MemoryMarks marks(buffer);
    EXPECT_EQ(marks.visibleLines(), (LineSpan{0, 3}));
    marks.setVisibleLines({1, 2});
    EXPECT_EQ(marks.visibleLines(), (LineSpan{1, 2}));
}

// ---- What only the text area has ----

class ScintillaMarksTest : public testing::Test
{
protected:
    long send(unsigned int msg, unsigned long w = 0, long l = 0) { return t.send(msg, w, l); }

    // Loads a page as one piece. The size hint is passed apart from the page, so a few bytes can
    // be announced as a very large document.
    bool load(const QByteArray &page, qsizetype sizeHint)
    {
        bool given = false;
        return t.buffer().loadContent(
            [&](QByteArray &piece) {
                // The first call hands over the page and each later call an empty piece. The flag
                // lives outside the lambda so that it lasts from call to call.
                piece = given ? QByteArray() : page;
                given = true;
                return true;
            },
            sizeHint);
    }

    // What Scintilla should hold for each row of the table.
    void expectLooksFromTable()
    {
        // Asks Scintilla itself for each value, so a look that was never sent to the view shows up
        // here.
        for (const Indicator &i : kIndicators) {
            SCOPED_TRACE(i.text);
            const auto n = static_cast<unsigned long>(i.number);
            EXPECT_EQ(send(QsciScintillaBase::SCI_INDICGETSTYLE, n), ScintillaMarks::scintillaStyle(i.style));
            // Scintilla's colours are 0xBBGGRR.
            const long bgr = long(((i.colour & 0xFF) << 16) | (i.colour & 0xFF00) | ((i.colour >> 16) & 0xFF));
            // Red and blue change places and green stays: 0xFF8800 in the table has to come back
            // as 0x0088FF.
            EXPECT_EQ(send(QsciScintillaBase::SCI_INDICGETFORE, n), bgr);
            EXPECT_EQ(send(QsciScintillaBase::SCI_INDICGETALPHA, n), i.fillAlpha);
            EXPECT_EQ(send(QsciScintillaBase::SCI_INDICGETOUTLINEALPHA, n), i.outlineAlpha);
            EXPECT_EQ(send(QsciScintillaBase::SCI_INDICGETUNDER, n) != 0, i.underText);
        }
    }

    // Has to be declared before marks, which is a reference taken from it.
    ScintillaMarksUnderTest t;
    Marks &marks = t.marks();
};

TEST_F(ScintillaMarksTest, IndicatorsLookAsTheTableSays)
{
    expectLooksFromTable();
    // The check above puts scintillaStyle() on its expected side and would accept a wrong mapping.
    // These lines pin the mapping to Scintilla's own constants.
    EXPECT_EQ(ScintillaMarks::scintillaStyle(IndicatorStyle::Squiggle), QsciScintillaBase::INDIC_SQUIGGLEPIXMAP);
    EXPECT_EQ(ScintillaMarks::scintillaStyle(IndicatorStyle::DottedUnderline), QsciScintillaBase::INDIC_DOTS);
    EXPECT_EQ(ScintillaMarks::scintillaStyle(IndicatorStyle::Box), QsciScintillaBase::INDIC_STRAIGHTBOX);
}

// A loaded page brings a document of its own: the marks of the old page go, the looks stay
// (they belong to the view), and the new document takes marks, with or without style bytes.
TEST_F(ScintillaMarksTest, NewDocumentDropsMarksKeepsLooks)
{
    t.buffer().setText("alte Seite");
    marks.mark(kError, 0, 4);
    // Kept only to be compared; the old document must not be used through this pointer after the
    // load.
    const void *before = t.area().SendScintillaPtrResult(QsciScintillaBase::SCI_GETDOCPOINTER);
    ASSERT_TRUE(load("<p>neue Seite</p>", 17));
    // If the load had filled the old document again, the checks below would say nothing about a
    // new one, so the test stops here.
    ASSERT_NE(t.area().SendScintillaPtrResult(QsciScintillaBase::SCI_GETDOCPOINTER), before);
    EXPECT_TRUE(marks.ranges(kError).empty());
    expectLooksFromTable();
    marks.mark(kTags, 1, 1);
    marks.mark(kTags, 14, 1);
    EXPECT_EQ(marks.ranges(kTags), (std::vector<MarkRange>{{1, 1}, {14, 1}}));

    // A size hint beyond the large page limit makes a document without style bytes.
    ASSERT_TRUE(load("<p>gro\xC3\x9F</p>", TextArea::kLargeDocumentBytes + 1));
    ASSERT_TRUE(t.area().isLargeDocumentMode());
    EXPECT_TRUE(marks.ranges(kTags).empty());
    expectLooksFromTable();
    // The ß takes two bytes in the page but one code unit, so the word is {3, 4} here although it
    // covers five bytes.
    marks.mark(kMisspelt, 3, 4);
    EXPECT_EQ(marks.ranges(kMisspelt), (std::vector<MarkRange>{{3, 4}}));
    EXPECT_EQ(marks.rangeAt(kMisspelt, 6), (MarkRange{3, 4}));
}

TEST_F(ScintillaMarksTest, MarkingIsNoEdit)
{
    // Counts single edits and whole replacements alike, as marking must cause neither.
    struct Listener final : EditListener
    {
        void edited(const Edit &) override { ++calls; }
        void replaced() override { ++calls; }
        int calls = 0;
    } listener;
    Buffer &b = t.buffer();
    // The text is set before the handler and the listener are attached, so this change is not
    // counted.
    b.setText("<p>Text</p>");
    int changes = 0;
    b.setChangeHandler([&] { ++changes; });
    b.edits().add(&listener);
    marks.mark(kTags, 1, 1);
    marks.mark(kError, 3, 4);
    marks.clear(kError, 4, 1);
    marks.clear(kTags);
    // Lets notices that were queued for the event loop arrive before the counts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(listener.calls, 0);
    // Scintilla keeps indicators out of its undo history and its modified state, and so must the
    // marks.
    EXPECT_FALSE(t.area().isModified());
    EXPECT_FALSE(t.area().isUndoAvailable());
    // The feed belongs to the fixture and outlives this local listener, so it must not keep a
    // pointer to it.
    b.edits().remove(&listener);
}

TEST_F(ScintillaMarksTest, TypedTextInsideAMarkWidensIt)
{
    t.buffer().setText(u(u"Gr\u00FC\u00DFe aus K\u00F6ln"));
    marks.mark(kMisspelt, 0, 5);
    t.buffer().setSelStart(2);
    // Inserts at the caret, past the Buffer interface, much as typing does. The 2 is a length in
    // bytes. The caret stands inside [0, 5), so the mark grows to [0, 7), and the deletion below
    // takes one unit back.
    t.area().SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 2UL, "xy");
    EXPECT_EQ(marks.ranges(kMisspelt), (std::vector<MarkRange>{{0, 7}}));
    send(QsciScintillaBase::SCI_DELETEBACK);
    EXPECT_EQ(marks.ranges(kMisspelt), (std::vector<MarkRange>{{0, 6}}));
}

// Each change of a mark repaints the text (and on a long line lays it out): a replace changes
// only what differs. Scintilla tells of an indicator only where a fill or clear changed it.
TEST_F(ScintillaMarksTest, ReplaceTouchesOnlyWhatDiffers)
{
    struct Case
    {
        const char *name;
        std::vector<MarkRange> there;
        int start, length;
        std::vector<MarkRange> wanted;
        // The changes Scintilla reports, as [from, to) in bytes (the text is ASCII).
        std::vector<std::pair<int, int>> changes;
    };
    // In Moved the mark goes from [5, 8) to [6, 9): only [5, 6) is cleared and only [8, 9) is
    // filled. In OneVerdictChanged the stretch is [4, 12), so the wanted mark at 12 lies outside
    // it and the single change is the loss of [5, 8).
    const std::vector<Case> cases = {
        {"Same", {{0, 3}, {5, 3}, {12, 3}}, 0, 20, {{12, 3}, {0, 3}, {5, 3}}, {}},
        {"SameInPieces", {{0, 8}}, 0, 20, {{0, 3}, {3, 5}}, {}},
        {"OneVerdictChanged", {{0, 3}, {5, 3}, {12, 3}}, 4, 8, {{12, 3}}, {{5, 8}}},
        {"NewWord", {{0, 3}}, 0, 20, {{0, 3}, {9, 4}}, {{9, 13}}},
        {"Grown", {{5, 3}}, 0, 20, {{4, 5}}, {{4, 5}, {8, 9}}},
        {"Moved", {{5, 3}}, 0, 20, {{6, 3}}, {{5, 6}, {8, 9}}},
        {"OutsideStays", {{0, 3}, {16, 3}}, 2, 14, {}, {{2, 3}}},
    };
    t.buffer().setText("abcdefghijklmnopqrstuvwxyz");
    // Scintilla sends only the notices named in this mask. The bit is added to those already set,
    // because the text area may need the others.
    send(QsciScintillaBase::SCI_SETMODEVENTMASK,
         static_cast<unsigned long>(send(QsciScintillaBase::SCI_GETMODEVENTMASK) | QsciScintillaBase::SC_MOD_CHANGEINDICATOR));
    std::vector<std::pair<int, int>> seen;
    // The same signal also reports changes of the text, so the type is checked before a range is
    // noted.
    QObject::connect(&t.area(), &QsciScintillaBase::SCN_MODIFIED, [&](int position, int type, const char *, int length) {
        if (type & QsciScintillaBase::SC_MOD_CHANGEINDICATOR)
            seen.emplace_back(position, position + length);
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        marks.clear(kMisspelt);
        // Covers the whole text with another purpose, which the replace must leave alone; the last
        // check of the loop looks at it.
        marks.mark(kError, 0, 26);
        for (const MarkRange &r : c.there)
            marks.mark(kMisspelt, r.start, r.length);
        // Setting up the marks was reported as well. From here on only the replace counts.
        seen.clear();
        marks.replace(kMisspelt, c.start, c.length, c.wanted);
        // The order counts too: the changes have to come from left to right, each exactly once.
        EXPECT_EQ(seen, c.changes);
        // The result is what the memory marks make of it.
        MemoryMarks expected(t.buffer());
        for (const MarkRange &r : c.there)
            expected.mark(kMisspelt, r.start, r.length);
        expected.replace(kMisspelt, c.start, c.length, c.wanted);
        EXPECT_EQ(marks.ranges(kMisspelt), expected.ranges(kMisspelt));
        EXPECT_EQ(marks.ranges(kError), (std::vector<MarkRange>{{0, 26}}));
    }
}

// With wrapping on, a line of the text takes several lines on screen.
TEST_F(ScintillaMarksTest, VisibleLinesAreLinesOfTheText)
{
    // This line has 2000 characters and the area is made 300 pixels wide, so the line wraps into
    // many rows.
    QString text = QString("Wort ").repeated(400) + "\r\n";
    for (int i = 1; i < 40; ++i)
        text += QString("Zeile %1\r\n").arg(i);
    t.buffer().setText(text);
    t.area().resize(300, 200);
    t.area().show();
    // Scintilla wraps in the background; wait until the first line has been wrapped.
    QElapsedTimer waited;
    // The wait ends after ten seconds at the latest, so a text that never wraps fails the checks
    // below instead of hanging the test.
    waited.start();
    while (send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, 1) < 10 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const long firstLineRows = send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, 1);
    const long rows = send(QsciScintillaBase::SCI_LINESONSCREEN);
    ASSERT_GT(rows, 2);
    ASSERT_GT(firstLineRows, rows);

    // The long first line fills the screen.
    EXPECT_EQ(marks.visibleLines(), (LineSpan{0, 0}));

    send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLineRows - 1));
    EXPECT_EQ(marks.visibleLines(), (LineSpan{0, int(rows)}));

    send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLineRows));
    EXPECT_EQ(marks.visibleLines(), (LineSpan{1, int(rows) + 1}));

    // At the end the partly shown row below the last line does not exist.
    send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 100000UL);
    // Scintilla limits the far too large row to the last position it can scroll to.
    const LineSpan end = marks.visibleLines();
    EXPECT_EQ(end.last, t.buffer().lineCount() - 1);
    EXPECT_LT(end.first, end.last);
}


// Marks in colours of their own: each keeps its colour, next to one in another colour too, they
// move with the text, and a stretch replaced with what it holds is left alone.
TEST(ColouredMarks, EachMarkKeepsItsColour)
{
    // Both kinds get the same calls, each on a fresh text, so the colours cannot differ between
    // them unnoticed.
    for (const MarksKind &kind : {kMemoryMarks, kScintillaMarks}) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<MarksUnderTest> t = kind.make();
        Marks &marks = t->marks();
        t->buffer().setText("color: #f80; background: navy");
        const MarkPurpose swatch = MarkPurpose::ColourSwatch;
        // The first two marks, [7, 11) and [11, 12), touch. Marks without colours would join
        // there, but these must stay apart because their colours differ.
        marks.replaceColoured(swatch, 0, 30, {{{7, 4}, 0xFF8800}, {{11, 1}, 0x000000}, {{25, 4}, 0x000080}});
        EXPECT_EQ(marks.colourAt(swatch, 6), std::nullopt);
        EXPECT_EQ(marks.colourAt(swatch, 7), 0xFF8800u);
        EXPECT_EQ(marks.colourAt(swatch, 10), 0xFF8800u);
        // Black is a colour, not the absence of one.
        EXPECT_EQ(marks.colourAt(swatch, 11), 0x000000u);
        EXPECT_EQ(marks.colourAt(swatch, 12), std::nullopt);
        EXPECT_EQ(marks.colourAt(swatch, 28), 0x000080u);
        // Colours are kept per purpose: the swatch at 7 says nothing about CssText.
        EXPECT_EQ(marks.colourAt(MarkPurpose::CssText, 7), std::nullopt);
        // Outside the stretch the marks stay; inside, only the wanted ones are left.
        marks.replaceColoured(swatch, 20, 10, {{{25, 2}, 0x00FF00}});
        EXPECT_EQ(marks.colourAt(swatch, 7), 0xFF8800u);
        EXPECT_EQ(marks.colourAt(swatch, 25), 0x00FF00u);
        EXPECT_EQ(marks.colourAt(swatch, 27), std::nullopt);
        // Two units go in at the front, so the mark at 7 is now found at 9 and the one at 25 at
        // 27.
        t->edit(0, 0, "a{");
        EXPECT_EQ(marks.colourAt(swatch, 9), 0xFF8800u);
        EXPECT_EQ(marks.colourAt(swatch, 27), 0x00FF00u);
        marks.clear(swatch);
        EXPECT_EQ(marks.colourAt(swatch, 9), std::nullopt);
    }
}

TEST_F(ScintillaMarksTest, ColouredReplaceWithTheSameChangesNothing)
{
    t.buffer().setText("p { color: red; background: #fff }");
    const std::vector<ColouredMark> wanted{{{4, 5}, 0x0040E0}, {{11, 3}, 0x7F007F}, {{16, 10}, 0x0040E0}};
    marks.replaceColoured(MarkPurpose::CssText, 0, 34, wanted);
    send(QsciScintillaBase::SCI_SETMODEVENTMASK,
         static_cast<unsigned long>(send(QsciScintillaBase::SCI_GETMODEVENTMASK) | QsciScintillaBase::SC_MOD_CHANGEINDICATOR));
    // Counting starts after the first replace, whose fills are real changes.
    int changes = 0;
    QObject::connect(&t.area(), &QsciScintillaBase::SCN_MODIFIED, [&](int, int type, const char *, int) {
        if (type & QsciScintillaBase::SC_MOD_CHANGEINDICATOR)
            ++changes;
    });
    marks.replaceColoured(MarkPurpose::CssText, 0, 34, wanted);
    EXPECT_EQ(changes, 0);
    // The ranges are the same and only the middle colour differs, so comparing ranges alone would
    // miss this change.
    marks.replaceColoured(MarkPurpose::CssText, 0, 34, {{{4, 5}, 0x0040E0}, {{11, 3}, 0xFF0000}, {{16, 10}, 0x0040E0}});
    EXPECT_GT(changes, 0);
    EXPECT_EQ(marks.colourAt(MarkPurpose::CssText, 12), 0xFF0000u);
    EXPECT_EQ(marks.colourAt(MarkPurpose::CssText, 4), 0x0040E0u);
    // With this flag Scintilla draws each stretch in the colour stored as its indicator value.
    // Without it the stored colours could be read back but would not be seen.
    EXPECT_EQ(send(QsciScintillaBase::SCI_INDICGETFLAGS, static_cast<unsigned long>(indicatorFor(MarkPurpose::CssText).number)), long(QsciScintillaBase::SC_INDICFLAG_VALUEBEFORE));
}

} // namespace
} // namespace test
} // namespace quorta


int main(int argc, char **argv)
{
    // Has to come before the QApplication, which picks its platform when it is built. Offscreen,
    // the tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
