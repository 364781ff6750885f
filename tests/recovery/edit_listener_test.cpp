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
    explicit Replay(Buffer &buffer) : m_buffer(buffer) { m_bytes = content(buffer); }
    void edited(qint64 at, qint64 removed, QByteArrayView inserted) override
    {
        ASSERT_GE(at, 0);
        ASSERT_LE(at + removed, m_bytes.size());
        m_bytes.replace(at, removed, inserted.toByteArray());
        ++edits;
    }
    void replaced() override
    {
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
    TextArea a;
    ScintillaBuffer b{a};
};

class EditListenerTest : public ::testing::TestWithParam<bool>
{
protected:
    EditListenerTest()
        : holder(GetParam() ? std::unique_ptr<Holder>(new ScintillaHolder) : std::make_unique<MemoryHolder>()),
          buffer(holder->buffer())
    {
        buffer.setText(QStringLiteral("Grüße\r\nWelt 😀 und\r\n\u20AC"));
        replay = std::make_unique<Replay>(buffer);
        buffer.setEditListener(replay.get());
    }
    ~EditListenerTest() override { buffer.setEditListener(nullptr); }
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
    select(5, 4); // across the line end
    buffer.setSelText(QStringLiteral("\r\n𝄞"));
    expectReplayed();
    select(10, 3); // the pair whole and the space after it
    buffer.setSelText(QString());
    expectReplayed();
    select(buffer.length(), 0);
    buffer.setSelText(QString(QChar(0)) + QStringLiteral("\rEnde"));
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
    EXPECT_GT(replay->edits, 8);
    EXPECT_EQ(replay->replacements, 0);
}

const auto kBufferName = [](const auto &info) { return info.param ? "Scintilla" : "Memory"; };
INSTANTIATE_TEST_SUITE_P(Buffers, EditListenerTest, ::testing::Values(false, true), kBufferName);
INSTANTIATE_TEST_SUITE_P(Buffers, TextAreaEdits, ::testing::Values(true), kBufferName);

} // namespace
