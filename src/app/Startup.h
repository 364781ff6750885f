#pragma once

#include <QStringList>
#include <memory>

class QApplication;
class QWidget;

namespace quorta {

class MainWindow;

// Makes the whole interface German, Qt's own dialogs and buttons included, from Qt's
// translations folder; returns the names of the translations that were not there.
QStringList installGermanTranslations(QApplication &app);
// The same from the given folder.
QStringList installGermanTranslations(QApplication &app, const QString &folder);

// The splash window, then the main window loaded with the arguments; the splash stays loaded,
// hidden, as long as the program runs.
struct Started
{
    std::unique_ptr<QWidget> splash;
    std::unique_ptr<MainWindow> main;
    ~Started();
};
std::unique_ptr<Started> startUp(const QStringList &arguments);

} // namespace quorta
