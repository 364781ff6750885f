#pragma once

#include "encoding/PageEncoding.h"

#include <QByteArray>
#include <QIODevice>

namespace quorta {

// The page's text as the renderer reads it: the bytes its file has in its encoding. A
// Windows-1252 page is converted when the engine first asks for its size or bytes, which it does
// on its own thread, so that handing a large page over costs the GUI thread no pass over it.
// The page's content security policy (PageFence) is served in front of its markup, without a copy
// of the page.
class EncodedPage final : public QIODevice
{
public:
    // utf8 is shared, not copied. Opened for reading.
    EncodedPage(const QByteArray &utf8, PageEncoding encoding, QObject *parent = nullptr);

    // The content type with the charset that matches the bytes.
    static QByteArray mime(PageEncoding encoding);

    qint64 size() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray &bytes() const;
    // Where the policy's element goes in bytes().
    qsizetype fencePoint() const;

    QByteArray m_utf8;
    PageEncoding m_encoding;
    mutable QByteArray m_encoded;
    mutable bool m_converted = false;
    QByteArray m_fence;
    mutable qsizetype m_fencePoint = -1;
};

} // namespace quorta
