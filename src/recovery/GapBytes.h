#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quorta {

// Bytes with a gap at the last edit, so that a run of edits near one place costs what the edits
// are, not the length of the text: how the journal's edits are replayed on a large page.
class GapBytes
{
public:
    explicit GapBytes(QByteArray bytes);
    qint64 size() const { return m_data.size() - (m_gapEnd - m_gapStart); }
    // False, changing nothing, when [at, at + removed) is not inside the bytes.
    bool replace(qint64 at, qint64 removed, QByteArrayView inserted);
    QByteArray take();

private:
    void moveGap(qint64 to);
    void grow(qint64 room);

    QByteArray m_data;
    qint64 m_gapStart;
    qint64 m_gapEnd;
};

} // namespace quorta
