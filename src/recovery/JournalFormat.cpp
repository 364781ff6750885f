/*
 * Builds the journal's byte layouts and reads its header back. Numbers go out as varints, strings
 * and inserted text with their length in front, and frame() closes a payload with a checksum.
 * putEdit() and putCaret() append to a buffer that can gather many records for one frame.
 * readHeader() takes the fields in the very order headerPayload() puts them, so the two must
 * change together.
 */
#include "JournalFormat.h"

#include <limits>

#include <zlib.h>

namespace quorta::journal {
namespace {

constexpr quint64 kVersion = 1;

void putString(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    putVarint(out, quint64(utf8.size()));
    out += utf8;
}

void putLittle32(QByteArray &out, quint32 value)
{
    // Lowest byte first, whatever the machine's own order: 0x0102 goes out as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

} // namespace

quint32 crc32(QByteArrayView bytes, quint32 crc)
{
    // zlib's takes uInt lengths; a page of several gigabytes goes in slices.
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    do {
        const uInt piece = uInt(qMin<qsizetype>(left, std::numeric_limits<uInt>::max() / 2));
        // The running value goes back in, so the slices give the same sum as one pass would.
        crc = quint32(::crc32(uLong(crc), reinterpret_cast<const Bytef *>(data), piece));
        data += piece;
        left -= piece;
    } while (left > 0);
    return crc;
}

void putVarint(QByteArray &out, quint64 value)
{
    // Seven bits a byte, lowest first, the top bit meaning that more follow: 300 becomes AC 02.
    while (value >= 0x80) {
        out += char((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += char(value);
}

void putSigned(QByteArray &out, qint64 value)
{
    // Folds the sign into the lowest bit so that small negative numbers stay short: -2 becomes 3,
    // 2 becomes 4.
    putVarint(out, (quint64(value) << 1) ^ quint64(value >> 63));
}

QByteArray frame(FrameKind kind, QByteArrayView payload)
{
    QByteArray out;
    out.reserve(payload.size() + kFrameOverhead);
    out += char(kind);
    putLittle32(out, quint32(payload.size()));
    out += payload;
    // The sum is taken before its own bytes are appended, so it covers kind, length and payload.
    putLittle32(out, crc32(out));
    return out;
}

QByteArray headerPayload(const Header &header)
{
    QByteArray out;
    putVarint(out, kVersion);
    putSigned(out, header.startedMs);
    putString(out, header.path);
    // This byte tells the reader whether the five identity fields follow.
    out += char(header.identity ? 1 : 0);
    if (header.identity) {
        putSigned(out, header.identity->size);
        putSigned(out, header.identity->mtimeSeconds);
        putSigned(out, header.identity->mtimeNanoseconds);
        putVarint(out, header.identity->inode);
        putVarint(out, header.identity->device);
    }
    putVarint(out, quint64(header.encoding));
    putVarint(out, quint64(header.snapshotBytes));
    putVarint(out, quint64(header.selStart));
    putVarint(out, quint64(header.selLength));
    return out;
}

void putEdit(QByteArray &out, qint64 at, qint64 removed, QByteArrayView inserted)
{
    out += char(EditRecord);
    putVarint(out, quint64(at));
    putVarint(out, quint64(removed));
    putVarint(out, quint64(inserted.size()));
    out += inserted;
}

void putCaret(QByteArray &out, int selStart, int selLength)
{
    out += char(CaretRecord);
    // A negative value cast to quint64 would be huge, and walkLog() would refuse the whole frame,
    // edits included.
    putVarint(out, quint64(std::max(selStart, 0)));
    putVarint(out, quint64(std::max(selLength, 0)));
}

std::optional<Header> readHeader(QByteArrayView payload)
{
    ByteCursor in(payload);
    Header h;
    quint64 version = 0, pathBytes = 0, encoding = 0, snapshot = 0, selStart = 0, selLength = 0;
    QByteArrayView path;
    char hasIdentity = 0;
    if (!in.varint(version) || version != kVersion || !in.signedVarint(h.startedMs) || !in.varint(pathBytes)
        || pathBytes > quint64(payload.size()) || !in.bytes(qint64(pathBytes), path) || !in.byte(hasIdentity))
        return std::nullopt;
    h.path = QString::fromUtf8(path);
    if (hasIdentity == 1) {
        FileIdentity id;
        if (!in.signedVarint(id.size) || !in.signedVarint(id.mtimeSeconds) || !in.signedVarint(id.mtimeNanoseconds)
            || !in.varint(id.inode) || !in.varint(id.device))
            return std::nullopt;
        h.identity = id;
    } else if (hasIdentity != 0) {
        return std::nullopt;
    }
    constexpr quint64 kIntMax = quint64(std::numeric_limits<int>::max());
    // The ranges are checked while the values are still unsigned, so the casts below cannot change
    // them. Bytes left over after the last field also make the header invalid.
    if (!in.varint(encoding) || encoding > quint64(PageEncoding::Utf8WithBom) || !in.varint(snapshot)
        || snapshot > quint64(std::numeric_limits<qint64>::max()) || !in.varint(selStart) || selStart > kIntMax
        || !in.varint(selLength) || selLength > kIntMax || !in.atEnd())
        return std::nullopt;
    h.encoding = PageEncoding(encoding);
    h.snapshotBytes = qint64(snapshot);
    h.selStart = int(selStart);
    h.selLength = int(selLength);
    return h;
}

} // namespace quorta::journal
