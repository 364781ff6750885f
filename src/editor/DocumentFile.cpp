#include "DocumentFile.h"

#include "Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quorta {
namespace {
constexpr qint64 kPiece = 1 << 20;

bool writeAll(QIODevice &out, QByteArrayView bytes)
{
    return bytes.isEmpty() || out.write(bytes.data(), bytes.size()) == bytes.size();
}
} // namespace

bool readDocument(const QString &path, Buffer &buffer)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray raw(kPiece, Qt::Uninitialized);
    // A first pass sizes the editor's store exactly: growing it later copies the whole text.
    qsizetype utf8Size = 0;
    for (qint64 n; (n = file.read(raw.data(), raw.size())) > 0;)
        utf8Size += cp1252::utf8Length(QByteArrayView(raw.constData(), n));
    if (!file.seek(0))
        return false;
    return buffer.loadContent(
        [&](QByteArray &utf8) {
            const qint64 n = file.read(raw.data(), raw.size());
            if (n < 0)
                return false;
            cp1252::decodeToUtf8(QByteArrayView(raw.constData(), n), utf8);
            return true;
        },
        utf8Size);
}

bool writeEncoded(QIODevice &out, const Buffer &buffer, QByteArrayView prefix, QByteArrayView suffix)
{
    if (!writeAll(out, prefix))
        return false;
    QByteArray bytes;
    const bool ok = buffer.writeContent([&](QByteArrayView utf8) {
        bytes.resize(0); // keeps the allocation for the next piece
        cp1252::encodeFromUtf8(utf8, bytes);
        return writeAll(out, bytes);
    });
    return ok && writeAll(out, suffix);
}

bool writeDocument(const QString &path, const Buffer &buffer, QByteArrayView prefix, QByteArrayView suffix)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Without commit() the temporary file goes and the old one stays untouched.
    if (!writeEncoded(file, buffer, prefix, suffix) || !file.flush())
        return false;
    return file.commit();
}

} // namespace quorta
