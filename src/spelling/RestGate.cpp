#include "spelling/RestGate.h"

namespace quorta {

bool RestGate::setWindowActive(bool active)
{
    if (active == m_active)
        return false;
    m_active = active;
    return true;
}

int RestGate::wait(qint64 lateMs)
{
    if (!m_active)
        return kHeld;
    // A beat that comes late with input since the loop was last seen free found the loop busy
    // with that input (see QuietDetector::beat); else the rest would land in every key that takes
    // long and, where its marks change, paint the line once more. A loop busy without input gets on.
    m_quiet.beat(lateMs, kLateMs);
    if (!m_quiet.isQuiet(kQuietMs))
        return kBeatMs;
    if (!m_large)
        return 0;
    const qint64 now = m_clock();
    if (now < m_nextAt)
        return int(m_nextAt - now);
    m_nextAt = now + kLargePauseMs;
    return 0;
}

} // namespace quorta
