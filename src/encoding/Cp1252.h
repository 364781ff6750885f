#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Document files hold one byte per character in Windows-1252. All 256 byte values round-trip:
// the five bytes that code page leaves undefined stand for U+0081, U+008D, U+008F, U+0090, U+009D.
namespace quorta::cp1252 {

// The length of the bytes' UTF-8 form, so that a buffer can be sized once.
qsizetype utf8Length(QByteArrayView bytes);

// Appends the UTF-8 form of the bytes to out.
void decodeToUtf8(QByteArrayView bytes, QByteArray &out);

// Appends the file bytes of whole UTF-8 characters to out. A character the code page cannot hold
// becomes a numeric character reference such as "&#8594;", so nothing typed is lost.
void encodeFromUtf8(QByteArrayView utf8, QByteArray &out);

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

} // namespace quorta::cp1252
