/*
 * Carries a folder check from the choice of a folder to a finding opened in the editor. check()
 * readies the window, then starts the run with the editor's current text. The run's signals feed
 * the window, and the window's signals come back to cancel the run or to go to a place. The window
 * is made at the first check and kept for later ones.
 */
#include "site/qt/FolderHost.h"

#include "document/DocumentCommands.h"
#include "platform/FileChooser.h"
#include "site/SiteLinks.h"
#include "site/qt/FolderWindow.h"
#include "text/Buffer.h"

#include <QDir>
#include <QFileInfo>

namespace quorta::site {

FolderHost::FolderHost(QWidget *mainWindow, FileChooser &chooser, DocumentCommands &document, Buffer &buffer,
                       std::function<PageEncoding()> encoding, SiteLinks *links)
    : m_mainWindow(mainWindow), m_chooser(chooser), m_document(document), m_buffer(buffer),
      m_encoding(std::move(encoding)), m_links(links)
{
    connect(&m_run, &FolderRun::progressed, this, [this](int done, int total) {
        if (m_window)
            m_window->progressed(done, total);
    });
    connect(&m_run, &FolderRun::finished, this, [this](const FolderReport &report) {
        if (m_window)
            m_window->show(report);
    });
}

FolderHost::~FolderHost()
{
    // The dialog is a child of the main window, which may have deleted it already; the QPointer is
    // null then and the delete does nothing.
    delete m_window;
}

void FolderHost::chooseAndCheck()
{
    FileRequest request;
    request.mode = FileRequest::Mode::Folder;
    request.title = QStringLiteral("Ordner prüfen");
    request.folderMustExist = true;
    const QString page = m_document.docpath();
    request.folder = !m_lastFolder.isEmpty() ? m_lastFolder
                     : !page.isEmpty()       ? QFileInfo(page).absolutePath()
                                             : QDir::homePath();
    const std::optional<QString> chosen = m_chooser.choose(request);
    if (chosen && !chosen->isEmpty())
        check(*chosen);
}

void FolderHost::check(const QString &root)
{
    const QString folder = QDir(root).absolutePath();
    m_lastFolder = folder;
    if (m_links)
        m_links->setRoot(folder);
    if (!m_window) {
        m_window = new FolderWindow(m_mainWindow);
        connect(m_window, &FolderWindow::cancelRequested, this, [this] { m_run.cancel(); });
        connect(m_window, &FolderWindow::placeChosen, this, &FolderHost::goTo);
        connect(m_window, &QDialog::finished, this, [this] { m_run.cancel(); });
    }
    m_window->started(folder);
    // FolderWindow::show(report) hides the inherited show(), so the base class has to be named.
    m_window->QDialog::show();
    m_window->raise();
    m_window->activateWindow();
    const QString openPath = m_document.docpath();
    OpenPage open;
    // Without a path, open keeps its defaults. With no encoding callback, the page counts as
    // UTF-8.
    if (!openPath.isEmpty()) {
        open.text = m_buffer.text();
        open.encoding = m_encoding ? m_encoding() : PageEncoding::Utf8;
    }
    m_run.start(folder, openPath, open);
}

void FolderHost::goTo(const QString &path, int start, int length, int line)
{
    if (!m_document.openPath(path))
        return;
    if (line > 0) {
        m_buffer.setSelStart(start);
        m_buffer.setSelLength(length);
    }
    if (m_mainWindow)
        m_mainWindow->activateWindow();
    m_buffer.setFocus();
}

} // namespace quorta::site
