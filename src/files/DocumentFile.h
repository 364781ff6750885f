#pragma once

#include "text/Buffer.h"
#include "encoding/PageEncoding.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace quorta {

// What reading found out about a page.
struct OpenedPage
{
    PageEncoding encoding = PageEncoding::Windows1252;
    // The page claims UTF-8 (byte-order mark or declaration) but its bytes are not UTF-8.
    bool utf8ClaimRefused = false;
};

class PageGuard;

// Reads a file whole into the buffer: UTF-8 when its mark, its declaration or its bytes say so
// for certain, else Windows-1252 byte for byte. Only regular files are read: a FIFO or a device
// would block or never end. With a guard the page goes through it: its size is checked before
// the first byte is read, and the pass that decides the encoding counts its breaks too. On
// failure the buffer keeps its content.
bool readDocument(const QString &path, Buffer &buffer, OpenedPage *page = nullptr, PageGuard *guard = nullptr);

// Writes prefix, the content in the page's encoding and suffix to out (a UTF-8 mark before the
// prefix); false as soon as a write falls short, since a device may accept fewer bytes than it
// was given (a full disk).
bool writeEncoded(QIODevice &out, const Buffer &buffer, QByteArrayView prefix, QByteArrayView suffix,
                  PageEncoding encoding = PageEncoding::Windows1252);

// Writes the file through a temporary one that replaces it only when every byte went out, so a
// failed save leaves the old file whole. A hard-linked file, and one whose name leaves no room for
// the temporary one's, is written where it is once the room for every byte has been taken.
bool writeDocument(const QString &path, const Buffer &buffer, QByteArrayView prefix, QByteArrayView suffix,
                   PageEncoding encoding = PageEncoding::Windows1252);

} // namespace quorta
