// The preview window alone, showing the page given as the first argument, for the accessibility
// bus test (preview_a11y_test.py) to read from outside, as a screen reader would.
#include "preview/qt/PreviewProfile.h"
#include "preview/qt/PreviewWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    quorta::PreviewProfile::registerScheme();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorta-vorschau-probe"));
    quorta::PreviewWindow window(nullptr);
    window.show();
    window.showPage(QString(), argc > 1 ? QByteArray(argv[1]) : QByteArray());
    return app.exec();
}
