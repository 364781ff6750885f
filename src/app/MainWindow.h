#pragma once

#include "document/ClipboardCommands.h"
#include "document/DocumentCommands.h"
#include "document/DocumentWindow.h"
#include "output/Help.h"
#include "output/PrintCommands.h"
#include "platform/CommonDialog.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFileChooser.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtPrinter.h"
#include "platform/IniProfile.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace quorta {

class AboutBox;
class AccessibilityHost;
class CheckHost;
namespace site {
class FolderHost;
class SiteLinks;
} // namespace site
class DialogCommands;
class FindWindowHost;
class PreviewHost;
class RecoveryKeeper;
class ScintillaBuffer;
class SpellingHost;
class TextArea;
class TagAssist;
class ScintillaMarks;
class IniProfile;

// The program's one lasting window: menu bar, text area and the document it holds.
class MainWindow final : public QMainWindow, public DocumentWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window's start-up: disables the document menus, shows itself maximized, offers what
    // the recovery journals of programs that ended out of order hold, and makes a new page when
    // the arguments are "/NEW" in any letter case and no page came back.
    void load(const QStringList &arguments);

    Buffer &buffer();
    TextArea &textArea() { return *m_textArea; }
    TagAssist &tags() { return *m_tags; }
    DocumentCommands &document() { return m_document; }
    CommonDialog &fileDialog() { return m_dialog; }
    DialogCommands &dialogs() { return *m_dialogs; }
    SpellingHost &spelling() { return *m_spelling; }
    PreviewHost &preview() { return *m_preview; }
    QToolBar *toolbar() const { return m_toolbar; }
    CheckHost *pageCheck() const { return m_check.get(); }
    site::FolderHost *folderCheck() const { return m_folderCheck.get(); }
    QString helpFilePath() const { return m_helpFilePath; }

    // The menu entry (command, submenu or separator) of that object name, or nullptr.
    QAction *entry(const QString &name) const { return m_entries.value(name); }
    // Later commands attach here; an entry without a handler does nothing.
    void setHandler(const QString &name, std::function<void()> handler);
    // The entry of that name runs something when chosen.
    bool hasHandler(const QString &name) const { return bool(m_handlers.value(name)); }
    // Replaces the program's end, for tests that must not leave the event loop.
    void setEndProgram(std::function<void()> end) { m_endProgram = std::move(end); }

    void setEntryEnabled(const QString &name, bool enabled) override;
    void setCaption(const QString &caption) override;
    void layoutTextArea() override;
    void endProgram() override;
    void showEncoding(const QString &name) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Only the document's status notes write the note line (DocumentCommands::notes()).
    void showStatus(const QString &text) override;

    void buildMenus();
    void updateStatusBar();
    void run(const QString &name);

    QWidget *m_textHost;
    TextArea *m_textArea;
    std::unique_ptr<ScintillaBuffer> m_buffer;
    QtFileChooser m_chooser;
    CommonDialog m_dialog;
    QtMessageBox m_messages;
    DocumentCommands m_document;
    // The settings the features keep between runs (~/.config/quorta.ini), one for all of them.
    IniProfile m_profile;
    QtPrinter m_printer{this};
    PrintCommands m_print{buffer(), m_printer, m_dialog, [this] { return m_document.docpath(); }};
    QString m_helpFilePath;
    QHash<QString, QAction *> m_entries;
    QHash<QString, std::function<void()>> m_handlers;
    std::function<void()> m_endProgram;
    AboutBox *m_about = nullptr;
    std::unique_ptr<DialogCommands> m_dialogs;
    QtClipboard m_clipboard;
    ClipboardCommands m_clipboardCommands{buffer(), m_clipboard};
    QToolBar *m_toolbar = nullptr;
    QLabel *m_encodingLabel = nullptr;
    // The toolbar's keys; most run the menu entry of the same command.
    QHash<QString, std::function<void()>> m_toolbarActions;
    // The help window, made at the first Help › Inhalt or Suchen... and reused afterwards.
    HelpAccess m_help{this, [this] { return m_helpFilePath; }};
    // Bearbeiten's find window; declared last so that it goes before the buffer it searches.
    std::unique_ptr<FindWindowHost> m_find;
    // Last, so that it goes before the buffer it reads.
    std::unique_ptr<PreviewHost> m_preview;
    // Last, so that it lets go of the buffer and the document before they go.
    std::unique_ptr<RecoveryKeeper> m_recovery;
    // The tag helps and the tag pair's marks; whether '</' closes is kept in the profile.
    std::unique_ptr<ScintillaMarks> m_tagMarks;
    std::unique_ptr<TagAssist> m_tags;
    // The page check (Ansicht › Fehlerliste, Seite laufend prüfen); goes before the buffer.
    std::unique_ptr<CheckHost> m_check;
    std::unique_ptr<site::SiteLinks> m_siteLinks;
    std::unique_ptr<site::FolderHost> m_folderCheck;
    // The spell check; goes before the buffer it follows.
    std::unique_ptr<SpellingHost> m_spelling;
    // The accessibility check; goes before the preview and the list it uses.
    std::unique_ptr<AccessibilityHost> m_accessibility;
};

} // namespace quorta
