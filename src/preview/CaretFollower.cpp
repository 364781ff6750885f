/*
 * Compares a caret position with the one last followed and answers with a mark only when a far
 * jump lands in a different element.
 */
#include "CaretFollower.h"

#include <algorithm>
#include <cstdlib>

namespace quorta {

std::optional<int> CaretFollower::moved(int pos)
{
    if (m_edited) {
        m_edited = false;
        m_followed = pos;
        return std::nullopt;
    }
    // m_followed stays put on short moves, so small steps add up until their sum counts as far.
    if (std::abs(pos - m_followed) <= kFarChars)
        return std::nullopt;
    const int before = markAt(m_followed);
    m_followed = pos;
    const int now = markAt(pos);
    // Within one long element there is nowhere else to go.
    if (now == before)
        return std::nullopt;
    return now;
}

void CaretFollower::reset(int pos)
{
    m_marks.clear();
    m_followed = pos;
    m_edited = false;
}

int CaretFollower::markAt(int pos) const
{
    // With marks 10, 50 and 90, pos 50 gives 1 and pos 5 gives -1.
    const auto after = std::upper_bound(m_marks.begin(), m_marks.end(), pos);
    return int(after - m_marks.begin()) - 1;
}

} // namespace quorta
