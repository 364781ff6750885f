#pragma once

class QsciScintilla;

namespace quorta {

// The text area's settings that make typing on a long line cheaper without changing a byte.
void applyLongLineSettings(QsciScintilla &area);

} // namespace quorta
