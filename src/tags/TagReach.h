#pragma once

#include "tags/TagScanner.h"

namespace quorta {

class Buffer;

// How far the tag helps read: a few small stretches first, never more than kBound either way.
struct TagReach
{
    static constexpr int kBound = 1 << 20;
    static constexpr int kSteps[] = {4 << 10, 64 << 10, kBound};

    static bool reachesStart(int pos, int reach) { return pos <= reach; }
    // The scan of the stretch of length reach before pos.
    static TagScanner scanBefore(const Buffer &buffer, int pos, int reach);
};

} // namespace quorta
