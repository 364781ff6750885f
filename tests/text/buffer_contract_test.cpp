/*
 * Holds two buffers, one in memory and one over a Scintilla text area, to the same behaviour. A
 * table of editing scripts runs against both: the script interpreter sets the starting text,
 * installs a counting change handler, performs the steps and then compares text, selection and
 * number of reports. A second suite moves whole contents in and out as UTF-8 pieces through sink
 * and source callbacks. A third looks at what Scintilla adds, such as undo, styling and direct key
 * commands, by sending messages past the buffer. Positions and lengths count UTF-16 units
 * throughout, while pieces and Scintilla's own positions count bytes. Fresh buffers are made for
 * each test, and the text area needs the application object that main creates first.
 */
#include "buffer_kinds.h"

#include "text/MemoryBuffer.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"

#include <QApplication>
#include <Qsci/qscilexerhtml.h>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace quorta::test {
namespace {


QString u(const char16_t *s)
{
    // Without a length, fromUtf16 reads up to the first zero unit. A text with U+0000 inside
    // therefore has to be built another way, as the NUL case in the table does with fromLatin1 and
    // an explicit length.
    return QString::fromUtf16(s);
}

// Text with every character U+0000..U+00FF, each line-end style and characters that take
// three and four bytes in UTF-8.
QString everyLatin1AndLineEnds()
{
    QString s;
    // The counter is an int so that the loop can pass 0xFF and end. The range already brings in a
    // lone LF (10) and a lone CR (13), and from U+0080 on characters of two bytes in UTF-8.
    for (int c = 0; c <= 0xFF; ++c)
        s += QChar(c);
    s += u(u"\r\nCR LF\rCR\nLF\n\rLF CR\r\r\n\n\u20AC\u201E\u2013\U0001F600\0end");
    // The text ends in a NUL, so a transfer that takes zero as the end of a string loses at least
    // this unit and fails the length comparison.
    s += QChar(0);
    return s;
}

// One flat record serves all operations; op decides which of the other fields are read. The
// helpers below fill it by position, so the order of the fields is part of their contract.
struct Step
{
    enum Op {
        SetText,
        SelStart,      // n; ok is the expected result
        SelLength,     // n; ok is the expected result
        SelText,       // text
        Wrap,          // what a tag command does: "<b>" + SelText + "</b>"
        ExpectRange,   // textRange(n, m) == text
        Visible,       // setVisible(ok)
        ExpectFocus,   // setFocus() == ok
        ExpectLines,   // lineCount() == n
        ExpectLineAt,  // lineAt(n) == m
        ExpectLine,    // lineStart(n) == m, lineEnd(n) == k
    };
    Op op;
    QString text;
    int n = 0;
    int m = 0;
    bool ok = true;
    // Stands last because only ExpectLine needs it; the other helpers leave it at its default.
    int k = 0;
};

// These helpers make the table read like a script. A new field in the middle of Step would
// silently shift values of the same type, so new fields belong at the end.
Step setText(QString t) { return {Step::SetText, std::move(t)}; }
// With ok false the step expects a refusal, and the rows for negative arguments also check that
// the earlier selection is still there afterwards.
Step selStart(int n, bool ok = true) { return {Step::SelStart, {}, n, 0, ok}; }
Step selLength(int n, bool ok = true) { return {Step::SelLength, {}, n, 0, ok}; }
Step selText(QString t) { return {Step::SelText, std::move(t)}; }
Step wrap() { return {Step::Wrap, {}}; }
Step range(int start, int count, QString expected) { return {Step::ExpectRange, std::move(expected), start, count}; }
Step visible(bool on) { return {Step::Visible, {}, 0, 0, on}; }
Step focus(bool granted) { return {Step::ExpectFocus, {}, 0, 0, granted}; }
Step lines(int count) { return {Step::ExpectLines, {}, count}; }
Step lineAt(int pos, int line) { return {Step::ExpectLineAt, {}, pos, line}; }
// The true only fills the place of ok, which lies before k in Step; ExpectLine does not read it.
Step line(int line, int start, int end) { return {Step::ExpectLine, {}, line, start, true, end}; }

// The last four fields describe the state after the final step. The initial text is set before the
// change handler is installed, so it does not count among the changes.
struct EditCase
{
    const char *name;
    QString initial;
    std::vector<Step> steps;
    QString text;
    int selStart;
    int selLength;
    int changes; // calls of the change handler during the steps
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in messages; without
// it a failure would dump the raw bytes of the struct.
void PrintTo(const EditCase &c, std::ostream *os) { *os << c.name; }

const std::vector<EditCase> &editCases()
{
    static const std::vector<EditCase> cases = {
        {"EmptyBuffer", "", {}, "", 0, 0, 0},
        {"EmptyBufferRangeAndSelection", "", {selStart(3), selLength(2), range(0, 5, "")}, "", 0, 0, 0},
        {"SelStartPastEndGoesToEnd", "abc", {selStart(10)}, "abc", 3, 0, 0},
        {"SelLengthPastEndSelectsToEnd", "abcdef", {selStart(2), selLength(100)}, "abcdef", 2, 4, 0},
        {"SelLengthAtEndSelectsNothing", "abc", {selStart(3), selLength(5)}, "abc", 3, 0, 0},
        {"NegativeSelStartRefused", "abcdef", {selStart(1), selLength(2), selStart(-1, false)}, "abcdef", 1, 2, 0},
        {"NegativeSelLengthRefused", "abcdef", {selStart(1), selLength(2), selLength(-1, false)}, "abcdef", 1, 2, 0},
        {"SelStartDropsSelection", "abcdef", {selStart(1), selLength(2), selStart(4)}, "abcdef", 4, 0, 0},
        {"EmptySelTextDeletesSelection", "abcdef", {selStart(1), selLength(3), selText("")}, "aef", 1, 0, 1},
        {"SelTextInsertsAtCaret", "abcdef", {selStart(3), selText("XY")}, "abcXYdef", 5, 0, 1},
        {"SelTextReplacesSelection", "abcdef", {selStart(1), selLength(2), selText("Z")}, "aZdef", 2, 0, 1},
        {"SelTextAtEndAppends", "abc", {selStart(3), selText("</html>")}, "abc</html>", 10, 0, 1},
        {"WrapNothingSelectedCaretAfterClosingTag", "Hallo Welt", {selStart(5), wrap()},
         "Hallo<b></b> Welt", 12, 0, 1},
        {"WrapSelection", "Hallo Welt", {selStart(0), selLength(5), wrap()}, "<b>Hallo</b> Welt", 12, 0, 1},
        {"LineInsertedMidLineSplitsIt", "Eins Zwei", {selStart(4), selText("<br>\r\n")},
         "Eins<br>\r\n Zwei", 10, 0, 1},
        {"CrLfCountsTwo", "a\r\nb", {selStart(1), selLength(2), range(1, 2, "\r\n"), selText("")}, "ab", 1, 0, 1},
        {"LoneCrAndLfAreOneEach", "a\rb\nc", {selStart(1), selLength(3), range(1, 3, "\rb\n"), selText("-")},
         "a-c", 2, 0, 1},
        {"NonBmpCountsTwo", u(u"a\U0001F600b"), {selStart(1), selLength(2), range(1, 2, u(u"\U0001F600")), selText("")},
         "ab", 1, 0, 1},
        {"CaretInsidePairGoesToItsStart", u(u"a\U0001F600b"), {selStart(2), selLength(1)},
         u(u"a\U0001F600b"), 1, 2, 0},
        {"SelectionEndInsidePairTakesTheWholeCharacter", u(u"ab\U0001F600c"), {selStart(1), selLength(2)},
         u(u"ab\U0001F600c"), 1, 3, 0},
        {"PositionsAfterNonBmp", u(u"\U0001F600\U0001F600xy"), {selStart(4), selLength(1), selText("Z")},
         u(u"\U0001F600\U0001F600Zy"), 5, 0, 1},
        {"UmlautsAndEuroAreOneEach", u(u"Gr\u00FC\u00DFe \u20AC5"), {selStart(2), selLength(3), selText("x")},
         u(u"Grx \u20AC5"), 3, 0, 1},
        {"NulSurvivesEditing", QString::fromLatin1("a\0b", 3), {selStart(2), selText(QString(1, QChar(0)))},
         QString::fromLatin1("a\0\0b", 4), 3, 0, 1},
        {"SetTextResetsSelection", "abc", {selStart(2), selLength(1), setText("xyz")}, "xyz", 0, 0, 1},
        {"SetTextSameTextStillReports", "abc", {selStart(3), setText("abc")}, "abc", 0, 0, 1},
        {"EveryEditReports", "abc",
         {selStart(1), selText("1"), selLength(1), selText(""), selText(""), setText("q"), selText("r")},
         "rq", 1, 0, 5},
        {"TextRangeClipping", "abcdef",
         {range(-2, 4, "ab"), range(4, 10, "ef"), range(6, 1, ""), range(10, 1, ""), range(2, 0, ""),
          range(2, -1, ""), range(0, 6, "abcdef"), range(-5, 3, "")},
         "abcdef", 0, 0, 0},
        {"TextRangeAcrossLines", "ab\r\ncd\ref\ngh", {range(1, 5, "b\r\ncd"), range(6, 5, "\ref\ng")},
         "ab\r\ncd\ref\ngh", 0, 0, 0},
        // Edits that join a CR and an LF into one line end or split one keep every position right.
        {"InsertedLfJoinsALoneCr", "ab\rcd", {selStart(3), selText("\nX"), range(0, 10, "ab\r\nXcd"), selStart(6), selText("!")},
         "ab\r\nXc!d", 7, 0, 2},
        {"InsertedCrJoinsALoneLf", "ab\ncd", {selStart(2), selText("X\r"), selStart(6), selText("!")},
         "abX\r\nc!d", 7, 0, 2},
        {"JoinFoundAtTheNextInsertion", "ab\rcd", {selStart(3), selText("\n"), selText("Y"), range(2, 3, "\r\nY"), selStart(6), selText("!")},
         "ab\r\nYc!d", 7, 0, 3},
        {"TypingAtTheEndOfAnLfLine", "ab\ncd\ref", {selStart(2), selText("x"), selText("y"), range(0, 7, "abxy\ncd"),
          selStart(8), selText("z"), range(5, 5, "cd\rze"), selStart(6), selText("!")},
         "abxy\nc!d\rzef", 7, 0, 4},
        {"InsertInsideCrLfSplitsIt", "ab\r\ncd", {selStart(3), selText("x"), selStart(5), selText("!"), range(2, 4, "\rx\n!")},
         "ab\rx\n!cd", 6, 0, 2},
        {"DeletionBetweenCrAndLfJoinsThem", "ab\rX\ncd", {selStart(3), selLength(1), selText(""), selStart(5), selText("!")},
         "ab\r\nc!d", 6, 0, 2},
        {"DeletingHalfACrLf", "ab\r\ncd\r\nef", {selStart(3), selLength(1), selText(""), selStart(5), selLength(1), selText("-"),
                                                  range(4, 4, "d-\ne")},
         "ab\rcd-\nef", 6, 0, 2},
        // Lines, counted as the text area counts them.
        {"LinesOfEmptyText", "", {lines(1), lineAt(0, 0), line(0, 0, 0)}, "", 0, 0, 0},
        {"LinesCrLf", "ab\r\ncd\r\nef",
         {lines(3), lineAt(1, 0), lineAt(2, 0), lineAt(3, 0), lineAt(4, 1), lineAt(10, 2), line(0, 0, 2), line(1, 4, 6),
          line(2, 8, 10)},
         "ab\r\ncd\r\nef", 0, 0, 0},
        {"LinesLf", "ab\ncd\nef", {lines(3), lineAt(2, 0), lineAt(3, 1), line(1, 3, 5), line(2, 6, 8)},
         "ab\ncd\nef", 0, 0, 0},
        {"LinesCr", "ab\rcd\ref", {lines(3), lineAt(2, 0), lineAt(3, 1), line(1, 3, 5), line(2, 6, 8)},
         "ab\rcd\ref", 0, 0, 0},
        // LF CR is two line ends, with an empty line between them.
        {"LinesMixed", "a\r\nb\nc\rd\n\re",
         {lines(6), line(0, 0, 1), line(1, 3, 4), line(2, 5, 6), line(3, 7, 8), line(4, 9, 9), line(5, 10, 11),
          lineAt(9, 4), lineAt(10, 5)},
         "a\r\nb\nc\rd\n\re", 0, 0, 0},
        {"EmptyLastLine", "ab\r\ncd\r\n", {lines(3), line(2, 8, 8), lineAt(8, 2), lineAt(7, 1)}, "ab\r\ncd\r\n", 0, 0, 0},
        {"LinesAfterNonBmp", u(u"\U0001F600a\r\n\U0001F600\U0001F600b\nc"),
         {lines(3), line(0, 0, 3), line(1, 5, 10), line(2, 11, 12), lineAt(3, 0), lineAt(6, 1), lineAt(9, 1),
          lineAt(10, 1), lineAt(11, 2)},
         u(u"\U0001F600a\r\n\U0001F600\U0001F600b\nc"), 0, 0, 0},
        {"LineArgumentsClipped", "ab\ncd",
         {lineAt(-5, 0), lineAt(6, 1), lineAt(100, 1), line(-1, 0, 2), line(2, 3, 5), line(100, 3, 5)},
         "ab\ncd", 0, 0, 0},
        {"LinesFollowJoinedAndSplitLineEnds", "ab\rcd",
         {lines(2), selStart(3), selText("\n"), lines(2), line(0, 0, 2), line(1, 4, 6), selStart(3), selText("x"),
          lines(3), line(1, 3, 4), line(2, 5, 7), lineAt(4, 1)},
         "ab\rx\ncd", 4, 0, 2},
        {"FocusRefusedWhileHidden", "abc", {visible(false), focus(false), visible(true), focus(true)}, "abc", 0, 0, 0},
        {"SelectionSurvivesHiding", "abcdef", {selStart(2), selLength(2), visible(false), visible(true)},
         "abcdef", 2, 2, 0},
    };
    // The table is a static local, so the reference stays valid after the return.
    return cases;
}

// The parameter pairs a way to make a buffer with a script, so that a script has no knowledge of
// the buffer it runs on.
class BufferContract : public testing::TestWithParam<std::tuple<BufferKind, EditCase>>
{
};

TEST_P(BufferContract, Edits)
{
    const auto &[kind, c] = GetParam();
    // The holder owns the buffer and, for Scintilla, the text area beneath it. It has to stay
    // alive as long as the reference b is used.
    auto holder = kind.make();
    Buffer &b = holder->buffer();
    b.setText(c.initial);
    int changes = 0;
    // Installed after the initial setText, so that the count starts at zero with the first step.
    b.setChangeHandler([&] { ++changes; });

    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step &s = c.steps[i];
        // Adds the step index to failures inside this pass of the loop; the EXPECT macros go on
        // after a failure, so one run can report several steps.
        SCOPED_TRACE(testing::Message() << "step " << i);
        switch (s.op) {
        case Step::SetText:
            b.setText(s.text);
            break;
        case Step::SelStart:
            EXPECT_EQ(b.setSelStart(s.n), s.ok);
            break;
        case Step::SelLength:
            EXPECT_EQ(b.setSelLength(s.n), s.ok);
            break;
        case Step::SelText:
            b.setSelText(s.text);
            break;
        case Step::Wrap:
            // The selected text is read before the replacement starts. With a caret at 5 in "Hallo
            // Welt" it is empty, seven units go in and the caret ends at 12.
            b.setSelText("<b>" + b.selText() + "</b>");
            break;
        case Step::ExpectRange:
            EXPECT_EQ(b.textRange(s.n, s.m), s.text);
            break;
        case Step::Visible:
            b.setVisible(s.ok);
            // Checked at once, since a later step may switch the visibility back and the final
            // state would not show the difference.
            EXPECT_EQ(b.isVisible(), s.ok);
            break;
        case Step::ExpectFocus:
            EXPECT_EQ(b.setFocus(), s.ok);
            break;
        case Step::ExpectLines:
            EXPECT_EQ(b.lineCount(), s.n);
            break;
        case Step::ExpectLineAt:
            EXPECT_EQ(b.lineAt(s.n), s.m);
            break;
        case Step::ExpectLine:
            EXPECT_EQ(b.lineStart(s.n), s.m);
            EXPECT_EQ(b.lineEnd(s.n), s.k);
            break;
        }
    }

    EXPECT_EQ(b.text(), c.text);
    // QString counts UTF-16 units too, so a character outside the BMP adds two here, and CR LF
    // adds two as well.
    EXPECT_EQ(b.length(), c.text.size());
    EXPECT_EQ(b.selStart(), c.selStart);
    EXPECT_EQ(b.selLength(), c.selLength);
    // Ties the three selection calls together: the selected text must be the slice that start and
    // length describe, not just have the right size.
    EXPECT_EQ(b.selText(), c.text.mid(c.selStart, c.selLength));
    EXPECT_EQ(changes, c.changes);
}

std::string caseName(const testing::TestParamInfo<std::tuple<BufferKind, EditCase>> &info)
{
    // GoogleTest accepts only letters, digits and underscores here and demands unique names, so a
    // new row needs a name of that form that no other row has. A result looks like
    // Memory_EmptyBuffer.
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

// Combine pairs both kinds with each row, so a row added to the table runs on both buffers without
// further work.
INSTANTIATE_TEST_SUITE_P(All, BufferContract,
                         testing::Combine(testing::Values(kMemory, kScintilla), testing::ValuesIn(editCases())),
                         caseName);

// The whole-content transfer, for both buffers.
class BufferContent : public testing::TestWithParam<BufferKind>
{
};

std::vector<QByteArray> writeAll(const Buffer &b)
{
    std::vector<QByteArray> pieces;
    EXPECT_TRUE(b.writeContent([&](QByteArrayView utf8) {
        // A QByteArrayView does not own its bytes, so each piece is copied before the sink
        // returns. Returning true asks for the next piece.
        pieces.emplace_back(utf8.toByteArray());
        return true;
    }));
    return pieces;
}

bool loadPieces(Buffer &b, const QByteArray &all, qsizetype pieceSize)
{
    qsizetype at = 0;
    return b.loadContent(
        [&](QByteArray &piece) {
            // Past the end mid() gives an empty array and the offset stops moving. 17 bytes in
            // pieces of 7 arrive as 7, 7, 3 and then empty; an empty piece returned with true
            // means the end, while false means failure.
            piece = all.mid(at, pieceSize);
            at += piece.size();
            return true;
        },
        all.size());
}

bool isWholeUtf8(const QByteArray &bytes)
{
    // Stateless makes a character cut off at the end an error. A decoder with state would keep the
    // first bytes back for a next call and report nothing.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object, and the conversion runs when it is assigned to a QString.
    // With auto here, hasError() would be asked before anything was decoded.
    const QString decoded = decoder.decode(bytes);
    // Encoding back and comparing also catches bytes that the decoder dropped or replaced.
    return !decoder.hasError() && decoded.toUtf8() == bytes;
}

TEST_P(BufferContent, FreshBufferIsEmpty)
{
    auto holder = GetParam().make();
    Buffer &b = holder->buffer();
    EXPECT_EQ(b.text(), "");
    EXPECT_EQ(b.length(), 0);
    EXPECT_EQ(b.selStart(), 0);
    EXPECT_EQ(b.selLength(), 0);
    EXPECT_EQ(b.selText(), "");
    // An empty buffer never calls the sink, not even with an empty piece.
    EXPECT_TRUE(writeAll(b).empty());
}

TEST_P(BufferContent, EveryCharacterSurvivesSetTextAndRoundTrip)
{
    const QString original = everyLatin1AndLineEnds();
    auto holder = GetParam().make();
    Buffer &b = holder->buffer();
    b.setText(original);
    EXPECT_EQ(b.text(), original);
    EXPECT_EQ(b.length(), original.size());

    QByteArray written;
    for (const QByteArray &piece : writeAll(b))
        written += piece;
    // Compares the joined bytes, so the test leaves open where the pieces are cut.
    EXPECT_EQ(written, original.toUtf8());

    // Pieces of 7 bytes cut characters apart on the way in; the loaded text must not care.
    auto other = GetParam().make();
    // A second buffer with old text and a moved caret shows that loading replaces the one and
    // resets the other.
    Buffer &loaded = other->buffer();
    loaded.setText("old");
    loaded.setSelStart(2);
    int changes = 0;
    // Set after the preparation, so the expected 1 is the load alone: many pieces, one report.
    loaded.setChangeHandler([&] { ++changes; });
    ASSERT_TRUE(loadPieces(loaded, written, 7));
    EXPECT_EQ(loaded.text(), original);
    EXPECT_EQ(loaded.length(), original.size());
    EXPECT_EQ(loaded.selStart(), 0);
    EXPECT_EQ(loaded.selLength(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_P(BufferContent, PiecesEndOnCharacters)
{
    // The prefix puts a piece boundary inside the euro sign for the 1 MiB pieces and between
    // the halves of a surrogate pair for pieces of 4096 UTF-16 units.
    const QString pattern = u(u"a\u00E9\u20AC\U0001F600\r\n");
    // The prefix has 11 characters, the pattern 12 bytes or 7 units. 1048576 - 11 leaves 5 when
    // divided by 12, and the euro sign takes bytes 3 to 5 of the pattern. 4096 - 11 leaves 4 when
    // divided by 7, and the surrogate pair takes units 3 and 4. Changing the length of either
    // string moves both cuts.
    QString text = "0123456789X";
    // Each pass adds 4096 * 12 = 49152 bytes, so the text is re-encoded for the size check only a
    // few dozen times.
    while (text.toUtf8().size() < 3 * ScintillaBuffer::kPieceBytes)
        text += pattern.repeated(4096);
    auto holder = GetParam().make();
    Buffer &b = holder->buffer();
    b.setText(text);

    const std::vector<QByteArray> pieces = writeAll(b);
    // With two pieces or fewer there would be too few cuts for the checks below to mean much.
    ASSERT_GT(pieces.size(), 2u);
    QByteArray all;
    for (const QByteArray &piece : pieces) {
        EXPECT_FALSE(piece.isEmpty());
        EXPECT_TRUE(isWholeUtf8(piece));
        all += piece;
    }
    EXPECT_EQ(all, text.toUtf8());
}

TEST_P(BufferContent, SinkStopsEarly)
{
    auto holder = GetParam().make();
    Buffer &b = holder->buffer();
    // One byte per character, so the text is exactly three pieces' worth of bytes and there is
    // more to write when the sink refuses.
    b.setText(QString(3 * ScintillaBuffer::kPieceBytes, QChar('x')));
    int calls = 0;
    // The first call returns 1 < 2 and goes on, the second 2 < 2 and stops. A third call after the
    // refusal would show in the count.
    EXPECT_FALSE(b.writeContent([&](QByteArrayView) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

TEST_P(BufferContent, FailedLoadKeepsOldContent)
{
    auto holder = GetParam().make();
    Buffer &b = holder->buffer();
    b.setText("alt\r\nbleibt");
    // The line end takes units 3 and 4, so 5 is the start of the second line and the selection is
    // "ble".
    b.setSelStart(5);
    b.setSelLength(3);
    int changes = 0;
    b.setChangeHandler([&] { ++changes; });
    int calls = 0;
    EXPECT_FALSE(b.loadContent(
        [&](QByteArray &piece) {
            // Two pieces of 8 bytes are delivered before the third call fails. A loader that
            // touched the buffer as pieces came in would be caught here.
            if (++calls > 2)
                return false;
            piece = "neu neu ";
            return true;
        },
        100));
    EXPECT_EQ(b.text(), "alt\r\nbleibt");
    EXPECT_EQ(b.selStart(), 5);
    EXPECT_EQ(b.selLength(), 3);
    // A failed load is silent as well: the handler must not hear of content that was never shown.
    EXPECT_EQ(changes, 0);
}

TEST_P(BufferContent, LoadEmpty)
{
    auto holder = GetParam().make();
    Buffer &b = holder->buffer();
    b.setText("something");
    // The source succeeds with an empty piece at once, which is an empty document and not a
    // failure, so the old text has to go.
    EXPECT_TRUE(b.loadContent([](QByteArray &piece) { piece.clear(); return true; }, 0));
    EXPECT_EQ(b.text(), "");
    EXPECT_EQ(b.length(), 0);
    EXPECT_EQ(b.selStart(), 0);
}

INSTANTIATE_TEST_SUITE_P(All, BufferContent, testing::Values(kMemory, kScintilla),
                         [](const testing::TestParamInfo<BufferKind> &info) { return info.param.name; });

// What only the buffer over Scintilla has: a real document, undo and the keyboard.
class ScintillaBufferTest : public testing::Test
{
protected:
    // For messages with plain numbers; those that take a string go to the area directly.
    long send(unsigned int msg, unsigned long w = 0, long l = 0)
    {
        return t.area().SendScintilla(msg, w, l);
    }

    // Declared before b, which is initialised from it.
    ScintillaUnderTest t;
    Buffer &b = t.buffer();
};

TEST_F(ScintillaBufferTest, FirstPieceStopsBeforeStraddlingCharacter)
{
    // The euro sign starts on the last byte that fits and needs three, so it cannot go into the
    // first piece, which ends one byte short of the limit. The second holds the euro sign and "z",
    // four bytes.
    const qsizetype ascii = ScintillaBuffer::kPieceBytes - 1;
    b.setText(QString(ascii, QChar('a')) + u(u"\u20ACz"));
    const std::vector<QByteArray> pieces = writeAll(b);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), ascii);
    EXPECT_EQ(pieces[1], u(u"\u20ACz").toUtf8());
}

TEST_F(ScintillaBufferTest, LoadedDocumentIsConfiguredAgain)
{
    b.setText("x");
    // The literal is split after \x9F because a hex escape takes as many hex digits as follow, and
    // the "e" would become part of it. The page mixes CR LF, LF and CR line ends.
    const QByteArray page = "<html>\r\n<body>\n<p class=\"a\">Gr\xC3\xBC\xC3\x9F" "e</p>\r</body>\r\n</html>";
    ASSERT_TRUE(loadPieces(b, page, 5));
    EXPECT_EQ(send(QsciScintillaBase::SCI_GETCODEPAGE), QsciScintillaBase::SC_CP_UTF8);
    EXPECT_EQ(send(QsciScintillaBase::SCI_GETEOLMODE), QsciScintillaBase::SC_EOL_CRLF);
    // The text area counts UTF-16 itself, on demand; Scintilla's per-line index would count on load.
    EXPECT_FALSE(send(QsciScintillaBase::SCI_GETLINECHARACTERINDEX) & QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
    // Loading counts neither as an undoable step nor as a modification.
    EXPECT_FALSE(t.area().isUndoAvailable());
    EXPECT_FALSE(t.area().isModified());
    EXPECT_EQ(t.area().wrapMode(), QsciScintilla::WrapWord);
    // Two characters of the page take two bytes each, so the length in units is two less than the
    // page's size in bytes.
    EXPECT_EQ(b.length(), QString::fromUtf8(page).size());

    // Colouring works on the new document: the tag gets a style of its own.
    send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // Position 1 is the "h" of the opening tag.
    EXPECT_EQ(send(QsciScintillaBase::SCI_GETSTYLEAT, 1), QsciLexerHTML::Tag);

    // Edits after the switch are collected for undo again.
    b.setSelStart(0);
    b.setSelText("<!DOCTYPE html>");
    EXPECT_TRUE(t.area().isUndoAvailable());
    t.area().undo();
    // One undo takes back the insertion and stops at the page as it was loaded.
    EXPECT_EQ(b.text(), QString::fromUtf8(page));
}

TEST_F(ScintillaBufferTest, FailedLoadLeavesViewIntact)
{
    QString text;
    for (int i = 0; i < 50; ++i)
        text += QString("Zeile %1\r\n").arg(i);
    b.setText(text);
    send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 30);
    // Scintilla limits scrolling by the height of the view, so the line actually reached is
    // recorded instead of assuming 30.
    const long reachable = send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    // If the view could not scroll at all, the comparison after the failed load would prove
    // nothing.
    ASSERT_GT(reachable, 0);
    b.setSelStart(12);
    b.setSelLength(5);
    EXPECT_FALSE(b.loadContent([](QByteArray &) { return false; }, 10));
    // The view still knows all lines: it scrolls as far down as before.
    send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);
    // Going to 0 first makes this a real scroll; otherwise the old position might merely have been
    // left in place.
    send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 30);
    EXPECT_EQ(send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), reachable);
    EXPECT_EQ(b.text(), text);
    EXPECT_EQ(b.selStart(), 12);
    EXPECT_EQ(b.selLength(), 5);
}

TEST_F(ScintillaBufferTest, SetTextEmptiesUndoHistory)
{
    b.setText("eins");
    b.setSelStart(4);
    b.setSelText(" zwei");
    b.setText("drei");
    EXPECT_FALSE(t.area().isUndoAvailable());
    EXPECT_EQ(t.area().wrapMode(), QsciScintilla::WrapWord);
    // With an empty history this does nothing; a leftover step would bring back some of the
    // earlier text.
    t.area().undo();
    EXPECT_EQ(b.text(), "drei");
}

TEST_F(ScintillaBufferTest, UndoGroupIsOneStep)
{
    b.setText("Text");
    {
        // The group lasts as long as this object, so the inner block must close before undo is
        // called.
        UndoGroup group(b);
        b.setSelStart(0);
        b.setSelText("<p>");
        // The length is taken after the first insertion: 4 + 3 = 7, the end of the text as it
        // stands now.
        b.setSelStart(b.length());
        b.setSelText("</p>");
    }
    EXPECT_EQ(b.text(), "<p>Text</p>");
    t.area().undo();
    EXPECT_EQ(b.text(), "Text");
    EXPECT_FALSE(t.area().isUndoAvailable());
}

TEST_F(ScintillaBufferTest, BackwardSelectionReportsLowerEnd)
{
    b.setText(u(u"ab\u20ACcdef"));
    // The user drags from 5 back to 1.
    t.area().SendScintilla(QsciScintillaBase::SCI_SETSEL, 7UL, 1L);
    EXPECT_EQ(b.selStart(), 1);
    EXPECT_EQ(b.selLength(), 4);
    EXPECT_EQ(b.selText(), u(u"b\u20ACcd"));
    b.setSelText("X");
    EXPECT_EQ(b.text(), "aXef");
    EXPECT_EQ(b.selStart(), 2);
    EXPECT_EQ(b.selLength(), 0);
}

TEST_F(ScintillaBufferTest, TypedAndUndoneChangesReport)
{
    b.setText("ab");
    int changes = 0;
    b.setChangeHandler([&] { ++changes; });
    b.setSelStart(2);
    t.area().SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, "c");
    t.area().SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
    // Brings back the "c" that the previous command removed. Typing, deleting and undoing each
    // report once, while the caret move before them does not.
    t.area().undo();
    EXPECT_EQ(b.text(), "abc");
    EXPECT_EQ(changes, 3);
}

TEST_F(ScintillaBufferTest, CaretInsideSurrogatePairGoesToCharacterStart)
{
    b.setText(u(u"a\U0001F600b"));
    EXPECT_TRUE(b.setSelStart(2));
    EXPECT_EQ(b.selStart(), 1);
    EXPECT_TRUE(b.setSelLength(1));
    EXPECT_EQ(b.selText(), u(u"\U0001F600"));
    // Unit 2 is the second half of the pair, so the start widens to 1; the end, 2 + 2 = 4, is the
    // end of the text.
    EXPECT_EQ(b.textRange(2, 2), u(u"\U0001F600b"));
}

TEST_F(ScintillaBufferTest, VisibilityIsTheExplicitSetting)
{
    // Declared before the area so that it is destroyed after it. In the other order the window
    // would delete its child, which lives on the stack.
    QWidget window;
    TextArea area(&window);
    ScintillaBuffer buffer(area);
    // The window was never shown, yet the text area is meant to be visible in it.
    EXPECT_TRUE(buffer.isVisible());
    buffer.setVisible(false);
    EXPECT_FALSE(buffer.isVisible());
    EXPECT_FALSE(buffer.setFocus());
    buffer.setVisible(true);
    EXPECT_TRUE(buffer.isVisible());
    EXPECT_TRUE(buffer.setFocus());
    buffer.setSize(321, 123);
    EXPECT_EQ(area.size(), QSize(321, 123));
}

} // namespace
} // namespace quorta::test

int main(int argc, char **argv)
{
    // Must be set before the QApplication is built, which picks its platform plugin then;
    // "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the tests are over, as widgets cannot exist without it.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
