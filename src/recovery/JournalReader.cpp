#include "JournalReader.h"

#include "GapBytes.h"

#include <climits>

namespace quorta {
namespace {

using namespace journal;

quint32 little32(QByteArrayView b)
{
    return quint32(quint8(b[0])) | quint32(quint8(b[1])) << 8 | quint32(quint8(b[2])) << 16
           | quint32(quint8(b[3])) << 24;
}

// The next intact frame at at, or nothing.
bool nextFrame(QByteArrayView bytes, qsizetype &at, char &kind, QByteArrayView &payload)
{
    if (bytes.size() - at < kFrameOverhead)
        return false;
    const qint64 length = little32(bytes.sliced(at + 1, 4));
    if (length > kMaxFrame || length > bytes.size() - at - kFrameOverhead)
        return false;
    const QByteArrayView whole = bytes.sliced(at, 5 + length);
    if (crc32(whole) != little32(bytes.sliced(at + 5 + length, 4)))
        return false;
    kind = whole[0];
    payload = whole.sliced(5);
    at += kFrameOverhead + length;
    return true;
}

// Walks a log frame's records, applying them to text when one is given; false at the first one
// that does not fit a text of size bytes. Checked first, so a frame is applied whole or not at all.
bool walkLog(QByteArrayView payload, qint64 size, GapBytes *text, int &selStart, int &selLength)
{
    ByteCursor in(payload);
    while (!in.atEnd()) {
        char record = 0;
        in.byte(record);
        if (record == EditRecord) {
            quint64 at = 0, removed = 0, length = 0;
            QByteArrayView inserted;
            if (!in.varint(at) || !in.varint(removed) || !in.varint(length) || length > quint64(payload.size())
                || !in.bytes(qint64(length), inserted) || at > quint64(size) || removed > quint64(size) - at)
                return false;
            if (text)
                text->replace(qint64(at), qint64(removed), inserted);
            size += qint64(length) - qint64(removed);
        } else if (record == CaretRecord) {
            quint64 start = 0, length = 0;
            if (!in.varint(start) || !in.varint(length) || start > quint64(INT_MAX) || length > quint64(INT_MAX))
                return false;
            selStart = int(start);
            selLength = int(length);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<RecoveredPage> readJournal(QByteArrayView bytes)
{
    if (!bytes.startsWith(kMagic))
        return std::nullopt;
    qsizetype at = kMagic.size();
    char kind = 0;
    QByteArrayView payload;
    if (!nextFrame(bytes, at, kind, payload) || kind != HeaderFrame)
        return std::nullopt;
    const std::optional<Header> header = readHeader(payload);
    if (!header)
        return std::nullopt;
    RecoveredPage page;
    page.header = *header;
    page.selStart = header->selStart;
    page.selLength = header->selLength;

    // The snapshot, which a partly written journal may hold only the start of.
    QByteArray snapshot;
    snapshot.reserve(qsizetype(std::min<qint64>(header->snapshotBytes, bytes.size())));
    while (snapshot.size() < header->snapshotBytes) {
        if (!nextFrame(bytes, at, kind, payload) || kind != SnapshotFrame
            || payload.size() > header->snapshotBytes - snapshot.size()) {
            page.text = std::move(snapshot);
            page.damaged = true;
            return page;
        }
        snapshot += payload;
    }

    GapBytes text(std::move(snapshot));
    while (at < bytes.size()) {
        if (!nextFrame(bytes, at, kind, payload) || kind != LogFrame) {
            page.damaged = true;
            break;
        }
        // A frame is written whole or not at all: one that does not fit is all left out.
        int selStart = 0, selLength = 0;
        if (!walkLog(payload, text.size(), nullptr, selStart, selLength)) {
            page.damaged = true;
            break;
        }
        walkLog(payload, text.size(), &text, page.selStart, page.selLength);
    }
    page.text = text.take();
    return page;
}

} // namespace quorta
