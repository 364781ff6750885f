/*
 * Checks both directions of a byte stream of messages: encode and write turn a PaneMessage into a
 * frame, and PaneReader collects fed bytes until next() can hand out a whole message. A frame is a
 * four-byte big-endian length, then a kind byte, a field count byte and the fields, each behind a
 * length of its own. The length does not count its own four bytes. An empty next() can mean
 * waiting or broken, so the tests ask broken() as well.
 */
#include "previewwire/PaneWire.h"

#include <gtest/gtest.h>

#include <QtEndian>

using namespace quorta;

namespace {

// Drains the reader until next() is empty. The bytes of an unfinished frame stay in the reader for
// the next feed.
std::vector<PaneMessage> readAll(PaneReader &reader)
{
    std::vector<PaneMessage> messages;
    while (auto message = reader.next())
        messages.push_back(std::move(*message));
    return messages;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A frame written by hand: its length, then what follows.
QByteArray frame(const QByteArray &body)
{
    return bigEndian(quint32(body.size())) + body;
}

// Keys stands here with three fields and with none, since its count is not fixed. The explicit 7
// keeps the bytes behind the leading zero, where a plain literal would end.
const std::vector<PaneMessage> kMessages = {
    {PaneMessage::Place, {"4194310", "960", "540"}},
    {PaneMessage::Keys, {"F9", "Ctrl+S", "Ctrl+Shift+F"}},
    {PaneMessage::Keys, {}},
    {PaneMessage::Show, {}},
    // Empty fields, a field with every byte value, and one large enough to be handed on shared.
    {PaneMessage::Page, {"", QByteArray("\0\r\n\xff<p>", 7), "0"}},
    {PaneMessage::Page, {"/tmp/seite.htm", QByteArray(300'000, 'x'), "1"}},
    {PaneMessage::Element, {"td", "12"}},
    {PaneMessage::Note, {QStringLiteral("Große Seite: F5 aktualisiert die Vorschau").toUtf8()}},
    {PaneMessage::Rendered, {"1"}},
    {PaneMessage::State, {"1", "", "Link: a.htm", "", "Text"}},
    {PaneMessage::Source, {"/html[1]/body[1]/div[2]/p[1]"}},
    {PaneMessage::Audit, {"7", "{\"runOnly\":{\"type\":\"rule\",\"values\":[\"image-alt\"]}}"}},
    {PaneMessage::Audited, {"7", "1", "{\"violations\":[],\"incomplete\":[]}"}},
};

} // namespace

TEST(PaneWire, MessagesArriveWholeInOrderInAnyPieces)
{
    QByteArray stream;
    for (const PaneMessage &message : kMessages)
        stream += PaneWire::encode(message);
    // Pieces of 1 and 3 bytes cut through the four-byte lengths themselves, and the last size
    // delivers all frames in one feed. mid() shortens the final piece at the end of the stream.
    for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(4096), stream.size()}) {
        SCOPED_TRACE(piece);
        PaneReader reader;
        std::vector<PaneMessage> got;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            reader.feed(stream.mid(at, piece));
            for (PaneMessage &message : readAll(reader))
                got.push_back(std::move(message));
        }
        ASSERT_EQ(got.size(), kMessages.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, kMessages[i].kind) << i;
            EXPECT_EQ(got[i].fields, kMessages[i].fields) << i;
        }
        EXPECT_FALSE(reader.broken());
    }
}

TEST(PaneWire, TheLargeFieldIsHandedOnNotCopied)
{
    const QByteArray page(300'000, 'x');
    QList<QByteArray> pieces;
    PaneWire::write({PaneMessage::Page, {"", page, "1"}}, [&](const QByteArray &piece) { pieces << piece; });
    ASSERT_EQ(pieces.size(), 3);
    // Equal addresses prove that the middle piece shares the page's buffer; equal content would
    // also pass for a copy.
    EXPECT_EQ(pieces[1].constData(), page.constData());
}

TEST(PaneWire, AHalfFrameWaits)
{
    const QByteArray bytes = PaneWire::encode({PaneMessage::Element, {"p", "3"}});
    PaneReader reader;
    // Only the last byte, the "3" of the second field, is held back.
    reader.feed(bytes.left(bytes.size() - 1));
    EXPECT_FALSE(reader.next());
    EXPECT_FALSE(reader.broken());
    reader.feed(bytes.right(1));
    const auto message = reader.next();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(0), QStringLiteral("p"));
    EXPECT_EQ(message->number(1), 3);
}

TEST(PaneWire, AFrameThatIsNoneBreaksTheStreamForGood)
{
    // Six bytes: 00 00 00 02 61 62. With "z" behind it the body has one byte that no field claims;
    // a length of 3 before "ab" reaches one byte past the frame.
    const QByteArray field = bigEndian(2) + "ab";
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"an unknown kind", frame(QByteArray("\x63\x00", 2))},
        {"too few fields", frame(QByteArray("\x06\x01", 2) + field)},
        {"too many fields", frame(QByteArray("\x03\x01", 2) + field)},
        {"a field past the frame", frame(QByteArray("\x08\x01", 2) + bigEndian(3) + "ab")},
        {"bytes after the fields", frame(QByteArray("\x08\x01", 2) + field + "z")},
        {"a frame too short for its kind", frame(QByteArray("\x03", 1))},
        {"a frame longer than any page", bigEndian(quint32(PaneWire::kMaxFrame) + 1) + "\x03\x00"},
    };
    // Each case needs a fresh reader, because a broken one stays broken even when a good frame is
    // fed later.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PaneReader reader;
        // What came before is still read; what comes after is not.
        reader.feed(PaneWire::encode({PaneMessage::Top, {}}) + c.bytes + PaneWire::encode({PaneMessage::Show, {}}));
        const auto got = readAll(reader);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].kind, PaneMessage::Top);
        EXPECT_TRUE(reader.broken());
        reader.feed(PaneWire::encode({PaneMessage::Show, {}}));
        EXPECT_FALSE(reader.next());
    }
}

TEST(PaneWire, NumbersThatAreNoneReadAsZero)
{
    const PaneMessage message{PaneMessage::Key, {"drei"}};
    EXPECT_EQ(message.number(0), 0);
    // Field 5 does not exist in this message of one field; number() and text() must answer for it
    // without reading past the list.
    EXPECT_EQ(message.number(5), 0);
    EXPECT_EQ(message.text(5), QString());
}
