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

QStringList installGermanTranslations(QApplication &app, const QString &folder)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's dialogs and buttons, and the text area's context menu. Without one the program still
    // starts: our own boxes and dialogs are German in their own words, only Qt's own texts stay
    // English.
    const struct { const char *name; const char *package; } translations[] = {
        {"qtbase_de", "qt6-translations-l10n"},
        {"qscintilla_de", "libqscintilla2-qt6-l10n"},
    };
    QStringList missing;
    for (const auto &translation : translations) {
        const QString name = QString::fromLatin1(translation.name);
        auto *translator = new QTranslator(&app);
        if (translator->load(name, folder)) {
            QApplication::installTranslator(translator);
            continue;
        }
        delete translator;
        missing << name;
        qWarning("Quorta: Übersetzung %s fehlt in %s (Paket %s); Qts eigene Texte bleiben englisch.",
                 translation.name, qUtf8Printable(folder), translation.package);
    }
    return missing;
}

QStringList installGermanTranslations(QApplication &app)
{
    return installGermanTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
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
