#pragma once

#include <QString>
#include <functional>

class QMainWindow;
class QToolBar;

namespace quorta {

// Builds the window's toolbar Toolbar1 from the toolbar entries and docks it along the top edge.
// A click repaints the window at once, then calls onClick with the button's key.
QToolBar *buildToolbar(QMainWindow *window, std::function<void(const QString &key)> onClick);

} // namespace quorta
