// The web engine library's one entry, which PreviewEngine looks up after loading it.
#include "PreviewProfile.h"
#include "PreviewWindow.h"

extern "C" Q_DECL_EXPORT quorta::PreviewPane *quorta_preview_make(QWidget *mainWindow)
{
    quorta::PreviewProfile::registerScheme();
    return new quorta::PreviewWindow(mainWindow);
}
