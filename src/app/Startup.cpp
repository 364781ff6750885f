#include "Startup.h"

#include "Artwork.h"
#include "MainWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSplashScreen>
#include <QTranslator>

namespace quorta {

Started::~Started() = default;

void installGermanTranslations(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *qtbase = new QTranslator(&app);
    if (qtbase->load(QStringLiteral("qtbase_de"), dir))
        QApplication::installTranslator(qtbase);
}

std::unique_ptr<Started> startUp(const QStringList &arguments)
{
    auto started = std::make_unique<Started>();

    auto splash = std::make_unique<QSplashScreen>(artwork::splashPicture());
    splash->setObjectName(QStringLiteral("opening"));
    splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    if (QScreen *screen = splash->screen()) {
        const QRect area = screen->geometry();
        splash->move(area.x() + (area.width() - splash->width()) / 2,
                     area.y() + (area.height() - splash->height()) / 2);
    }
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
