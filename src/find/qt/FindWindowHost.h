#pragma once

#include "find/Finder.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QWidget;

namespace quorta {

class FindForm;

// The Bearbeiten menu's two commands: opens the find window (made at its first use and then
// only hidden and shown) and repeats the last search without it.
class FindWindowHost final : public QObject
{
    Q_OBJECT

public:
    // pageEntry is enabled exactly while a page is open (the Bearbeiten menu); showStatus puts
    // a passing note in the main window's status bar, an empty one takes it away.
    FindWindowHost(Buffer &buffer, QWidget *mainWindow, QAction *pageEntry,
                   std::function<void(const QString &)> showStatus);
    ~FindWindowHost() override;

    // Suchen und Ersetzen...
    void open();
    // Weitersuchen: the last search again; the window opens when there was none yet.
    void findNext();

    // The window once made, else nullptr.
    FindForm *window() const;
    Finder &finder() { return m_finder; }

private:
    FindForm *form();
    void followPage();

    Finder m_finder;
    QWidget *m_mainWindow;
    QPointer<QAction> m_pageEntry;
    std::function<void(const QString &)> m_showStatus;
    QPointer<FindForm> m_form;
    // A note of ours is in the main window's status bar.
    bool m_statusShown = false;
};

} // namespace quorta
