#pragma once

#include "text/Buffer.h"
#include "document/DocumentObserver.h"
#include "document/DocumentWindow.h"
#include "files/FileIdentity.h"
#include "document/StatusNotes.h"
#include "encoding/PageEncoding.h"

#include "platform/CommonDialog.h"
#include "platform/MessageBox.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace quorta {

// The life of the one document: new page, open, save, save as, close, exit and the window's
// close, with the unsaved-changes prompt and the caption that names the file.
class DocumentCommands
{
public:
    static inline const QString kTemplateLine1 =
        QStringLiteral("<html><title>Hier Seitenname eingeben</title>");
    static inline const QString kTemplateLine2 =
        QStringLiteral("<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">");

    // A page brought back from the recovery journal.
    struct RestoredPage
    {
        QString docpath; // empty: the page comes back unnamed
        PageEncoding encoding = PageEncoding::Windows1252;
        std::optional<FileIdentity> identity; // of docpath's file when the journal began
        int selStart = 0;
        int selLength = 0;
    };

    DocumentCommands(Buffer &buffer, CommonDialog &dialog, MessageBox &messages, DocumentWindow &window);

    // Each observer hears every event, in the order they were added.
    void addObserver(DocumentObserver *observer);
    void removeObserver(DocumentObserver *observer);

    // Called on every orderly end, before the program goes.
    void setStoreBrowserPath(std::function<void()> store) { m_storeBrowserPath = std::move(store); }

    void newdoc();
    void opendoc();
    // Opens the page at path as Open does, asking first about unsaved changes; true once it is in
    // place (a list of findings in other pages goes there). The page open already stays as it is.
    bool openPath(const QString &path);
    // True when the file was written; false when the user cancelled or the write failed.
    bool savedoc();
    bool saveasdoc();
    void closedoc();
    void quit();
    // Puts a recovered page in place of the current one (after the unsaved-changes prompt, as Open
    // does) as a changed page; the content comes as in Buffer::loadContent and meets the limits of
    // an opened page. False when the user kept the current page, the page was refused (with the
    // message Open gives) or the content could not be loaded.
    bool restore(const RestoredPage &page, const std::function<bool(QByteArray &utf8)> &next, qsizetype size);
    // The user closes the main window: true when the program ends, false when the close is refused.
    bool windowClose();

    int changed() const { return m_changed; }
    QString docpath() const { return m_docpath; }
    // How the page was read and will be written.
    PageEncoding encoding() const { return m_encoding; }
    // The file's identity as it was opened or last saved; none for a new page.
    std::optional<FileIdentity> fileIdentity() const { return m_identity; }
    // The status bar's note line, shared by everything that has something to say there.
    StatusNotes &notes() { return m_notes; }

private:
    // The unsaved-changes prompt; true when the command may go on.
    bool mayDiscard(const QString &title);
    bool load(const QString &path, const QString &before);
    bool write(const QString &path, bool leadingLineEnd);
    void setDocumentEntries(bool open);
    void captionForFile();
    void end();
    // What comes with a page whose content is in the buffer (or gone, for Close).
    struct Placing
    {
        bool open = true; // false: no page, after Close
        QString docpath;
        std::optional<FileIdentity> identity;
        PageEncoding encoding = PageEncoding::Windows1252;
        int changed = 0;
        bool focus = false;
        bool settles = true;
        QString longLinesNote;
        QString encodingNote;
    };
    // Every command that puts a page in place ends here: the path, the window's entries, caption
    // and encoding, the notes, and the observers told.
    void putInPlace(const Placing &page);
    void tell(void (DocumentObserver::*event)());
    // False when the file changed on disk since and the user would rather not replace it.
    bool mayReplaceFile();

    Buffer &m_buffer;
    CommonDialog &m_dialog;
    MessageBox &m_messages;
    DocumentWindow &m_window;
    std::function<void()> m_storeBrowserPath;
    int m_changed = 0;
    QString m_docpath;
    PageEncoding m_encoding = PageEncoding::Windows1252;
    std::optional<FileIdentity> m_identity;
    std::vector<DocumentObserver *> m_observers;
    StatusNotes m_notes{m_window};
};

} // namespace quorta
