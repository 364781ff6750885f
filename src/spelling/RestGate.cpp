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
    return m_quiet.isQuiet(kQuietMs) ? 0 : kBeatMs;
}

} // namespace quorta
