#pragma once

#include <QString>

class QWidget;

namespace quorta {

class PreviewPane;

// Loads the web engine's library at the preview's first showing, so that starting the program and
// typing never pay for it, and makes the preview window from it; where it cannot be loaded, a
// window that says why.
class PreviewEngine
{
public:
    static inline const QString kLibrary = QStringLiteral("libquorta_preview_engine.so");

    // Where the library is looked for: QUORTA_PREVIEW_ENGINE, beside the program (the build
    // tree), then the installed place.
    static QStringList places();

    // A new preview window, parented to the main window (the caller owns it).
    static PreviewPane *make(QWidget *mainWindow);
};

} // namespace quorta
