#pragma once

#include "Buffer.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace quorta {

// Reads a Windows-1252 file whole into the buffer, byte for byte. Only regular files are read: a
// FIFO or a device would block or never end. On failure the buffer keeps its content.
bool readDocument(const QString &path, Buffer &buffer);

// Writes prefix, the content in Windows-1252 and suffix to out; false as soon as a write falls
// short, since a device may accept fewer bytes than it was given (a full disk).
bool writeEncoded(QIODevice &out, const Buffer &buffer, QByteArrayView prefix, QByteArrayView suffix);

// Writes the file through a temporary one that replaces it only when every byte went out, so a
// failed save leaves the old file whole. A hard-linked file, and one whose name leaves no room for
// the temporary one's, is written where it is once the room for every byte has been taken.
bool writeDocument(const QString &path, const Buffer &buffer, QByteArrayView prefix, QByteArrayView suffix);

} // namespace quorta
