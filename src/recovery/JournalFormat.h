#pragma once

#include "ByteCursor.h"

#include "files/FileIdentity.h"
#include "encoding/PageEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace quorta::journal {

// The journal file: the magic, then frames of kind, payload length (4 bytes, little endian),
// payload and a CRC-32 over kind, length and payload. A header frame comes first, then the
// snapshot's pieces, then log frames, each holding the edits and caret moves of one write.
inline constexpr QByteArrayView kMagic("QRJOURN1");
enum FrameKind : char { HeaderFrame = 'H', SnapshotFrame = 'S', LogFrame = 'L' };
enum RecordKind : char { EditRecord = 'E', CaretRecord = 'C' };
// Larger frames are taken for damage; the writer's snapshot pieces stay well below.
inline constexpr qint64 kMaxFrame = qint64(64) << 20;
inline constexpr qint64 kFrameOverhead = 9;

// What the journal knows of the page besides its text.
struct Header
{
    qint64 startedMs = 0; // wall clock when the journal began
    QString path;         // empty for a new page
    std::optional<FileIdentity> identity;
    PageEncoding encoding = PageEncoding::Windows1252;
    qint64 snapshotBytes = 0;
    int selStart = 0;
    int selLength = 0;
};

quint32 crc32(QByteArrayView bytes, quint32 crc = 0);

void putVarint(QByteArray &out, quint64 value);
void putSigned(QByteArray &out, qint64 value);
QByteArray frame(FrameKind kind, QByteArrayView payload);
QByteArray headerPayload(const Header &header);
void putEdit(QByteArray &out, qint64 at, qint64 removed, QByteArrayView inserted);
void putCaret(QByteArray &out, int selStart, int selLength);

std::optional<Header> readHeader(QByteArrayView payload);

} // namespace quorta::journal
