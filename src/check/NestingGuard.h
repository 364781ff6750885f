#pragma once

#include <QStringView>

namespace quorta::nestingGuard {

// Deeper than this, tidy's time grows past what a check may take (and it recurses).
constexpr int kMaxDepth = 2000;

// How deeply the page's tags nest at most, counting the elements whose end tag the page must
// write (void elements, those with an optional end tag and "<.../>" do not count). Stops
// counting once past limit.
int depth(QStringView text, int limit = kMaxDepth);

// False when the page nests too deeply to be given to tidy.
inline bool allows(QStringView text)
{
    return depth(text) <= kMaxDepth;
}

} // namespace quorta::nestingGuard
