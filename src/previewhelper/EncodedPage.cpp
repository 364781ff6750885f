#include "EncodedPage.h"

#include "PageFence.h"
#include "encoding/Cp1252.h"

#include <cstring>

namespace quorta {

EncodedPage::EncodedPage(const QByteArray &utf8, PageEncoding encoding, QObject *parent)
    : QIODevice(parent), m_utf8(utf8), m_encoding(encoding), m_fence(PageFence::tag())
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

qsizetype EncodedPage::fencePoint() const
{
    if (m_fencePoint < 0)
        m_fencePoint = PageFence::insertionPoint(bytes());
    return m_fencePoint;
}

qint64 EncodedPage::size() const
{
    // The engine asks for the length first, for the response's header. A sequential device,
    // which would need no length, never finished loading a page in Qt WebEngine 6.4.
    return bytes().size() + m_fence.size();
}

qint64 EncodedPage::readData(char *data, qint64 maxSize)
{
    // The page's bytes up to the fence's place, the fence, the rest of the page.
    const QByteArray &all = bytes();
    const qint64 at = fencePoint();
    const qint64 fence = m_fence.size();
    qint64 from = pos();
    qint64 done = 0;
    const auto copy = [&](const char *source, qint64 begin, qint64 end) {
        if (from >= end || done >= maxSize)
            return;
        const qint64 n = std::min(end - from, maxSize - done);
        std::memcpy(data + done, source + (from - begin), size_t(n));
        done += n;
        from += n;
    };
    copy(all.constData(), 0, at);
    copy(m_fence.constData(), at, at + fence);
    copy(all.constData() + at, at + fence, all.size() + fence);
    return done;
}

} // namespace quorta
