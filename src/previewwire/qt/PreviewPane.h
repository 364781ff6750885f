#pragma once

#include "encoding/PageEncoding.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

namespace quorta {

// What the preview host asks of the preview window, which runs with the web engine in a helper
// process started at the first showing (RemotePane): plain calls and callbacks, so that the
// program itself never links the engine and the engine never holds the program's GUI thread.
class PreviewPane
{
public:
    static inline const QString kCaption = QStringLiteral("Vorschau");
    static inline const QString kFailedText = QStringLiteral("Die Vorschau konnte nicht gestartet werden: %1");

    struct Handlers
    {
        std::function<void()> closed;           // the user closed the window
        std::function<void()> refreshRequested; // F5 inside it, or its scripts switched
        std::function<void(bool ok)> rendered;  // the renderer is done with the text handed over
        std::function<void()> unsavedAsked;     // the unsaved page asked for a file of its folder
        std::function<void(const QString &path)> sourceAsked; // an element clicked to be found in the source
        // The accessibility check's run: ok with axe's result (JSON), or not with the German reason.
        std::function<void(quint64 run, bool ok, const QByteArray &answer)> audited;
    };

    virtual ~PreviewPane() = default;

    virtual void setHandlers(Handlers handlers) = 0;
    // The first place: at the right of the main window's screen, and above the main window.
    virtual void placeBeside(QWidget *mainWindow) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    // The page's text (UTF-8), its file (empty while unsaved) and the file's encoding.
    virtual void showPage(const QString &docpath, const QByteArray &utf8, PageEncoding encoding) = 0;
    virtual void showElement(const QString &name, int ordinal) = 0;
    virtual void showTop() = 0;
    virtual void setNote(const QString &note) = 0;
    // Runs the accessibility check on the page as last rendered, with axe-core's options (JSON);
    // audited answers. A pane that cannot check answers that it cannot.
    virtual void audit(quint64 run, const QByteArray &options) = 0;
    // Another page came (not the same one under its name): what was ticked for the old one
    // (its scripts) goes off, and the old page with its scripts ends.
    virtual void forgetPage() {}
};

} // namespace quorta
