#include "UpdateSchedule.h"

namespace quorta {

UpdateSchedule::Step UpdateSchedule::changed(qint64 nowMs, qsizetype length)
{
    m_lastChange = nowMs;
    m_stale = true;
    m_live = isLive(length);
    return onRequest() ? Step{} : Step{Step::Wait, kDelayMs};
}

UpdateSchedule::Step UpdateSchedule::due(qint64 nowMs, qsizetype length, bool keyBusy)
{
    m_live = isLive(length);
    if (!m_stale || onRequest())
        return {};
    const qint64 quiet = nowMs - m_lastChange;
    if (quiet < kDelayMs)
        return {Step::Wait, int(kDelayMs - quiet)};
    if (keyBusy)
        return {Step::Wait, kBusyRetryMs};
    return {Step::Render};
}

UpdateSchedule::Step UpdateSchedule::shown(qsizetype length, bool keyBusy)
{
    m_live = isLive(length);
    if (!m_stale || onRequest())
        return {};
    // Showing asks to see the page now, not after a pause.
    return keyBusy ? Step{Step::Wait, kBusyRetryMs} : Step{Step::Render};
}

} // namespace quorta
