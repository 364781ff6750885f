#include "schedule/Worker.h"

namespace quorta {

Worker::Worker(QObject *parent) : QObject(parent), m_thread([this] { loop(); }) {}

Worker::~Worker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_waiting = nullptr;
    }
    m_wake.notify_all();
    // Results it posts meanwhile go with this object's posted events.
    m_thread.join();
}

void Worker::queue(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = std::move(job);
    }
    m_wake.notify_all();
}

void Worker::cancel()
{
    m_done = ++m_latest;
    const std::lock_guard lock(m_mutex);
    m_waiting = nullptr;
}

bool Worker::isCurrent(quint64 ticket)
{
    if (ticket != m_latest)
        return false;
    m_done = ticket;
    return true;
}

void Worker::loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_waiting; });
            if (m_stop)
                return;
            job = std::exchange(m_waiting, nullptr);
        }
        job();
    }
}

} // namespace quorta
