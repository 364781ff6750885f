/*
 * Decodes journal payloads front to back: each read checks what is left, takes its value and moves
 * the one shared position on, so fields come out in the order they were written.
 */
#include "ByteCursor.h"

namespace quorta::journal {

bool ByteCursor::varint(quint64 &value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (m_at >= m_bytes.size())
            return false;
        const quint8 b = quint8(m_bytes[m_at++]);
        value |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    m_at = m_bytes.size();
    return false;
}

bool ByteCursor::signedVarint(qint64 &value)
{
    quint64 raw = 0;
    if (!varint(raw))
        return false;
    // Undoes putSigned()'s folding: raw 3 gives 1 ^ -1 = -2, raw 4 gives 2.
    value = qint64(raw >> 1) ^ -qint64(raw & 1);
    return true;
}

bool ByteCursor::bytes(qint64 count, QByteArrayView &out)
{
    if (count < 0 || count > m_bytes.size() - m_at)
        return false;
    out = m_bytes.sliced(m_at, count);
    m_at += count;
    return true;
}

bool ByteCursor::byte(char &out)
{
    if (m_at >= m_bytes.size())
        return false;
    out = m_bytes[m_at++];
    return true;
}

} // namespace quorta::journal
