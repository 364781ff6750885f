#pragma once

#include <QRect>
#include <algorithm>

namespace quorta {

// Where the preview window first stands on a screen whose free room is room: at its right,
// beside most of the text, a little below its top. frameExtra is what the window's frame adds to
// its width. The helper's window and the one that says why there is none stand in the same place.
inline QRect previewPlace(const QRect &room, int frameExtra = 0)
{
    const int width = std::min(room.width() * 2 / 5, 900);
    const int height = std::min(room.height() * 3 / 4, 1000);
    return {room.right() - width - frameExtra - 16, room.top() + room.height() / 8, width, height};
}

} // namespace quorta
