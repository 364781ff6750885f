#pragma once

#include "Buffer.h"
#include "DocumentWindow.h"
#include "LongLineNote.h"
#include "PageEncoding.h"

#include "platform/CommonDialog.h"
#include "platform/MessageBox.h"

#include <QString>
#include <functional>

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

    DocumentCommands(Buffer &buffer, CommonDialog &dialog, MessageBox &messages, DocumentWindow &window);

    // Called on every orderly end, before the program goes.
    void setStoreBrowserPath(std::function<void()> store) { m_storeBrowserPath = std::move(store); }

    void newdoc();
    void opendoc();
    // True when the file was written; false when the user cancelled or the write failed.
    bool savedoc();
    bool saveasdoc();
    void closedoc();
    void quit();
    // The user closes the main window: true when the program ends, false when the close is refused.
    bool windowClose();

    int changed() const { return m_changed; }
    QString docpath() const { return m_docpath; }
    // How the page was read and will be written.
    PageEncoding encoding() const { return m_encoding; }
    // The page's note about its long lines.
    LongLineNote &longLineNote() { return m_longLineNote; }

private:
    // The unsaved-changes prompt; true when the command may go on.
    bool mayDiscard(const QString &title);
    bool write(const QString &path, bool leadingLineEnd);
    void setDocumentEntries(bool open);
    void captionForFile();
    void end();

    Buffer &m_buffer;
    CommonDialog &m_dialog;
    MessageBox &m_messages;
    DocumentWindow &m_window;
    std::function<void()> m_storeBrowserPath;
    int m_changed = 0;
    QString m_docpath;
    PageEncoding m_encoding = PageEncoding::Windows1252;
    LongLineNote m_longLineNote{m_window};
};

} // namespace quorta
