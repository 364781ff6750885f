// The journal as the writer leaves it and as the reader rebuilds it: every edit and the caret
// back byte for byte, and a journal cut or damaged anywhere gives what stood before the damage.
#include "RecoveryPage.h"

#include "recovery/JournalFormat.h"
#include "recovery/JournalWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorta;
using quorta::testing::readBytes;

namespace {

QByteArray header(qint64 snapshotBytes, const QString &path = QString())
{
    journal::Header h;
    h.startedMs = 1700000000000;
    h.path = path;
    h.encoding = PageEncoding::Utf8;
    h.snapshotBytes = snapshotBytes;
    h.selStart = 1;
    return journal::headerPayload(h);
}

// The frame ends of a journal, read from its length fields.
std::vector<qsizetype> frameEnds(const QByteArray &bytes)
{
    std::vector<qsizetype> ends;
    for (qsizetype at = journal::kMagic.size(); at + 5 <= bytes.size();) {
        const quint32 length = quint8(bytes[at + 1]) | quint8(bytes[at + 2]) << 8 | quint8(bytes[at + 3]) << 16
                               | quint32(quint8(bytes[at + 4])) << 24;
        at += 9 + length;
        ends.push_back(at);
    }
    return ends;
}

class JournalTest : public ::testing::Test
{
protected:
    // Writes a journal that begins with snapshot and then, one sync each, the steps.
    QByteArray journalOf(const QByteArray &snapshot, const std::function<void(JournalWriter &)> &steps)
    {
        QString path;
        {
            JournalWriter writer(dir.path(), nullptr);
            writer.start(header(snapshot.size(), QStringLiteral("/x/seite.htm")), {snapshot});
            writer.waitUntilWritten();
            steps(writer);
            writer.waitUntilWritten();
            path = writer.path();
        }
        return readBytes(path);
    }

    QTemporaryDir dir;
};

TEST_F(JournalTest, EditsComeBackByteForByteWithTheCaret)
{
    // Umlauts, a character outside the BMP, CR LF, a NUL: the places count UTF-8 bytes.
    const QByteArray snapshot = QString::fromUtf8("Grüße\r\nWelt").toUtf8();
    const QByteArray bytes = journalOf(snapshot, [](JournalWriter &w) {
        w.edit(9, 0, "\xF0\x9F\x98\x80"); // 😀 after the line end
        w.edit(13, 0, QByteArray("!\0", 2));
        w.edit(2, 2, "ue"); // ü (two bytes) becomes "ue"
        w.caret(4, 2);
        w.waitUntilWritten();
        w.edit(0, 1, QByteArray()); // a deletion in the next frame
    });
    const std::optional<RecoveredPage> page = readJournal(bytes);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->text, QByteArray("rueße\r\n\xF0\x9F\x98\x80!\0Welt", 18));
    EXPECT_EQ(page->header.path, "/x/seite.htm");
    EXPECT_EQ(page->header.encoding, PageEncoding::Utf8);
    EXPECT_EQ(page->selStart, 4);
    EXPECT_EQ(page->selLength, 2);
    EXPECT_FALSE(page->damaged);
}

TEST_F(JournalTest, TypedRunsAndBackspacesJoinIntoFewRecords)
{
    // A run typed at the caret, backspaces over it and one before it, two deletes.
    const QByteArray run = journalOf("0123456789", [](JournalWriter &w) {
        qint64 at = 5;
        for (const char c : QByteArray("Hallo"))
            w.edit(at++, 0, QByteArray(1, c));
        w.edit(--at, 1, {});
        w.edit(--at, 1, {});
        w.edit(--at, 1, {});
        w.edit(--at, 1, {});
        w.edit(--at, 1, {});
        w.edit(--at, 1, {});
        w.edit(at, 1, {});
        w.edit(at, 1, {});
    });
    const std::optional<RecoveredPage> page = readJournal(run);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->text, "0123789");
    EXPECT_FALSE(page->damaged);
    // One record of four one-byte fields in one frame after the snapshot.
    EXPECT_EQ(run.size() - frameEnds(run)[1], 9 + 4);
}

TEST_F(JournalTest, ACutAtAnyByteGivesWhatStoodBeforeIt)
{
    const QByteArray bytes = journalOf("Hallo", [](JournalWriter &w) {
        w.edit(5, 0, " Welt");
        w.waitUntilWritten();
        w.edit(0, 1, "h");
        w.caret(3, 0);
    });
    const std::vector<qsizetype> ends = frameEnds(bytes);
    ASSERT_EQ(ends.size(), 4u); // header, snapshot, two log frames
    ASSERT_EQ(ends.back(), bytes.size());
    // What each frame end leaves, and the caret then.
    const QByteArray texts[] = {"", "Hallo", "Hallo Welt", "hallo Welt"};
    const int carets[] = {1, 1, 1, 3};
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::optional<RecoveredPage> page = readJournal(bytes.left(cut));
        if (cut < ends[0]) {
            EXPECT_FALSE(page);
            continue;
        }
        ASSERT_TRUE(page);
        size_t whole = 0;
        while (whole + 1 < ends.size() && ends[whole + 1] <= cut)
            ++whole;
        EXPECT_EQ(page->text, texts[whole]);
        EXPECT_EQ(page->selStart, carets[whole]);
        // Only the end of a frame past the snapshot is a clean end.
        EXPECT_EQ(page->damaged, whole == 0 || cut != ends[whole]);
    }
}

TEST_F(JournalTest, DamageInTheMiddleStopsThereAndLaterFramesAreLeftOut)
{
    QByteArray bytes = journalOf("Hallo", [](JournalWriter &w) {
        w.edit(5, 0, " Welt");
        w.waitUntilWritten();
        w.edit(5, 5, "");
    });
    const std::vector<qsizetype> ends = frameEnds(bytes);
    ASSERT_EQ(ends.size(), 4u);
    bytes[ends[1] + 7] = char(bytes[ends[1] + 7] ^ 0x20); // inside the first log frame
    const std::optional<RecoveredPage> page = readJournal(bytes);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->text, "Hallo");
    EXPECT_TRUE(page->damaged);
}

TEST_F(JournalTest, AnEditOutsideTheTextIsDamageNotACrash)
{
    QByteArray payload;
    journal::putEdit(payload, 99, 0, "x");
    QByteArray bytes = journal::kMagic.toByteArray();
    bytes += journal::frame(journal::HeaderFrame, header(2));
    bytes += journal::frame(journal::SnapshotFrame, "ab");
    bytes += journal::frame(journal::LogFrame, payload);
    const std::optional<RecoveredPage> page = readJournal(bytes);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->text, "ab");
    EXPECT_TRUE(page->damaged);
    EXPECT_FALSE(readJournal("QRJOURN1 and then nothing of a frame"));
    EXPECT_FALSE(readJournal("<html>"));
}

} // namespace

namespace {

// Journals written before keep reading: the CRC is the standard CRC-32 (its check value), and one
// taken in pieces equals the one over the whole.
TEST(JournalCrc, IsTheStandardCrc32InPiecesOrWhole)
{
    EXPECT_EQ(journal::crc32(QByteArrayView("123456789")), 0xCBF43926u);
    EXPECT_EQ(journal::crc32(QByteArrayView()), 0u);
    const QByteArray page = QByteArray("<p>Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac</p>\r\n").repeated(1000);
    EXPECT_EQ(journal::crc32(page.sliced(700), journal::crc32(page.first(700))), journal::crc32(page));
}

} // namespace
