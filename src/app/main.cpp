#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorta HTML Assistant"));
    QApplication::setOrganizationName(QStringLiteral("Quorta"));
    quorta::installGermanTranslations(app);
    // Only the main window's end (Exit or its close) ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto started = quorta::startUp(QApplication::arguments().mid(1));
    return app.exec();
}
