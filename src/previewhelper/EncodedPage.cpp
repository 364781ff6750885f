#include "EncodedPage.h"

#include "encoding/Cp1252.h"

#include <cstring>

namespace quorta {

EncodedPage::EncodedPage(const QByteArray &utf8, PageEncoding encoding, QObject *parent)
    : QIODevice(parent), m_utf8(utf8), m_encoding(encoding)
{
    // Unbuffered: readData then reads at pos(), as QBuffer does.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

QByteArray EncodedPage::mime(PageEncoding encoding)
{
    return isUtf8(encoding) ? QByteArrayLiteral("text/html;charset=utf-8")
                            : QByteArrayLiteral("text/html;charset=windows-1252");
}

const QByteArray &EncodedPage::bytes() const
{
    if (isUtf8(m_encoding))
        return m_utf8;
    if (!m_converted) {
        // What saving writes: a character the code page lacks becomes a numeric reference.
        cp1252::encodeFromUtf8(m_utf8, m_encoded);
        m_converted = true;
    }
    return m_encoded;
}

qint64 EncodedPage::size() const
{
    // The engine asks for the length first, for the response's header. A sequential device,
    // which would need no length, never finished loading a page in Qt WebEngine 6.4.
    return bytes().size();
}

qint64 EncodedPage::readData(char *data, qint64 maxSize)
{
    const QByteArray &all = bytes();
    const qint64 n = std::clamp<qint64>(all.size() - pos(), 0, maxSize);
    std::memcpy(data, all.constData() + pos(), size_t(n));
    return n;
}

} // namespace quorta
