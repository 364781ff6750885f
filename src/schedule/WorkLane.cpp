/*
 * Runs queued jobs one at a time on its own thread: submit() and forget() change the queue under
 * m_mutex, and run() sleeps on m_wake until there is a job or the stop flag.
 */
#include "schedule/WorkLane.h"

#include <algorithm>

namespace quorta {

WorkLane::WorkLane(const QString &name, uint stackBytes, Priority priority)
{
    setObjectName(name);
    if (stackBytes)
        setStackSize(stackBytes);
    start(priority);
}

WorkLane::~WorkLane()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_pending.clear();
    }
    m_wake.notify_all();
    // run() uses the mutex, the queue and the flag, so the thread must have ended before these
    // members are destroyed.
    wait();
}

void WorkLane::submit(const void *owner, std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto same = std::find_if(m_pending.begin(), m_pending.end(),
                                       [&](const Job &waiting) { return waiting.owner == owner; });
        // The newer job takes over the older one's place: with A and B waiting, a new A still runs
        // before B.
        if (same != m_pending.end())
            same->run = std::move(job);
        else
            m_pending.push_back({owner, std::move(job)});
    }
    m_wake.notify_one();
}

void WorkLane::forget(const void *owner)
{
    const std::lock_guard lock(m_mutex);
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [owner](const Job &waiting) { return waiting.owner == owner; }),
                    m_pending.end());
}

void WorkLane::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
            if (m_stop)
                return;
            job = std::move(m_pending.front().run);
            m_pending.pop_front();
        }
        // Called with the mutex released, so submit() and forget() need not wait out a long job.
        job();
        // What the job held (a copy of the page) goes here, not on the GUI thread.
        job = nullptr;
    }
}

} // namespace quorta
