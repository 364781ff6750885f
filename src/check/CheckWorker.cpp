#include "check/CheckWorker.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorta {

WorkLane &CheckWorker::lane()
{
    // Never deleted: the process may end while tidy still works on a large page.
    static WorkLane *lane = new WorkLane(QStringLiteral("page check"), kStackBytes, QThread::LowPriority);
    return *lane;
}

void CheckWorker::giveBackMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace quorta
