/*
 * Holds the text in one buffer as the bytes before m_gapStart and those from m_gapEnd on, with
 * free room between. replace() brings the gap to the edit, and take() pushes it to the end and
 * cuts it off.
 */
#include "GapBytes.h"

#include <algorithm>
#include <cstring>

namespace quorta {

GapBytes::GapBytes(QByteArray bytes) : m_data(std::move(bytes)), m_gapStart(m_data.size()), m_gapEnd(m_data.size())
{
}

void GapBytes::moveGap(qint64 to)
{
    char *d = m_data.data();
    const qint64 gap = m_gapEnd - m_gapStart;
    if (to < m_gapStart)
        std::memmove(d + to + gap, d + to, size_t(m_gapStart - to));
    else if (to > m_gapStart)
        std::memmove(d + m_gapStart, d + m_gapEnd, size_t(to - m_gapStart));
    m_gapStart = to;
    m_gapEnd = to + gap;
}

void GapBytes::grow(qint64 room)
{
    // Doubling keeps a long paste or a typed run linear.
    const qint64 tail = m_data.size() - m_gapEnd;
    // With 10000 bytes in the buffer and 3 needed, the gap grows by 10000; a tiny buffer still
    // gets 4096.
    const qint64 extra = std::max({room, m_data.size(), qint64(4096)});
    m_data.resize(m_data.size() + extra);
    char *d = m_data.data();
    std::memmove(d + m_gapEnd + extra, d + m_gapEnd, size_t(tail));
    m_gapEnd += extra;
}

bool GapBytes::replace(qint64 at, qint64 removed, QByteArrayView inserted)
{
    if (at < 0 || removed < 0 || at > size() || removed > size() - at)
        return false;
    moveGap(at);
    // The removed bytes now lie right behind the gap, so widening it drops them without a copy.
    m_gapEnd += removed;
    if (m_gapEnd - m_gapStart < inserted.size())
        grow(inserted.size());
    if (!inserted.isEmpty())
        std::memcpy(m_data.data() + m_gapStart, inserted.data(), size_t(inserted.size()));
    m_gapStart += inserted.size();
    return true;
}

QByteArray GapBytes::take()
{
    moveGap(size());
    m_data.truncate(m_gapStart);
    m_gapEnd = m_gapStart;
    return std::move(m_data);
}

} // namespace quorta
