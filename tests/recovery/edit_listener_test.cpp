// The edit listener of both buffers: its edits, replayed on the bytes, give the content exactly,
// across line ends, characters outside the BMP, replaced selections, typed keys, undo and redo.
#include "text/MemoryBuffer.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"

#include "TypeKeys.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace quorta;

namespace {

// Gives the whole content as UTF-8 bytes. On the text area this read also brings out an insertion
// not told yet, so listeners may be called from in here.
QByteArray content(const Buffer &buffer)
{
    QByteArray all;
    buffer.writeContent([&all](QByteArrayView piece) { all += piece; return true; });
    return all;
}

// Replays what it is told on a copy of the bytes.
class Replay final : public EditListener
{
public:
    // The copy is taken before the listener is added; from then on it moves only with what the
    // buffer tells.
    explicit Replay(Buffer &buffer) : m_buffer(buffer) { m_bytes = content(buffer); }
    void edited(const Edit &edit) override
    {
        // Places count in bytes of the content before the edit. A failed ASSERT leaves this
        // function, so an edit out of range is not applied to the copy.
        ASSERT_GE(edit.at, 0);
        ASSERT_LE(edit.at + edit.removed, m_bytes.size());
        m_bytes.replace(edit.at, edit.removed, edit.inserted.toByteArray());
        ++edits;
    }
    void replaced() override
    {
        // The content was exchanged as a whole and there is no edit to replay, so the copy starts
        // afresh. That would also hide wrong edits, which is why the tests count the replacements.
        m_bytes = content(m_buffer);
        ++replacements;
    }
    QByteArray bytes() const { return m_bytes; }
    int edits = 0;
    int replacements = 0;

private:
    Buffer &m_buffer;
    QByteArray m_bytes;
};

struct Holder
{
    virtual ~Holder() = default;
    virtual Buffer &buffer() = 0;
    virtual TextArea *area() { return nullptr; }
};
struct MemoryHolder final : Holder
{
    Buffer &buffer() override { return b; }
    MemoryBuffer b;
};
struct ScintillaHolder final : Holder
{
    Buffer &buffer() override { return b; }
    TextArea *area() override { return &a; }
    // Declared before b, which is built on it and has to be destroyed first.
    TextArea a;
    ScintillaBuffer b{a};
};

class EditListenerTest : public ::testing::TestWithParam<bool>
{
protected:
    // holder is declared before buffer because the reference is taken from it. The text is set
    // before the listener is added, so it does not count as a replacement.
    EditListenerTest()
        : holder(GetParam() ? std::unique_ptr<Holder>(new ScintillaHolder) : std::make_unique<MemoryHolder>()),
          buffer(holder->buffer())
    {
        buffer.setText(QStringLiteral("Grüße\r\nWelt 😀 und\r\n\u20AC"));
        replay = std::make_unique<Replay>(buffer);
        buffer.edits().add(replay.get());
    }
    // The buffer has to let go of the listener here, because replay is destroyed before holder.
    ~EditListenerTest() override { buffer.edits().remove(replay.get()); }
    void select(int start, int length)
    {
        buffer.setSelStart(start);
        buffer.setSelLength(length);
    }
    // Reading the content first: the text area tells an insertion no later than that.
    void expectReplayed()
    {
        const QByteArray now = content(buffer);
        EXPECT_EQ(replay->bytes(), now);
    }

    std::unique_ptr<Holder> holder;
    Buffer &buffer;
    std::unique_ptr<Replay> replay;
};

TEST_P(EditListenerTest, CommandEditsReplayExactly)
{
    select(3, 0);
    buffer.setSelText(QStringLiteral("ö"));
    expectReplayed();
    // Places count in UTF-16 units: with the ö inserted, 5 is the e, and the four units are e, CR,
    // LF and W.
    select(5, 4); // across the line end
    buffer.setSelText(QStringLiteral("\r\n𝄞"));
    expectReplayed();
    select(10, 3); // the pair whole and the space after it
    buffer.setSelText(QString());
    expectReplayed();
    select(buffer.length(), 0);
    buffer.setSelText(QString(QChar(0)) + QStringLiteral("\rEnde"));
    expectReplayed();
    // Three matches: the e left of Welt, and both the E and the e of Ende, since the search
    // ignores case when no option is given. Each grows from one byte to four.
    EXPECT_EQ(buffer.replaceAll(QStringLiteral("e"), QStringLiteral("\u00E9\r\n"), 0, buffer.length(), {}), 3);
    expectReplayed();
    EXPECT_EQ(replay->replacements, 0);
    buffer.setText(QStringLiteral("neu"));
    EXPECT_EQ(replay->replacements, 1);
    expectReplayed();
    EXPECT_EQ(buffer.selStart(), 0);
}

// Keys and undo belong to the text area.
class TextAreaEdits : public EditListenerTest
{
};

TEST_P(TextAreaEdits, KeysUndoAndRedoReplayExactly)
{
    TextArea *area = holder->area();
    ASSERT_TRUE(area);
    select(7, 0);
    quorta::testing::typeKeys(area, QStringLiteral("äb c"));
    QTest::keyClick(area, Qt::Key_Backspace);
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClick(area, Qt::Key_Delete);
    expectReplayed();
    select(14, 2); // the emoji, selected, then typed over
    quorta::testing::typeKeys(area, QStringLiteral("x"));
    expectReplayed();
    area->SendScintilla(QsciScintillaBase::SCI_UNDO);
    expectReplayed();
    area->SendScintilla(QsciScintillaBase::SCI_UNDO);
    area->SendScintilla(QsciScintillaBase::SCI_UNDO);
    expectReplayed();
    area->SendScintilla(QsciScintillaBase::SCI_REDO);
    expectReplayed();
    // Seven keys, one key typed over a selection, three undos and a redo. The count is only a
    // lower bound, so the test does not fix how many edits one step of undo gives.
    EXPECT_GT(replay->edits, 8);
    EXPECT_EQ(replay->replacements, 0);
}

// What one edit carries, for a listener that asks for everything.
class Recorder final : public EditListener
{
public:
    // Without this override an edit carries position -1 and no removed bytes, as
    // NothingAskedNothingCarried shows.
    EditNeeds needs() const override { return {true, 1 << 20}; }
    void changing() override { ++changes; }
    void edited(const Edit &edit) override
    {
        // The bytes are copied, since the record is compared long after the call that brought
        // them. The values follow the order of the fields in Seen.
        seen.push_back({edit.at, edit.removed, edit.inserted.toByteArray(), edit.removedBytes.toByteArray(), edit.position,
                        edit.removedUnits, edit.insertedUnits, edit.line, edit.linesRemoved, edit.linesInserted});
    }
    struct Seen
    {
        // These two count bytes; position and the units below count UTF-16 units, and lines count
        // from 0.
        qint64 at, removed;
        QByteArray inserted, removedBytes;
        int position, removedUnits, insertedUnits, line, linesRemoved, linesInserted;
        bool operator==(const Seen &) const = default;
    };
    std::vector<Seen> seen;
    int changes = 0;
};

void PrintTo(const Recorder::Seen &s, std::ostream *os)
{
    *os << "{at " << s.at << " removed " << s.removed << " '" << s.inserted.toStdString() << "' '"
        << s.removedBytes.toStdString() << "' pos " << s.position << " -" << s.removedUnits << " +" << s.insertedUnits
        << " line " << s.line << " -" << s.linesRemoved << " +" << s.linesInserted << "}";
}

struct FeedCase
{
    const char *name;
    int start;
    int length;
    // Read up to its closing NUL, so a case cannot insert a NUL character.
    const char16_t *with;
    Recorder::Seen expected;
};

// "Grüße\r\nWelt 😀 und\r\n€": ü and ß are two bytes, the emoji four (two UTF-16 units), € three.
const FeedCase kFeedCases[] = {
    {"InsertAfterEmoji", 14, 0, u"x\r\ny", {18, 0, "x\r\ny", "", 14, 0, 4, 1, 0, 1}},
    {"RemoveAcrossLineEnd", 4, 4, u"", {6, 4, "", "e\r\nW", 4, 4, 0, 0, 1, 0}},
    {"ReplaceEmojiOneEdit", 12, 2, u"\u00E4", {14, 4, "\xC3\xA4", "\xF0\x9F\x98\x80", 12, 2, 1, 1, 0, 0}},
    {"ReplaceEuroOnLastLine", 20, 1, u"\U0001D11E", {24, 3, "\xF0\x9D\x84\x9E", "\xE2\x82\xAC", 20, 1, 2, 2, 0, 0}},
};

class EditFeedCases : public ::testing::TestWithParam<std::tuple<bool, FeedCase>>
{
};

TEST_P(EditFeedCases, OneEditWithItsPlacesInBytesUnitsAndLines)
{
    const auto &[scintilla, c] = GetParam();
    std::unique_ptr<Holder> holder =
        scintilla ? std::unique_ptr<Holder>(new ScintillaHolder) : std::make_unique<MemoryHolder>();
    Buffer &buffer = holder->buffer();
    buffer.setText(QStringLiteral("Grüße\r\nWelt 😀 und\r\n\u20AC"));
    Recorder recorder;
    Recorder second;
    buffer.edits().add(&recorder);
    buffer.edits().add(&second);
    buffer.setSelStart(c.start);
    buffer.setSelLength(c.length);
    buffer.setSelText(QString::fromUtf16(c.with));
    buffer.utf8Length(); // a read: everything before it has been told
    // Removed before the first ASSERT, which leaves the test at once when it fails: the recorders
    // are destroyed before the buffer, which must not keep pointers to them.
    buffer.edits().remove(&recorder);
    buffer.edits().remove(&second);
    // A replaced selection has to arrive as one edit, not as a removal and an insertion:
    // ReplaceEmojiOneEdit takes four bytes out at 14 and puts two in.
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen.front(), c.expected);
    EXPECT_EQ(second.seen, recorder.seen);
    EXPECT_EQ(recorder.changes, 1);
}

INSTANTIATE_TEST_SUITE_P(Buffers, EditFeedCases, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kFeedCases)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) ? "Scintilla_" : "Memory_")
                                 + std::get<1>(info.param).name;
                         });

// A listener that asks for nothing pays for nothing: no UTF-16 places, no removed bytes.
TEST(EditFeedNeeds, NothingAskedNothingCarried)
{
    TextArea area;
    ScintillaBuffer buffer(area);
    buffer.setText(QStringLiteral("abc\r\ndef"));
    struct Plain final : EditListener
    {
        void edited(const Edit &edit) override { edits.push_back({edit.position, int(edit.removedBytes.size())}); }
        std::vector<std::pair<int, int>> edits;
    } plain;
    buffer.edits().add(&plain);
    buffer.setSelStart(1);
    buffer.setSelLength(4);
    // The four units from 1 are b, c, CR and LF, so the X joins the two lines.
    buffer.setSelText(QStringLiteral("X"));
    buffer.utf8Length();
    buffer.edits().remove(&plain);
    EXPECT_EQ(plain.edits, (std::vector<std::pair<int, int>>{{-1, 0}}));
    EXPECT_EQ(buffer.text(), QStringLiteral("aXdef"));
}

const auto kBufferName = [](const auto &info) { return info.param ? "Scintilla" : "Memory"; };
INSTANTIATE_TEST_SUITE_P(Buffers, EditListenerTest, ::testing::Values(false, true), kBufferName);
// Only true here, because the in-memory buffer has no area to type in. The tests of the base class
// do not run again: TEST_P ties a test to its own suite.
INSTANTIATE_TEST_SUITE_P(Buffers, TextAreaEdits, ::testing::Values(true), kBufferName);

} // namespace
