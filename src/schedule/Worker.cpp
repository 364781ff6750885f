#include "schedule/Worker.h"

namespace quorta {

Worker::Worker(QObject *parent)
    : QObject(parent), m_own(std::make_unique<WorkLane>(QStringLiteral("worker"))), m_lane(m_own.get())
{
}

Worker::Worker(WorkLane &shared, QObject *parent) : QObject(parent), m_lane(&shared) {}

Worker::~Worker()
{
    m_lane->forget(this);
    // A lane of its own ends here, after the job under way.
    m_own.reset();
}

void Worker::cancel()
{
    m_done = ++m_latest;
    m_lane->forget(this);
}

bool Worker::isCurrent(quint64 ticket)
{
    if (ticket != m_latest)
        return false;
    m_done = ticket;
    return true;
}

} // namespace quorta
