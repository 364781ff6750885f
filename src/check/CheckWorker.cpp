#include "check/CheckWorker.h"

namespace quorta {

WorkLane &CheckWorker::lane()
{
    // Never deleted: the process may end while tidy still works on a large page.
    static WorkLane *lane = new WorkLane(QStringLiteral("page check"), kStackBytes, QThread::LowPriority);
    return *lane;
}

} // namespace quorta
