#pragma once

#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quorta {

// A thread that runs jobs one after another, for one or for several owners (Worker). A job
// handed in while an older one of the same owner waits replaces it; the running one finishes.
class WorkLane final : public QThread
{
public:
    // stackBytes 0: the system's default.
    explicit WorkLane(const QString &name, uint stackBytes = 0, Priority priority = InheritPriority);
    // Waits for the job under way; the waiting ones go.
    ~WorkLane() override;
    WorkLane(const WorkLane &) = delete;
    WorkLane &operator=(const WorkLane &) = delete;

    void submit(const void *owner, std::function<void()> job);
    // The owner's waiting job goes; a running one ends unheard (its owner drops its result).
    void forget(const void *owner);

protected:
    void run() override;

private:
    struct Job
    {
        const void *owner;
        std::function<void()> run;
    };

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_pending;
    bool m_stop = false;
};

} // namespace quorta
