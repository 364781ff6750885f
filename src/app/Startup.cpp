#include "Startup.h"

#include "Artwork.h"
#include "MainWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSplashScreen>
#include <QTranslator>

namespace quorta {

Started::~Started() = default;

void installGermanTranslations(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's dialogs and buttons, and the text area's context menu.
    for (const char *name : {"qtbase_de", "qscintilla_de"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), dir))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }
}

std::unique_ptr<Started> startUp(const QStringList &arguments)
{
    auto started = std::make_unique<Started>();

    // Frameless, outside the taskbar and centred on the screen, as a splash screen is.
    auto splash = std::make_unique<QSplashScreen>(artwork::splashPicture());
    splash->setObjectName(QStringLiteral("opening"));
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    started->main = std::make_unique<MainWindow>();
    started->main->load(arguments);
    started->main->show();
    splash->hide();
    started->splash = std::move(splash);
    return started;
}

} // namespace quorta
