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
    // The one running asks again when it has finished.
    if (!m_stale || onRequest() || m_rendering)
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
    if (!m_stale || (onRequest() && !m_dropped) || m_rendering)
        return {};
    // Showing asks to see the page now, not after a pause.
    return keyBusy ? Step{Step::Wait, kBusyRetryMs} : Step{Step::Render};
}

UpdateSchedule::Step UpdateSchedule::requested()
{
    if (m_rendering) {
        m_requested = true;
        return {};
    }
    return {Step::Render};
}

UpdateSchedule::Step UpdateSchedule::finished(qint64 nowMs, qsizetype length, bool keyBusy, bool ok)
{
    if (!m_rendering)
        return {};
    m_rendering = false;
    if (!ok)
        m_stale = true;
    if (m_requested) {
        m_requested = false;
        return {Step::Render};
    }
    // A failed rendering waits for the next change or request rather than trying again at once.
    if (!ok)
        return {};
    return due(nowMs, length, keyBusy);
}

} // namespace quorta
