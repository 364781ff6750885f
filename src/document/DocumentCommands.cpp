#include "document/DocumentCommands.h"

#include "files/DocumentFile.h"
#include "files/PageGuard.h"
#include "platform/Quoted.h"

#include <QFileInfo>

namespace quorta {
namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kCaption = QStringLiteral("Quorta HTML Assistent");
const QString kQuitTitle = QStringLiteral("Quorta beenden");
const QString kErrorTitle = QStringLiteral("Fehler");
} // namespace

DocumentCommands::DocumentCommands(Buffer &buffer, CommonDialog &dialog, MessageBox &messages,
                                   DocumentWindow &window)
    : m_buffer(buffer), m_dialog(dialog), m_messages(messages), m_window(window)
{
    m_buffer.setChangeHandler([this] { m_changed = 1; });
}

bool DocumentCommands::mayDiscard(const QString &title)
{
    if (m_changed != 1)
        return true;
    const int answer =
        m_messages.show(QStringLiteral("Dieses Dokument wurde verändert. Änderungen speichern?"),
                        MessageBox::YesNoCancel + MessageBox::ExclamationIcon, title);
    if (answer == MessageBox::Yes)
        return savedoc(); // going on after a failed save would lose the text
    return answer == MessageBox::No;
}

void DocumentCommands::setDocumentEntries(bool open)
{
    for (const char *name : {"shut", "save", "saveas", "prefs"})
        m_window.setEntryEnabled(QString::fromLatin1(name), open);
}

void DocumentCommands::captionForFile()
{
    m_window.setCaption(kCaption + QLatin1String(" (") + m_dialog.fileName() + QLatin1Char(')'));
}

void DocumentCommands::addObserver(DocumentObserver *observer)
{
    m_observers.push_back(observer);
}

void DocumentCommands::removeObserver(DocumentObserver *observer)
{
    std::erase(m_observers, observer);
}

void DocumentCommands::tell(void (DocumentObserver::*event)())
{
    // A copy: an observer may take itself off while it is told.
    const std::vector<DocumentObserver *> observers = m_observers;
    for (DocumentObserver *observer : observers)
        (observer->*event)();
}

void DocumentCommands::newdoc()
{
    if (!mayDiscard(QStringLiteral("Neues Dokument")))
        return;
    m_window.layoutTextArea();
    m_buffer.setVisible(true);
    // The template is not the user's typing: it comes as the page's content, with nothing to undo.
    const QString page = kTemplateLine1 + kCrLf + kTemplateLine2 + kCrLf;
    m_buffer.setText(page);
    m_buffer.setSelStart(int(page.size()));
    Placing placing;
    placing.focus = true;
    putInPlace(placing);
}

void DocumentCommands::putInPlace(const Placing &page)
{
    m_buffer.setVisible(page.open);
    m_docpath = page.docpath;
    m_identity = page.docpath.isEmpty() ? std::nullopt : page.identity;
    m_dialog.setFileName(page.docpath);
    m_window.setEntryEnabled(QStringLiteral("words"), page.open);
    m_window.setEntryEnabled(QStringLiteral("effects"), page.open);
    setDocumentEntries(page.open);
    // Set after the content came: loading it counts as a change.
    m_changed = page.changed;
    if (!page.open)
        m_window.setCaption(kCaption);
    else if (page.docpath.isEmpty())
        m_window.setCaption(kCaption + QLatin1String(" (Unbenannt)"));
    else
        captionForFile();
    m_encoding = page.encoding;
    m_window.showEncoding(page.open ? encodingName(page.encoding) : QString());
    m_notes.newPage();
    m_notes.setPage(StatusNotes::Page::LongLines, page.longLinesNote);
    m_notes.setPage(StatusNotes::Page::Encoding, page.encodingNote);
    if (page.focus)
        m_buffer.setFocus();
    // Told once all of the page is in place, its name and encoding too: the features' one notice
    // of a new page. The text's own EditListener::replaced() came while the content was loaded,
    // before the page had its name, and never comes for Save As; it stays for what follows the
    // content only, and no feature acts on both.
    tell(&DocumentObserver::pageReplaced);
    if (page.settles)
        tell(&DocumentObserver::settled);
}


void DocumentCommands::opendoc()
{
    if (!mayDiscard(QStringLiteral("Dokument öffnen")))
        return;
    const QString before = m_dialog.fileName();
    m_dialog.setDialogTitle(QStringLiteral("Dokument öffnen"));
    m_dialog.setFlags(CommonDialog::FileMustExist);
    m_dialog.setFilter(CommonDialog::kHtmlFilter);
    try {
        m_dialog.setAction(CommonDialog::ShowOpen);
    } catch (const CommonDialog::Cancelled &) {
        return;
    }
    load(m_dialog.fileName(), before);
}

bool DocumentCommands::openPath(const QString &path)
{
    // The open page was checked as it stands, unsaved changes and all: it stays.
    if (!m_docpath.isEmpty() && path == m_docpath)
        return true;
    if (!mayDiscard(QStringLiteral("Dokument öffnen")))
        return false;
    const QString before = m_dialog.fileName();
    m_dialog.setFileName(path);
    return load(path, before);
}

bool DocumentCommands::load(const QString &path, const QString &before)
{
    // Taken before the read: a change during it makes Save ask rather than go unnoticed.
    const std::optional<FileIdentity> identity = FileIdentity::of(path);
    // Refuses a page too large for the text area before anything changes; breaks its lines that
    // are too long to lay out while it is read.
    PageGuard guard(path);
    // A file too large is refused from its size, before it is opened.
    guard.admits(QFileInfo(path).size(), false);
    OpenedPage page;
    if (!guard.refusal().isEmpty() || !readDocument(path, m_buffer, &page, &guard)) {
        m_dialog.setFileName(before);
        m_messages.show(guard.refusal().isEmpty()
                            ? QStringLiteral("Die Datei %1 konnte nicht geöffnet werden.").arg(quoted(path))
                            : guard.refusal(),
                        MessageBox::OkOnly + MessageBox::StopIcon, kErrorTitle);
        return false;
    }
    // The old page stays when the new one cannot be read, and its notes with it.
    Placing placing;
    placing.docpath = path;
    placing.identity = identity;
    placing.encoding = page.encoding;
    placing.changed = guard.brokeLines() ? 1 : 0;
    placing.longLinesNote = guard.note();
    // Nothing is rewritten: the bytes stay as they are and are saved back the same way.
    if (page.utf8ClaimRefused)
        placing.encodingNote = QStringLiteral("Die Seite gibt UTF-8 an, ist aber kein gültiges UTF-8: "
                                              "als Windows-1252 geöffnet, jedes Byte bleibt erhalten.");
    putInPlace(placing);
    return true;
}

bool DocumentCommands::restore(const RestoredPage &page, const std::function<bool(QByteArray &utf8)> &next,
                               qsizetype size)
{
    if (!mayDiscard(QStringLiteral("Wiederherstellung")))
        return false;
    m_window.layoutTextArea();
    // The journal's page meets the limits of an opened one: one too large is refused, and the
    // journal stays for the next start; its long lines are broken.
    PageGuard guard(page.docpath.isEmpty() ? QStringLiteral("Unbenannt") : page.docpath);
    guard.admits(size, true);
    if (!guard.refusal().isEmpty() || !guard.load(m_buffer, next, size)) {
        if (!guard.refusal().isEmpty())
            m_messages.show(guard.refusal(), MessageBox::OkOnly + MessageBox::StopIcon, kErrorTitle);
        return false;
    }
    // The journal's places are those of the text before its lines were broken: the caret stays
    // at the start then, as after an open.
    if (!guard.brokeLines()) {
        m_buffer.setSelStart(page.selStart);
        m_buffer.setSelLength(page.selLength);
    }
    Placing placing;
    placing.docpath = page.docpath;
    placing.identity = page.identity;
    placing.encoding = page.encoding;
    placing.changed = 1;
    placing.focus = true;
    // Still unsaved: what guards its edits stays.
    placing.settles = false;
    placing.longLinesNote = guard.note();
    putInPlace(placing);
    return true;
}

bool DocumentCommands::mayReplaceFile()
{
    if (!changedOnDisk(m_docpath, m_identity))
        return true;
    return m_messages.show(QStringLiteral("Die Datei %1 wurde seit dem Öffnen außerhalb von Quorta geändert. "
                                          "Trotzdem speichern und die Änderungen dort ersetzen?")
                               .arg(quoted(QFileInfo(m_docpath).fileName())),
                           MessageBox::YesNo + MessageBox::ExclamationIcon + MessageBox::SecondButtonDefault,
                           QStringLiteral("Speichern"))
           == MessageBox::Yes;
}

bool DocumentCommands::write(const QString &path, bool leadingLineEnd)
{
    const QByteArray crlf("\r\n");
    if (writeDocument(path, m_buffer, leadingLineEnd ? crlf : QByteArray(), crlf, m_encoding))
        return true;
    m_messages.show(QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.").arg(quoted(path)),
                    MessageBox::OkOnly + MessageBox::StopIcon, kErrorTitle);
    return false;
}

bool DocumentCommands::savedoc()
{
    if (m_docpath.isEmpty())
        return saveasdoc();
    if (!mayReplaceFile())
        return false;
    const bool written = write(m_docpath, false);
    // Even a failed write may have touched the file (in place, on a full disk): that was us.
    m_identity = FileIdentity::of(m_docpath);
    if (!written)
        return false;
    m_changed = 0;
    captionForFile();
    tell(&DocumentObserver::settled);
    return true;
}

bool DocumentCommands::saveasdoc()
{
    const QString fileNameBefore = m_dialog.fileName();
    m_dialog.setDialogTitle(QStringLiteral("Speichern unter..."));
    m_dialog.setFlags(CommonDialog::PathMustExist + CommonDialog::OverwritePrompt);
    m_dialog.setFilter(CommonDialog::kHtmlFilter);
    try {
        m_dialog.setAction(CommonDialog::ShowSave);
    } catch (const CommonDialog::Cancelled &) {
        return false;
    }
    QString path = m_dialog.fileName();
    if (!path.contains(QLatin1Char('.'))) {
        path += QLatin1String(".htm");
        // The dialog asked about the name as typed; the file that would be replaced is this one.
        if (QFileInfo::exists(path)
            && m_messages.show(QStringLiteral("Die Datei %1 ist bereits vorhanden.\nMöchten Sie sie ersetzen?")
                                   .arg(quoted(path)),
                               MessageBox::YesNo + MessageBox::ExclamationIcon + MessageBox::SecondButtonDefault,
                               QStringLiteral("Speichern unter..."))
                   != MessageBox::Yes) {
            m_dialog.setFileName(fileNameBefore);
            return false;
        }
    }
    if (!write(path, true)) {
        // The document still belongs to its old file; the caption keeps saying so.
        m_dialog.setFileName(fileNameBefore);
        return false;
    }
    m_docpath = path;
    m_identity = FileIdentity::of(path);
    m_changed = 0;
    captionForFile();
    tell(&DocumentObserver::pageReplaced);
    tell(&DocumentObserver::settled);
    return true;
}

void DocumentCommands::closedoc()
{
    if (!mayDiscard(QStringLiteral("Dokument schließen")))
        return;
    m_buffer.setText(QString());
    Placing placing;
    placing.open = false;
    putInPlace(placing);
}

void DocumentCommands::end()
{
    tell(&DocumentObserver::ended);
    if (m_storeBrowserPath)
        m_storeBrowserPath();
    m_window.endProgram();
}

void DocumentCommands::quit()
{
    // Since a completed save at the window's close ends the program too, both are one path.
    windowClose();
}

bool DocumentCommands::windowClose()
{
    if (!mayDiscard(kQuitTitle))
        return false;
    end();
    return true;
}

} // namespace quorta
