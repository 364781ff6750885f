#include "check/CheckWorker.h"

#include "check/PageChecker.h"
#include "encoding/Utf8.h"

#include <algorithm>

namespace quorta {

CheckWorker &CheckWorker::instance()
{
    // Never deleted: the process may end while tidy still works on a large page.
    static CheckWorker *worker = new CheckWorker;
    return *worker;
}

CheckWorker::CheckWorker()
{
    setObjectName(QStringLiteral("page check"));
    setStackSize(kStackBytes);
    start(QThread::LowPriority);
}

void CheckWorker::submit(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto same = std::find_if(m_pending.begin(), m_pending.end(),
                                       [&](const Job &waiting) { return waiting.owner == job.owner; });
        if (same != m_pending.end())
            *same = std::move(job);
        else
            m_pending.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CheckWorker::forget(const void *owner)
{
    const std::lock_guard lock(m_mutex);
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [owner](const Job &waiting) { return waiting.owner == owner; }),
                    m_pending.end());
}

void CheckWorker::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_pending.empty(); });
            job = std::move(m_pending.front());
            m_pending.pop_front();
        }
        CheckResult result = pageChecker::check(fromUtf8Exactly(job.utf8), job.encoding);
        // The copy goes here, on the worker, not on the GUI thread.
        job.utf8 = QByteArray();
        job.done(job.revision, std::move(result));
    }
}

} // namespace quorta
