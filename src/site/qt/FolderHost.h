#pragma once

#include "encoding/PageEncoding.h"
#include "site/FolderRun.h"
#include "site/qt/FolderWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace quorta {
class Buffer;
class DocumentCommands;
class FileChooser;
} // namespace quorta

namespace quorta::site {

class SiteLinks;

// Datei › Ordner prüfen: the folder's choice, the run with the open page as it stands, the
// window, and a chosen finding opened in the editor at its place.
class FolderHost final : public QObject
{
    Q_OBJECT

public:
    FolderHost(QWidget *mainWindow, FileChooser &chooser, DocumentCommands &document, Buffer &buffer,
               std::function<PageEncoding()> encoding, SiteLinks *links);
    ~FolderHost() override;

    // Asks for the folder and checks it.
    void chooseAndCheck();
    // Checks root (the menu's command once a folder is chosen; tests start here).
    void check(const QString &root);
    FolderWindow *window() const { return m_window; }
    FolderRun &run() { return m_run; }

private:
    void goTo(const QString &path, int start, int length, int line);

    QWidget *m_mainWindow;
    FileChooser &m_chooser;
    DocumentCommands &m_document;
    Buffer &m_buffer;
    std::function<PageEncoding()> m_encoding;
    SiteLinks *m_links;
    FolderRun m_run;
    QPointer<FolderWindow> m_window;
    QString m_lastFolder;
};

} // namespace quorta::site
