#pragma once

#include <QByteArrayView>

namespace quorta::journal {

// Reads what putVarint and friends wrote; every read fails (and keeps failing) past the end.
class ByteCursor
{
public:
    explicit ByteCursor(QByteArrayView bytes) : m_bytes(bytes) {}
    bool varint(quint64 &value);
    bool signedVarint(qint64 &value);
    bool bytes(qint64 count, QByteArrayView &out);
    bool byte(char &out);
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace quorta::journal
