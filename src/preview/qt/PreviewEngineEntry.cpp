// The web engine library's one entry, which PreviewEngine looks up after loading it.
#include "PreviewProfile.h"
#include "PreviewWindow.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <utility>

namespace {

// Whether the GL that would compose the page into the window is drawn by the processor (Mesa's
// llvmpipe on a virtual display or a machine without a GPU).
bool softwareGl()
{
    QOpenGLContext *share = QOpenGLContext::globalShareContext();
    if (!share || !share->isValid())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(share->format());
    surface.create();
    if (!share->makeCurrent(&surface))
        return false;
    const QByteArray renderer = reinterpret_cast<const char *>(share->functions()->glGetString(GL_RENDERER));
    share->doneCurrent();
    for (const char *name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
        if (renderer.contains(name))
            return true;
    }
    return false;
}

} // namespace

extern "C" Q_DECL_EXPORT quorta::PreviewPane *quorta_preview_make(QWidget *mainWindow)
{
    quorta::PreviewProfile::registerScheme();
    // Composing each new picture of the page with GL drawn by the processor took 14-18 ms on the
    // GUI thread after every rendering, which a key typed then waited for; Qt Quick's own software
    // renderer does it in a fraction. With a real GPU the GL path stays.
    static bool chosen = false;
    if (!std::exchange(chosen, true) && softwareGl())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return new quorta::PreviewWindow(mainWindow);
}
