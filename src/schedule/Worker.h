#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quorta {

// Work off the GUI thread: a job runs on a thread of this worker's own, over what it was handed
// (a copy, never the live text), and its result is handed back on the thread this worker lives
// in, in a turn of the event loop of its own. A result that a newer job or cancel() made outdated
// is dropped, and so is one that comes after the worker has gone; a job still waiting gives way
// to a newer one. Its end waits for the job under way, whose result goes unheard.
class Worker final : public QObject
{
public:
    explicit Worker(QObject *parent = nullptr);
    ~Worker() override;
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    // job() runs on the worker's thread; deliver(result) on this one, unless outdated by then.
    template <class Job, class Deliver>
    void run(Job job, Deliver deliver)
    {
        using Result = decltype(job());
        const quint64 ticket = ++m_latest;
        auto shared = std::make_shared<Job>(std::move(job));
        auto handOver = std::make_shared<Deliver>(std::move(deliver));
        queue([this, ticket, shared, handOver] {
            auto result = std::make_shared<Result>((*shared)());
            QMetaObject::invokeMethod(
                this,
                [this, ticket, result, handOver] {
                    // In a turn of its own, after what the loop has waiting: a page that has just
                    // come is painted and laid out before a result is taken in over it.
                    QTimer::singleShot(0, this, [this, ticket, result, handOver] {
                        if (isCurrent(ticket))
                            (*handOver)(std::move(*result));
                    });
                },
                Qt::QueuedConnection);
        });
    }

    // The result under way and any job still waiting are dropped.
    void cancel();
    // A job was handed in whose result has been neither delivered nor dropped yet.
    bool isBusy() const { return m_done != m_latest; }

private:
    void queue(std::function<void()> job);
    // True once for the newest job's result, which is then delivered.
    bool isCurrent(quint64 ticket);
    void loop();

    // The GUI thread's own.
    quint64 m_latest = 0;
    quint64 m_done = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_waiting;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace quorta
