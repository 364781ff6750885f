#pragma once

#include "schedule/WorkLane.h"

namespace quorta {

// The process's one lane for page checks, with a stack large enough for tidy's recursion, so
// that one check runs at a time. It lives as long as the process: a check that goes never waits
// for a run over a large page to end (its Worker drops the result).
class CheckWorker final
{
public:
    static constexpr uint kStackBytes = 256u << 20;

    static WorkLane &lane();
    // Hands the memory a run freed back to the system: the allocator would keep tidy's tree of a
    // large page (hundreds of MB) in the lane's arena for a run that may never come.
    static void giveBackMemory();
};

} // namespace quorta
