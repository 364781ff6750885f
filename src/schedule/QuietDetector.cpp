/*
 * Keeps one time stamp, m_lastInput, from which the quiet is measured; input and restart() set it
 * to now, and so does a late beat that follows input.
 */
#include "schedule/QuietDetector.h"

#include <QMetaObject>
#include <QThread>

namespace quorta {

QuietDetector::QuietDetector(MsClock clock, QObject *parent) : QObject(parent), m_clock(std::move(clock))
{
    m_lastInput = m_clock();
}

void QuietDetector::noteInput()
{
    m_inputSinceFree = true;
    m_lastInput = m_clock();
}

void QuietDetector::noteKey()
{
    noteInput();
    if (m_inKey)
        return;
    m_inKey = true;
    // Runs once the key's handling has returned to the event loop.
    QMetaObject::invokeMethod(this, [this] { m_inKey = false; }, Qt::QueuedConnection);
}

void QuietDetector::restart()
{
    m_lastInput = m_clock();
}

bool QuietDetector::keyBusy() const
{
    return m_inKey || QThread::currentThread()->loopLevel() > 1;
}

void QuietDetector::beat(qint64 lateMs, qint64 lateLimitMs)
{
    if (lateMs > lateLimitMs) {
        // With a limit of 50, a beat 80 late after input restarts the quiet; one exactly 50 late
        // clears the flag instead.
        if (m_inputSinceFree)
            m_lastInput = m_clock();
    } else {
        m_inputSinceFree = false;
    }
}

} // namespace quorta
