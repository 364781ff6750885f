#pragma once

#include <cstdlib>
#include <optional>
#include <vector>

namespace quorta {

// Decides when the preview follows the caret: only when the caret jumps, not while the user
// types, and then to the element the caret is in, found from the marks of the last rendering.
class CaretFollower
{
public:
    // A jump of more characters than this from where the preview last followed is far.
    static constexpr int kFarChars = 200;

    // The marks (element starts, ascending source positions) of the page now shown.
    void setMarks(std::vector<int> marks) { m_marks = std::move(marks); }

    // The text has just changed: the caret's next move is the typing's, not a jump.
    void edited() { m_edited = true; }
    // The user starts something new (a key, a click): an edit that moved no caret (a forward
    // delete) must not hide the next jump.
    void newAction() { m_edited = false; }
    // Another page (or the same under another name) with the caret at pos.
    void reset(int pos);

    // Whether pos is far from where the preview last followed, for a caret not moved by typing.
    bool isFar(int pos) const { return !m_edited && std::abs(pos - m_followed) > kFarChars; }

    // The caret is at pos now. When this is far from where the preview last followed, the mark
    // to show: the element start nearest before pos, or -1 for the page's top.
    std::optional<int> moved(int pos);

    // The mark of the nearest element start at or before pos, -1 when none is.
    int markAt(int pos) const;

private:
    std::vector<int> m_marks;
    int m_followed = 0;
    bool m_edited = false;
};

} // namespace quorta
