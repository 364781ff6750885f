#include "check/CheckWorker.h"

#include "check/PageChecker.h"

namespace quorta {

CheckWorker::CheckWorker(Done done) : m_done(std::move(done))
{
    setObjectName(QStringLiteral("page check"));
    setStackSize(kStackBytes);
    start(QThread::LowPriority);
}

CheckWorker::~CheckWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_pending.reset();
    }
    m_wake.notify_one();
    wait();
}

void CheckWorker::submit(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_pending = std::move(job);
    }
    m_wake.notify_one();
}

void CheckWorker::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop)
                return;
            job = std::move(*m_pending);
            m_pending.reset();
        }
        CheckResult result = pageChecker::check(job.text, job.encoding);
        // The copy goes here, on the worker, not on the GUI thread.
        job.text = QString();
        m_done(job.generation, std::move(result));
    }
}

} // namespace quorta
