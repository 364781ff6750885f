/*
 * Checks the Text menu's commands on an in-memory buffer: the text that comes out, where the caret
 * ends up, and how the buffer is used on the way. Table rows feed expectEdit(), which sets text
 * and selection, runs the command found by its entry name and compares the result. Two later tests
 * run the commands through RecordingBuffer, which forwards to a MemoryBuffer and counts undo
 * brackets, edits and characters read. Positions and lengths count UTF-16 units.
 */
#include "text/MemoryBuffer.h"
#include "markup/TextCommands.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// Readable failures: the text, not its UTF-16 units.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace quorta;

namespace {

// Compares names with strcmp because equal literals need not share an address. An unknown name
// throws, which gtest reports as a failure, so a misspelt row cannot pass unnoticed.
const TextCommand &command(const char *entry)
{
    const auto all = textCommands();
    const auto it = std::find_if(all.begin(), all.end(), [&](const TextCommand &c) { return !std::strcmp(c.entry, entry); });
    if (it == all.end())
        throw std::runtime_error(std::string("no text command ") + entry);
    return *it;
}

// One command on a text with a selection, and what must come of it.
struct EditCase
{
    // Becomes the last part of the gtest name through caseName, so it may hold only letters,
    // digits and underscores and must be unique within its instantiation.
    const char *name;
    const char *entry;
    const char *before;
    // Counted in UTF-16 units of the decoded text, not in bytes of the literal: the emoji in
    // FontBeforeSurrogatePair takes four bytes in the row but two units here.
    int selStart;
    int selLength;
    const char *after;
    int caret; // afterwards nothing is selected
    friend void PrintTo(const EditCase &c, std::ostream *os) { *os << c.name; }
};

// The ASSERT lines return from this function only, not from the calling test. That is enough while
// callers do nothing afterwards; one that goes on would have to check HasFatalFailure().
void expectEdit(const EditCase &c)
{
    MemoryBuffer buffer;
    buffer.setText(QString::fromUtf8(c.before));
    ASSERT_TRUE(buffer.setSelStart(c.selStart));
    ASSERT_TRUE(buffer.setSelLength(c.selLength));
    // Reading the selection back separates a bad row from a bad command: if the buffer did not
    // take the range as given, the command is not run.
    ASSERT_EQ(buffer.selStart(), c.selStart);
    ASSERT_EQ(buffer.selLength(), c.selLength);

    command(c.entry).run(buffer);

    EXPECT_EQ(buffer.text(), QString::fromUtf8(c.after));
    EXPECT_EQ(buffer.selStart(), c.caret);
    EXPECT_EQ(buffer.selLength(), 0);
}

const auto caseName = [](const auto &info) { return std::string(info.param.name); };

class WrapTest : public ::testing::TestWithParam<EditCase>
{};

TEST_P(WrapTest, WritesTheTagsAroundTheSelection)
{
    expectEdit(GetParam());
}

// The caret is the selection start plus everything written. LeftSelection: 2 + 6 for the opening
// tag + 5 for the word + 7 for the closing tag = 20. The break command replaces the selection, so
// BreakReplacesSelection gives 2 + 5 = 7 although six characters were selected.
INSTANTIATE_TEST_SUITE_P(
    Tags, WrapTest,
    ::testing::Values(
        EditCase{"LeftSelection", "aleft", "x Hallo Welt", 2, 5, "x <left>Hallo</left> Welt", 20},
        EditCase{"RightSelection", "aright", "x Hallo Welt", 8, 4, "x Hallo <right>Welt</right>", 27},
        EditCase{"CenterEverything", "acenter", "Hallo", 0, 5, "<center>Hallo</center>", 22},
        EditCase{"BoldSelection", "bold", "x Hallo Welt", 2, 5, "x <b>Hallo</b> Welt", 14},
        EditCase{"ItalicSelection", "italic", "x Hallo Welt", 2, 5, "x <i>Hallo</i> Welt", 14},
        EditCase{"UnderlineSelection", "underline", "x Hallo Welt", 2, 5, "x <u>Hallo</u> Welt", 14},
        EditCase{"StrikeSelection", "strike", "x Hallo Welt", 2, 5, "x <strike>Hallo</strike> Welt", 24},
        // Nothing selected: the empty pair, the caret behind it.
        EditCase{"BoldAtCaret", "bold", "xy", 1, 0, "x<b></b>y", 8},
        EditCase{"CenterIntoEmptyText", "acenter", "", 0, 0, "<center></center>", 17},
        EditCase{"StrikeAtTheEnd", "strike", "ab", 2, 0, "ab<strike></strike>", 19},
        // Nothing is looked at: markup and line ends are wrapped as they are.
        EditCase{"BoldAroundBold", "bold", "x<b>Hallo</b>", 1, 12, "x<b><b>Hallo</b></b>", 20},
        EditCase{"ItalicAcrossCrLf", "italic", "x eins\r\nzwei\r\n", 2, 12, "x <i>eins\r\nzwei\r\n</i>", 21},
        EditCase{"LeftAroundATag", "aleft", "<p>\r\n", 0, 5, "<left><p>\r\n</left>", 18},
        // The paragraph mark replaces whatever is selected.
        EditCase{"BreakAtCaret", "break", "abcd", 2, 0, "ab<p>\r\ncd", 7},
        EditCase{"BreakReplacesSelection", "break", "x Hallo Welt", 2, 6, "x <p>\r\nWelt", 7},
        EditCase{"BreakReplacesCrLf", "break", "eins\r\nzwei", 4, 2, "eins<p>\r\nzwei", 9},
        EditCase{"BreakIntoEmptyText", "break", "", 0, 0, "<p>\r\n", 5}),
    caseName);

// Follows the caret through three runs on one buffer. First run: 2 + 3 + 5 + 4 = 14. In the second
// nothing is selected, so the empty pair of 7 units goes in at 14 and the caret moves to 21.
TEST(WrapTwice, BoldTwiceOnOneSelectionNestsAndLeavesTheCaretBehind)
{
    MemoryBuffer buffer;
    buffer.setText("x Hallo Welt");
    buffer.setSelStart(2);
    buffer.setSelLength(5);
    command("bold").run(buffer);
    EXPECT_EQ(buffer.text(), "x <b>Hallo</b> Welt");
    EXPECT_EQ(buffer.selStart(), 14);
    EXPECT_EQ(buffer.selLength(), 0);

    // The caret stands behind the tags now: the second bold inserts an empty pair there.
    command("bold").run(buffer);
    EXPECT_EQ(buffer.text(), "x <b>Hallo</b><b></b> Welt");
    EXPECT_EQ(buffer.selStart(), 21);
    EXPECT_EQ(buffer.selLength(), 0);

    // Selected again, the same text is wrapped once more, whole.
    buffer.setSelStart(2);
    // Twelve units cover the first pair of tags with its text: 3 + 5 + 4. The caret lands on 21
    // again, this time as 2 + 3 + 12 + 4.
    buffer.setSelLength(12);
    command("bold").run(buffer);
    EXPECT_EQ(buffer.text(), "x <b><b>Hallo</b></b><b></b> Welt");
    EXPECT_EQ(buffer.selStart(), 21);
    EXPECT_EQ(buffer.selLength(), 0);
}

// The rows follow one order of choice: the command's own keyword is rewritten; failing that, an
// attribute is added behind "font"; failing that, the selection is wrapped. SizeInSelectedTag
// holds both words and has its size rewritten; SizeNextToColor lacks a size and gains one.
class FontTest : public ::testing::TestWithParam<EditCase>
{};

// Two instantiations share this body: Font picks the path, Values fixes how much of an old value
// goes. An unquoted value ends at a space, tab, CR, LF, '>' or the end of the text; a closed
// double-quoted one goes whole. A value is taken only if '=' follows the keyword at once: in
// SpaceBeforeEquals just the four letters are replaced, giving size=1 =7.
TEST_P(FontTest, RewritesAddsToOrWrapsInAFontTag)
{
    expectEdit(GetParam());
}

// The window runs from the character before the selection to its last character, and a keyword has
// to begin inside it. In SizeBeforeTheCaret the caret is at 8 and the s at 7, so size=3 is
// replaced and the caret ends at 7 + 6 = 13. With the caret at 7, as in CaretBeforeSize, the
// window is the blank at 6: the command wraps instead and ends at 7 + 13 + 7 = 27.
INSTANTIATE_TEST_SUITE_P(
    Font, FontTest,
    ::testing::Values(
        // The attribute is found in the selection, or beginning at the character before it.
        EditCase{"SizeInSelectedTag", "h5", "x<font size=3>Hallo</font>", 1, 13, "x<font size=5>Hallo</font>", 13},
        EditCase{"SizeBeforeTheCaret", "h5", "x<font size=3>Hallo</font>", 8, 0, "x<font size=5>Hallo</font>", 13},
        EditCase{"CaretBeforeSize", "h5", "x<font size=3>Hallo</font>", 7, 0,
                 "x<font <font size=5></font>size=3>Hallo</font>", 27},
        EditCase{"CaretBehindSizeIs", "h5", "x<font size=3>Hallo</font>", 12, 0,
                 "x<font size=<font size=5></font>3>Hallo</font>", 32},
        EditCase{"SizeNextToColor", "h2", "x<font color=\"#FF0000\">Hallo</font>", 1, 22,
                 "x<font size=2 color=\"#FF0000\">Hallo</font>", 14},
        EditCase{"SameColorAgain", "rcolor", "x<font color=\"#FF0000\">Hallo</font>", 1, 22,
                 "x<font color=\"#FF0000\">Hallo</font>", 22},
        EditCase{"ColorInsideBgcolor", "bcolor", "x<body bgcolor=\"#C0C0C0\">", 1, 24, "x<body bgcolor=\"#6633FF\">", 24},
        EditCase{"UnquotedColorName", "gcolor", "x<font color=red>Hallo", 1, 16, "x<font color=\"#33FF33\">Hallo", 22},
        EditCase{"SignedSize", "h5", "x<font size=+1>Hallo", 1, 14, "x<font size=5>Hallo", 13},
        EditCase{"QuotedSize", "h5", "x<font size=\"3\">Hallo", 1, 15, "x<font size=5>Hallo", 13},
        EditCase{"SizeInFontsize", "h4", "x<p fontsize=2>", 1, 14, "x<p fontsize=4>", 14},
        // No keyword: a new font element around the selection, or empty at the caret.
        EditCase{"SizeAroundAWord", "h1", "x Hallo Welt", 8, 4, "x Hallo <font size=1>Welt</font>", 32},
        EditCase{"ColorAroundAWord", "ccolor", "x Hallo Welt", 8, 4, "x Hallo <font color=\"#33FFFF\">Welt</font>", 41},
        EditCase{"SizeAtCaret", "h4", "x Hallo", 2, 0, "x <font size=4></font>Hallo", 22},
        EditCase{"ColorAtCaret", "blkcolor", "x Hallo", 2, 0, "x <font color=\"#000000\"></font>Hallo", 31},
        EditCase{"SizeIntoEmptyText", "h3", "", 0, 0, "<font size=3></font>", 20},
        EditCase{"WrapKeepsCrLf", "h2", "x eins\r\nzwei", 2, 10, "x <font size=2>eins\r\nzwei</font>", 32},
        // "font" without the keyword: the attribute goes in behind the character after "font".
        EditCase{"BehindClosingFont", "h2", "xHallo</font>", 1, 12, "xHallo</font>size=2 ", 20},
        EditCase{"FontAtTheEnd", "h2", "x abc font", 1, 9, "x abc fontsize=2 ", 17},
        EditCase{"FontInBasefont", "rcolor", "x<basefont size=3>", 1, 17, "x<basefont color=\"#FF0000\" size=3>", 27},
        EditCase{"FontBeforeTheCaret", "h6", "x<font>", 3, 0, "x<font>size=6 ", 14},
        EditCase{"FontBeforeSurrogatePair", "h1", "xfont\xF0\x9F\x98\x80!", 1, 4,
                 "xfont\xF0\x9F\x98\x80size=1 !", 14},
        EditCase{"KeywordWithoutValue", "h4", "x abc size", 1, 9, "x abc size=4", 12},
        // Any letter case.
        EditCase{"UpperCaseSize", "h3", "x<FONT SIZE=1>Hallo", 1, 13, "x<FONT size=3>Hallo", 13},
        EditCase{"MixedCaseColor", "wcolor", "x<Font Color=\"#000000\">", 1, 22, "x<Font color=\"#FFFFFF\">", 22},
        EditCase{"UpperCaseFont", "h1", "x<FONT>", 1, 6, "x<FONT>size=1 ", 14},
        // The window: a keyword beginning at the selection's last character counts, even
        // though it runs on behind the selection; one beginning behind it does not.
        EditCase{"SizeBeginsAtLastCharacter", "h6", "xa size=2>", 1, 3, "xa size=6>", 9},
        EditCase{"SizeBeginsBehindSelection", "h6", "xa size=2>", 1, 2, "x<font size=6>a </font>size=2>", 23},
        EditCase{"FontBeginsAtLastCharacter", "h6", "xa font>", 1, 3, "xa font>size=6 ", 15},
        // The very start: the search begins at the first character.
        EditCase{"StartSelectionHoldsSize", "h2", "size=5 Hallo", 0, 3, "size=2 Hallo", 6},
        EditCase{"StartSelectionHoldsFont", "h2", "font Hallo", 0, 1, "font size=2 Hallo", 12},
        EditCase{"StartCaretFindsTheFirstCharacter", "h2", "size=5 Hallo", 0, 0, "size=2 Hallo", 6},
        EditCase{"StartCaretWrapsWithoutAKeywordThere", "h2", "x size=5", 0, 0, "<font size=2></font>x size=5", 20},
        EditCase{"EmptyTextWraps", "ccolor", "", 0, 0, "<font color=\"#33FFFF\"></font>", 29},
        // A selection holding CR LF is one window like any other.
        EditCase{"SizeBehindCrLf", "h1", "x\r\n<font size=4>", 1, 15, "x\r\n<font size=1>", 15},
        EditCase{"FontBehindCrLf", "ycolor", "x\r\n<font>\r\n", 1, 8, "x\r\n<font>color=\"#FFFF00\" \r\n", 25}),
    caseName);

// The value the old attribute had, and how much of it the new one takes over.
INSTANTIATE_TEST_SUITE_P(
    Values, FontTest,
    ::testing::Values(
        EditCase{"UnquotedEndsAtSpace", "h1", "x<font size=7 color=red>", 8, 0, "x<font size=1 color=red>", 13},
        EditCase{"UnquotedEndsAtTab", "h1", "x<font size=7\tcolor=red>", 8, 0, "x<font size=1\tcolor=red>", 13},
        EditCase{"UnquotedEndsAtCr", "h1", "x<font size=7\r\n>", 8, 0, "x<font size=1\r\n>", 13},
        EditCase{"UnquotedEndsAtLf", "h1", "x<font size=7\n>", 8, 0, "x<font size=1\n>", 13},
        EditCase{"UnquotedEndsWithText", "h1", "x<font size=7", 8, 0, "x<font size=1", 13},
        EditCase{"EmptyUnquoted", "h1", "x<font size=>", 8, 0, "x<font size=1>", 13},
        EditCase{"EmptyQuoted", "h1", "x<font size=\"\">", 8, 0, "x<font size=1>", 13},
        EditCase{"QuotedHoldsSpace", "gcolor", "x<font color=\"dark red\">", 8, 0, "x<font color=\"#33FF33\">", 22},
        EditCase{"SingleQuotesAreUnquoted", "gcolor", "x<font color='red'>", 8, 0, "x<font color=\"#33FF33\">", 22},
        EditCase{"SpaceBeforeEquals", "h1", "x<font size =7>", 8, 0, "x<font size=1 =7>", 13},
        // A quote that is not closed before '>' or the line end is taken as an unquoted value.
        EditCase{"OpenQuoteEndsAtGreater", "gcolor", "x<font color=\"red>Hallo\"", 8, 0,
                 "x<font color=\"#33FF33\">Hallo\"", 22},
        EditCase{"OpenQuoteEndsAtSpace", "gcolor", "x<font color=\"dark red>", 8, 0, "x<font color=\"#33FF33\" red>", 22},
        EditCase{"OpenQuoteEndsAtLineEnd", "gcolor", "x<font color=\"red\r\nx\"", 8, 0,
                 "x<font color=\"#33FF33\"\r\nx\"", 22},
        EditCase{"OpenQuoteEndsWithText", "gcolor", "x<font color=\"red", 8, 0, "x<font color=\"#33FF33\"", 22}),
    caseName);

// The search for the end of an unquoted value is bounded, and 5000 digits run past that bound. The
// command then replaces only the keyword and the '=', so the old digits stay behind the new one.
// The caret ends at 7 + 6 = 13, as for a short value.
TEST(FontValue, AValueWithoutAnEndInSightIsLeftBehindTheNewOne)
{
    const QString value(5000, QLatin1Char('7'));
    MemoryBuffer buffer;
    buffer.setText("x<font size=" + value + ">");
    buffer.setSelStart(8);
    command("h1").run(buffer);
    EXPECT_EQ(buffer.text(), "x<font size=1" + value + ">");
    EXPECT_EQ(buffer.selStart(), 13);
    EXPECT_EQ(buffer.selLength(), 0);
}

// The attributes these commands write: each one replaced by any other of its kind gives what a
// fixed-width overwrite would, the rest of the tag untouched.
struct Written
{
    const char *entry;
    // The exact text the command writes: sizes go bare, colours in double quotes. Its first four
    // characters also tell the two kinds apart in the rewriting test.
    const char *attribute;
};

// Written out here rather than read from textCommands(), so a changed colour or size in the
// command table fails a test. A new command of this kind needs its own row.
constexpr Written kWritten[] = {
    {"h1", "size=1"},
    {"h2", "size=2"},
    {"h3", "size=3"},
    {"h4", "size=4"},
    {"h5", "size=5"},
    {"h6", "size=6"},
    {"blkcolor", "color=\"#000000\""},
    {"wcolor", "color=\"#FFFFFF\""},
    {"rcolor", "color=\"#FF0000\""},
    {"gcolor", "color=\"#33FF33\""},
    {"bcolor", "color=\"#6633FF\""},
    {"ycolor", "color=\"#FFFF00\""},
    {"mcolor", "color=\"#FF66FF\""},
    {"ccolor", "color=\"#33FFFF\""},
};

TEST(FontAttributes, EachWrapsAnEmptyElementWithItsOwnAttribute)
{
    for (const Written &w : kWritten) {
        SCOPED_TRACE(w.entry);
        MemoryBuffer buffer;
        buffer.setText("ab");
        buffer.setSelStart(1);
        command(w.entry).run(buffer);
        const QString element = QStringLiteral("<font %1></font>").arg(QLatin1String(w.attribute));
        EXPECT_EQ(buffer.text(), "a" + element + "b");
        EXPECT_EQ(buffer.selStart(), 1 + element.size());
        EXPECT_EQ(buffer.selLength(), 0);
    }
}

// Pairs the commands of one kind, each with itself included: 6 x 6 sizes and 8 x 8 colours make
// 100 runs. The face attribute behind shows an overwrite that takes a character too many or too
// few.
TEST(FontAttributes, RewritingAWrittenAttributeOverwritesExactlyItsWidth)
{
    for (const Written &from : kWritten) {
        for (const Written &to : kWritten) {
            // Compares "size" with "colo". Mixed pairs are skipped because the window holds only
            // the first letter of the other keyword, so the command would wrap an empty element
            // instead of replacing anything.
            if (std::strncmp(from.attribute, to.attribute, 4))
                continue;
            SCOPED_TRACE(std::string(from.entry) + " -> " + to.entry);
            const QString a = QLatin1String(from.attribute);
            const QString b = QLatin1String(to.attribute);
            MemoryBuffer buffer;
            buffer.setText("x<font " + a + " face=Arial>Hallo</font>");
            buffer.setSelStart(8); // behind the first letter of the keyword
            command(to.entry).run(buffer);
            EXPECT_EQ(buffer.text(), "x<font " + b + " face=Arial>Hallo</font>");
            EXPECT_EQ(buffer.selStart(), 7 + b.size());
            EXPECT_EQ(buffer.selLength(), 0);
        }
    }
}

// Records how a command uses the buffer: undo brackets, edits outside them, and how much text it
// reads.
class RecordingBuffer final : public Buffer
{
public:
    // Counts as reading the whole page, which a command must not do. The counters are mutable
    // because the reading methods are const.
    QString text() const override
    {
        ++wholeReads;
        return m_inner.text();
    }
    // Not counted, and neither is select(): tests prepare the buffer through these two, and the
    // counters still stand at zero when the command starts.
    void setText(const QString &text) override { m_inner.setText(text); }
    int length() const override { return m_inner.length(); }
    QString textRange(int start, int count) const override
    {
        const QString s = m_inner.textRange(start, count);
        charactersRead += s.size();
        return s;
    }
    int selStart() const override { return m_inner.selStart(); }
    // Moving the selection counts as an edit as well, so a command has to place the caret inside
    // its undo bracket or editsOutsideGroup rises.
    bool setSelStart(int pos) override
    {
        noteEdit();
        return m_inner.setSelStart(pos);
    }
    int selLength() const override { return m_inner.selLength(); }
    bool setSelLength(int count) override
    {
        noteEdit();
        return m_inner.setSelLength(count);
    }
    QString selText() const override
    {
        const QString s = m_inner.selText();
        charactersRead += s.size();
        return s;
    }
    void setSelText(const QString &text) override
    {
        noteEdit();
        m_inner.setSelText(text);
    }
    int lineCount() const override { return m_inner.lineCount(); }
    int lineAt(int pos) const override { return m_inner.lineAt(pos); }
    int lineStart(int line) const override { return m_inner.lineStart(line); }
    int lineEnd(int line) const override { return m_inner.lineEnd(line); }
    bool setFocus() override { return m_inner.setFocus(); }
    bool isVisible() const override { return m_inner.isVisible(); }
    void setVisible(bool visible) override { m_inner.setVisible(visible); }
    void setSize(int width, int height) override { m_inner.setSize(width, height); }
    EditFeed &edits() override { return m_inner.edits(); }
    qint64 utf8Length() const override { return m_inner.utf8Length(); }
    QByteArray utf8Range(qint64 at, qint64 count) const override { return m_inner.utf8Range(at, count); }
    // The brackets are counted but not passed on to m_inner, so this buffer can show the
    // bracketing but not what an undo would restore.
    void beginUndoGroup() override
    {
        ++begins;
        ++depth;
    }
    void endUndoGroup() override
    {
        ++ends;
        --depth;
    }
    bool writeContent(const std::function<bool(QByteArrayView)> &sink) const override
    {
        ++wholeReads;
        return m_inner.writeContent(sink);
    }
    bool loadContent(const std::function<bool(QByteArray &)> &next, qsizetype sizeHint) override
    {
        return m_inner.loadContent(next, sizeHint);
    }
    TextMatch find(const QString &what, int from, int to, SearchFlags flags, bool backwards) const override
    {
        return m_inner.find(what, from, to, flags, backwards);
    }
    int replaceAll(const QString &what, const QString &with, int from, int to, SearchFlags flags) override
    {
        noteEdit();
        return m_inner.replaceAll(what, with, from, to, flags);
    }

    void select(int start, int length)
    {
        m_inner.setSelStart(start);
        m_inner.setSelLength(length);
    }

    // Kept apart from depth: two brackets opened and closed in turn leave depth at 0, and only a
    // count of 2 shows two undo steps.
    int begins = 0;
    int ends = 0;
    int depth = 0;
    int editCount = 0;
    int editsOutsideGroup = 0;
    mutable int wholeReads = 0;
    mutable qsizetype charactersRead = 0;

private:
    // Looks at depth at the moment of the call, so an edit ahead of beginUndoGroup() or behind
    // endUndoGroup() is recorded as outside. Below zero means an end came without a begin.
    void noteEdit()
    {
        ++editCount;
        if (depth <= 0)
            ++editsOutsideGroup;
    }

    MemoryBuffer m_inner;
};

// Both lists are sorted first, so the order of the table is free, while a missing, extra or
// doubled entry still shows. A new command must be added to the expected names.
TEST(TextCommandTable, HoldsEveryEntryOfTheTextMenuOnce)
{
    const QStringList expected = {"aleft", "aright", "acenter", "bold", "italic", "underline",
                                  "strike", "break", "h1", "h2", "h3", "h4",
                                  "h5", "h6", "blkcolor", "wcolor", "rcolor", "gcolor",
                                  "bcolor", "ycolor", "mcolor", "ccolor"};
    QStringList entries;
    for (const TextCommand &c : textCommands())
        entries << QString::fromLatin1(c.entry);
    entries.sort();
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(entries, sorted);
}

// Situations that take each path of the commands: wrap, rewrite, add to "font", paragraph.
struct Situation
{
    const char *text;
    int selStart;
    int selLength;
};

// For the font commands the first two wrap, around a word and at a bare caret. The third selects
// an opening tag of 23 units with size and colour, so both kinds rewrite; in the fourth "font"
// stands alone and gains an attribute. The empty text wraps.
constexpr Situation kSituations[] = {
    {"x Hallo Welt", 8, 4},
    {"x Hallo Welt", 3, 0},
    {"x<font size=3 color=red>Hallo</font>", 1, 23},
    {"x<font>", 1, 6},
    {"", 0, 0},
};

TEST(TextCommandTable, EachCommandIsOneUndoStep)
{
    for (const TextCommand &c : textCommands()) {
        for (const Situation &s : kSituations) {
            SCOPED_TRACE(std::string(c.entry) + " on '" + s.text + "'");
            RecordingBuffer buffer;
            buffer.setText(QString::fromLatin1(s.text));
            buffer.select(s.selStart, s.selLength);
            c.run(buffer);
            EXPECT_EQ(buffer.begins, 1);
            EXPECT_EQ(buffer.ends, 1);
            EXPECT_EQ(buffer.depth, 0);
            // Keeps the next check from passing idly: a command that edited nothing would also
            // have no edits outside its bracket.
            EXPECT_GT(buffer.editCount, 0);
            EXPECT_EQ(buffer.editsOutsideGroup, 0);
        }
    }
}

// On a large page a command reads the selection and a little around it, never the whole text.
TEST(TextCommandTable, ACommandReadsOnlyAroundTheSelection)
{
    QString page;
    for (int i = 0; i < 20000; ++i)
        page += QStringLiteral("<p><font size=3 color=\"#000000\">Zeile %1</font></p>\r\n").arg(i);
    const int middle = int(page.indexOf(QStringLiteral("Zeile 10000")));
    ASSERT_GT(middle, 0);
    struct Place
    {
        const char *what;
        int selStart;
        int selLength;
    };
    // The last two rows put the caret one letter into a keyword of the same line's tag, found by
    // searching backwards from the word. There the size or the colour commands rewrite and have to
    // scan an old value.
    const Place around[] = {
        {"caret in a word", middle + 2, 0},
        {"word selected", middle, 5},
        {"caret behind the s of size", int(page.lastIndexOf(QStringLiteral("size"), middle)) + 1, 0},
        {"caret behind the c of color", int(page.lastIndexOf(QStringLiteral("color"), middle)) + 1, 0},
    };
    for (const TextCommand &c : textCommands()) {
        for (const Place &s : around) {
            SCOPED_TRACE(std::string(c.entry) + ", " + s.what);
            RecordingBuffer buffer;
            buffer.setText(page);
            buffer.select(s.selStart, s.selLength);
            c.run(buffer);
            // Covers text() and writeContent(). The limit below is 1100 characters for a bare
            // caret and 2 x 5 + 1100 = 1110 for the selected word, whatever the length of the
            // page.
            EXPECT_EQ(buffer.wholeReads, 0);
            // The window, the selection once more for a wrap, and the scan of an old value.
            EXPECT_LE(buffer.charactersRead, 2 * s.selLength + 1100);
            EXPECT_EQ(buffer.depth, 0);
        }
    }
}

} // namespace
