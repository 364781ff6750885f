#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace quorta {

// UTF-8 to text exactly as it is. QString::fromUtf8 drops a U+FEFF at the start, which would cut
// it from any range of the page that begins with one.
inline QString fromUtf8Exactly(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

} // namespace quorta
