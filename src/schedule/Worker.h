#pragma once

#include "schedule/WorkLane.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace quorta {

// Work off the GUI thread: a job runs on a thread (a lane of this worker's own, or one it
// shares), over what it was handed (a copy, never the live text), and its result is handed back
// on the GUI thread, in a turn of the event loop of its own. A result that a newer job or
// cancel() made outdated is dropped, and so is one that comes after the worker has gone; a job
// still waiting gives way to a newer one. A worker with a lane of its own waits at its end for
// the job under way; one on a shared lane never waits (a check of a large page may take seconds).
class Worker final : public QObject
{
public:
    explicit Worker(QObject *parent = nullptr);
    explicit Worker(WorkLane &shared, QObject *parent = nullptr);
    ~Worker() override;
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    // job() runs on the lane; deliver(result) on the GUI thread, unless outdated by then.
    template <class Job, class Deliver>
    void run(Job job, Deliver deliver)
    {
        using Result = decltype(job());
        const quint64 ticket = ++m_latest;
        auto shared = std::make_shared<Job>(std::move(job));
        auto handOver = std::make_shared<Deliver>(std::move(deliver));
        QPointer<Worker> self(this);
        m_lane->submit(this, [self, ticket, shared, handOver] {
            auto result = std::make_shared<Result>((*shared)());
            // Through the application, which outlives every worker; a worker that went meanwhile
            // gets nothing. A shared lane may outlast the application itself at the program's
            // end: a result that comes after it goes nowhere.
            QCoreApplication *const app = QCoreApplication::instance();
            if (!app)
                return;
            QMetaObject::invokeMethod(
                app,
                [self, ticket, result, handOver] {
                    if (!self)
                        return;
                    // After what the loop has waiting: a page that has just come is painted and
                    // laid out before a result is taken in over it.
                    QTimer::singleShot(0, self.data(), [self, ticket, result, handOver] {
                        if (self->isCurrent(ticket))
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
    // True once for the newest job's result, which is then delivered.
    bool isCurrent(quint64 ticket);

    quint64 m_latest = 0;
    quint64 m_done = 0;
    std::unique_ptr<WorkLane> m_own;
    WorkLane *m_lane;
};

} // namespace quorta
