/*
 * Builds the main window and ties the menu, the toolbar, the text area and the page's helpers
 * together. Menu rows become actions stored by name in m_entries; a triggered action calls run(),
 * which looks the same name up in m_handlers, and most toolbar buttons take that route too. The
 * constructor fills both maps, so entries must exist before the helpers that take them, and
 * helpers before those built on them. load() is the second step of start-up: it reads the browser
 * path, shows the window and offers recovery. Status notes and the encoding name decide together
 * whether the status bar is visible.
 */
#include "MainWindow.h"

#include "Artwork.h"
#include "DialogCommands.h"
#include "MenuTable.h"
#include "PublishCommand.h"
#include "RuntimeFiles.h"
#include "Toolbar.h"
#include "ToolbarTable.h"
#include "accessible/qt/AccessibleEvents.h"
#include "accessible/qt/TextAreaAccessible.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "find/qt/FindWindowHost.h"
#include "check/qt/CheckHost.h"
#include "site/SiteLinks.h"
#include "site/qt/FolderHost.h"
#include "wcag/qt/AccessibilityHost.h"
#include "markup/LongLines.h"
#include "markup/TextCommands.h"
#include "files/PageGuard.h"
#include "output/AboutBox.h"
#include "preview/qt/PreviewHost.h"
#include "recovery/JournalFolder.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryOffer.h"
#include "platform/IniProfile.h"
#include "platform/ProfileSwitch.h"
#include "tags/TagSettings.h"
#include "tags/qt/TagAssist.h"
#include "text/qt/ScintillaMarks.h"
#include "spelling/qt/SpellingHost.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace quorta {
namespace {

// The area below the menu bar and the toolbar strip; the text area fills it.
class TextHost final : public QWidget
{
public:
    // The callback runs on each resize event and ends in layoutTextArea(), which uses m_buffer; no
    // such event may be delivered before the buffer is made.
    TextHost(std::function<void()> onResize, QWidget *parent)
        : QWidget(parent), m_onResize(std::move(onResize)) {}

protected:
    void resizeEvent(QResizeEvent *) override { m_onResize(); }

private:
    std::function<void()> m_onResize;
};

// Ansicht › Rechtschreibung prüfen.
const ProfileSwitch kSpellingSwitch{QStringLiteral("Rechtschreibung"), QStringLiteral("Pruefen"), true};

// A twip is 1/1440 inch. At 96 dpi the window's 6180 x 3180 twips become 412 x 212 pixels; the
// integer division drops fractions.
int twipsToPixels(int twips, int dpi)
{
    return twips * dpi / 1440;
}

} // namespace

// The initializers depend on each other: the text area needs its host as parent, the buffer wraps
// the text area, and the document takes buffer, dialog and messages by reference. In the body,
// buildMenus() has to come before the first use of entry(), whose actions are handed to several
// helpers or used at once.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent),
      m_textHost(new TextHost([this] { layoutTextArea(); }, this)),
      // The text area's accessible is ours from its first query on.
      m_textArea([this] {
          TextAreaAccessible::installFactory();
          return new TextArea(m_textHost);
      }()),
      m_buffer(std::make_unique<ScintillaBuffer>(*m_textArea)),
      m_chooser(this),
      m_dialog(m_chooser),
      m_messages(this),
      m_document(*m_buffer, m_dialog, m_messages, *this),
      m_endProgram([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Quorta HTML Assistant"));
    setWindowIcon(artwork::appIcon());
    const int dpi = logicalDpiX();
    setGeometry(twipsToPixels(1365, dpi), twipsToPixels(2145, dpi), twipsToPixels(6180, dpi),
                twipsToPixels(3180, dpi));
    setCentralWidget(m_textHost);
    m_textArea->move(0, 0);
    // Called for its effect: the first call makes the object that watches for assistive
    // technologies, so one that starts later finds it in place.
    AccessibleEvents::of(*m_textArea);
    m_buffer->setVisible(false);
    m_encodingLabel = new QLabel(this);
    m_encodingLabel->setObjectName(QStringLiteral("encoding"));
    statusBar()->addPermanentWidget(m_encodingLabel);
    // Qt also changes the message by itself, for example for status tips, so the bar's visibility
    // is worked out again on each change and not only in showStatus().
    connect(statusBar(), &QStatusBar::messageChanged, this, [this] { updateStatusBar(); });
    updateStatusBar();
    connect(m_textArea, &TextArea::largeDocumentModeChanged, this, [this](bool on) {
        m_document.notes().setPage(StatusNotes::Page::LargePage,
                                   on ? QStringLiteral("Große Seite: Zeilenumbruch und Farben ausgeschaltet") : QString());
    });

    // Fills m_entries, from which the loop below collects the shortcuts. They are then taken out
    // of the text area's own key bindings, so that a key used by the menu does not also stand for
    // an editor command there.
    buildMenus();
    QList<QKeySequence> shortcuts;
    for (QAction *action : std::as_const(m_entries))
        shortcuts += action->shortcuts();
    m_textArea->removeKeyBindings(shortcuts);

    // Handlers are looked up by name when an entry is triggered, so they can be added after the
    // menus are connected. Inserting a name again replaces its handler.
    m_handlers.insert(QStringLiteral("new"), [this] { m_document.newdoc(); });
    m_handlers.insert(QStringLiteral("open"), [this] { m_document.opendoc(); });
    m_handlers.insert(QStringLiteral("save"), [this] { m_document.savedoc(); });
    m_handlers.insert(QStringLiteral("saveas"), [this] { m_document.saveasdoc(); });
    m_handlers.insert(QStringLiteral("publish"), publishCommand(*this, m_profile));
    m_handlers.insert(QStringLiteral("shut"), [this] { m_document.closedoc(); });
    m_handlers.insert(QStringLiteral("quit"), [this] { m_document.quit(); });
    m_dialog.setPrinterSetup([this] { return m_printer.setup(); });
    m_handlers.insert(QStringLiteral("printsel"), [this] { m_print.printsel(); });
    m_handlers.insert(QStringLiteral("printall"), [this] { m_print.printall(); });
    m_handlers.insert(QStringLiteral("printersetup"), [this] { m_print.printersetup(); });
    // Created at first use, then only hidden and shown, so it comes back where the user left it.
    m_handlers.insert(QStringLiteral("about"), [this] {
        if (!m_about)
            m_about = new AboutBox(this);
        m_about->showModal();
    });
    m_handlers.insert(QStringLiteral("content"), [this] { m_help.showContents(); });
    m_handlers.insert(QStringLiteral("search"), [this] { m_help.showSearch(); });
    // Its constructor makes the table entry checkable at once, so that entry must already exist.
    m_dialogs = std::make_unique<DialogCommands>(this, *m_buffer, m_dialog, m_messages, m_profile,
                                                 [this] { return m_document.docpath(); },
                                                 entry(QStringLiteral("table")));
    m_handlers.insert(QStringLiteral("graphic"), [this] { m_dialogs->graphic(); });
    m_handlers.insert(QStringLiteral("link"), [this] { m_dialogs->link(); });
    m_handlers.insert(QStringLiteral("list"), [this] { m_dialogs->list(); });
    m_handlers.insert(QStringLiteral("line"), [this] { m_dialogs->line(); });
    m_handlers.insert(QStringLiteral("table"), [this] { m_dialogs->table(); });
    m_handlers.insert(QStringLiteral("prefs"), [this] { m_dialogs->prefs(); });
    m_document.setStoreBrowserPath([this] { m_dialogs->storeBrowserPath(); });
    m_find = std::make_unique<FindWindowHost>(*m_buffer, this, entry(QStringLiteral("edit")),
                                              [this](const QString &note) { m_document.notes().pass(note); });
    m_handlers.insert(QStringLiteral("find"), [this] { m_find->open(); });
    m_handlers.insert(QStringLiteral("findnext"), [this] { m_find->findNext(); });
    // m_toolbarActions is filled only below. That works because the callback reads the member when
    // a button is pressed, not now.
    m_toolbar = buildToolbar(this, [this](const QString &key) { dispatch(key, m_toolbarActions); });
    // Sends a button through run(), so it does exactly what the menu entry does; the button
    // "print", for instance, runs the entry "printall". The lambda keeps the bare pointer, so name
    // must be a string literal or live as long.
    const auto menuEntry = [this](const char *name) {
        return [this, name] { run(QString::fromLatin1(name)); };
    };
    m_toolbarActions = {
        {QStringLiteral("new"), menuEntry("new")},
        {QStringLiteral("open"), menuEntry("open")},
        {QStringLiteral("save"), menuEntry("save")},
        {QStringLiteral("print"), menuEntry("printall")},
        {QStringLiteral("cut"), [this] { m_clipboardCommands.cut(); }},
        {QStringLiteral("copy"), [this] { m_clipboardCommands.copy(); }},
        {QStringLiteral("paste"), [this] { m_clipboardCommands.paste(); }},
        {QStringLiteral("showhelp"), menuEntry("content")},
        {QStringLiteral("view"), [this] { m_dialogs->view(); }},
        {QStringLiteral("pic"), menuEntry("graphic")},
        {QStringLiteral("list"), menuEntry("list")},
        {QStringLiteral("table"), menuEntry("table")},
        {QStringLiteral("link"), menuEntry("link")},
    };
    // Either way one of the two notes is emptied: a line still over the limit sets the lasting
    // page note and passes an empty one, otherwise the page note is cleared and the result is only
    // passed.
    setHandler(QStringLiteral("breaklines"), [this] {
        const LongLines::Result result = LongLines::breakLines(*m_buffer);
        // A line still slow to type in is about the page; what the command did only passes.
        const bool slow = result.longestLine > PageGuard::kSlowLine;
        const QString note = LongLines::note(result);
        m_document.notes().setPage(StatusNotes::Page::LongLines, slow ? note : QString());
        m_document.notes().pass(slow ? QString() : note);
    });
    // The handler keeps a reference to command, so the table behind textCommands() has to outlive
    // the window.
    for (const TextCommand &command : textCommands())
        m_handlers.insert(QString::fromLatin1(command.entry), [this, &command] { command.run(*m_buffer); });
    m_preview = std::make_unique<PreviewHost>(*m_textArea, *m_buffer, this, [this] { return m_document.docpath(); },
                                              entry(QStringLiteral("preview")));
    m_preview->setEncoding([this] { return m_document.encoding(); });
    setHandler(QStringLiteral("preview"), [this] { m_preview->toggle(); });
    m_document.addObserver(m_preview.get());
    m_recovery = std::make_unique<RecoveryKeeper>(*m_buffer, m_document, journalFolder::defaultPath());

    m_tagMarks = std::make_unique<ScintillaMarks>(*m_textArea);
    m_tags = std::make_unique<TagAssist>(*m_textArea, *m_buffer, *m_tagMarks,
                                         [this](const QString &note) { m_document.notes().pass(note); });
    // The profile's value goes to the assistant first and the mark is copied from there.
    // setChecked() does not emit triggered, so the handler below does not run and nothing is
    // written back to the profile.
    m_tags->setAutoClose(TagSettings::autoClose.read(m_profile));
    entry(QStringLiteral("autoclose"))->setChecked(m_tags->autoClose());
    // Qt has flipped the check mark before triggered is emitted, so isChecked() already gives the
    // state the user wants. The spelling switch below relies on the same order.
    setHandler(QStringLiteral("autoclose"), [this] {
        m_tags->setAutoClose(entry(QStringLiteral("autoclose"))->isChecked());
        TagSettings::autoClose.write(m_profile, m_tags->autoClose());
    });
    setHandler(QStringLiteral("partner"), [this] { m_tags->goToPartner(); });
    // Made before the site links and the accessibility check, which both take it by reference.
    m_check = std::make_unique<CheckHost>(*m_textArea, *m_buffer, this, m_profile,
                                          [this] { return m_document.encoding(); }, entry(QStringLiteral("checkrunning")));
    // Index 0 puts the check's label to the left of the encoding label added earlier.
    statusBar()->insertPermanentWidget(0, m_check->label());
    m_siteLinks = std::make_unique<site::SiteLinks>(m_check->check(), [this] { return m_document.docpath(); });
    m_document.addObserver(m_siteLinks.get());
    m_folderCheck = std::make_unique<site::FolderHost>(this, m_chooser, m_document, *m_buffer,
                                                       [this] { return m_document.encoding(); }, m_siteLinks.get());
    setHandler(QStringLiteral("checkfolder"), [this] { m_folderCheck->chooseAndCheck(); });
    setHandler(QStringLiteral("checklist"), [this] { m_check->openList(); });
    setHandler(QStringLiteral("checkrunning"), [this] { m_check->toggleRunning(); });
    // Ansicht › Rechtschreibung prüfen: on unless the profile says it was switched off.
    m_spelling = std::make_unique<SpellingHost>(*m_textArea, *m_buffer, [this](const QString &note) {
        m_document.notes().setPage(StatusNotes::Page::Spelling, note);
    });
    m_document.addObserver(m_spelling.get());
    const bool spellingOn = kSpellingSwitch.read(m_profile);
    m_spelling->setEnabled(spellingOn);
    entry(QStringLiteral("spelling"))->setChecked(spellingOn);
    setHandler(QStringLiteral("spelling"), [this] {
        const bool on = entry(QStringLiteral("spelling"))->isChecked();
        m_spelling->setEnabled(on);
        kSpellingSwitch.write(m_profile, on);
    });
    setHandler(QStringLiteral("nextmisspelt"), [this] {
        // After a hit the selection starts at the word just found, so repeating the command goes
        // on from that word.
        const std::optional<PageWord> next = m_spelling->checker().nextMarked(m_buffer->selStart());
        if (!next) {
            m_document.notes().pass(QStringLiteral("Keine weiteren Rechtschreibfehler."));
            return;
        }
        m_buffer->setSelStart(next->start);
        // The end lies one past the last character: a word from 10 to 15 gives a selection of 5.
        m_buffer->setSelLength(next->end - next->start);
    });
    // Fehlerliste › Rechtschreibung zeigen: a row for each misspelt word, at its first place.
    m_check->setSpellingRows(
        [this] {
            std::vector<CheckWindow::ExtraRow> rows;
            for (const SpellChecker::MarkedWord &w : m_spelling->checker().markedWords()) {
                const int line = m_buffer->lineAt(w.start);
                const QString word = QStringLiteral("„%1“").arg(w.text);
                rows.push_back({line + 1, w.start - m_buffer->lineStart(line) + 1,
                                w.count > 1 ? QStringLiteral("%1 (%2-mal)").arg(word).arg(w.count) : word});
            }
            return rows;
        },
        [this](int index) {
            // The words are fetched anew, not kept from when the rows were built. The list may
            // have become shorter since, so an index past its end selects nothing.
            const std::vector<SpellChecker::MarkedWord> words = m_spelling->checker().markedWords();
            if (index < 0 || index >= int(words.size()))
                return;
            m_buffer->setSelStart(words[size_t(index)].start);
            m_buffer->setSelLength(words[size_t(index)].end - words[size_t(index)].start);
        });
    // Ansicht › Barrierefreiheit prüfen, and laufend: off unless the profile says it was switched on.
    m_accessibility = std::make_unique<AccessibilityHost>(*m_preview, *m_buffer, *m_check, m_profile,
                                                          entry(QStringLiteral("a11yrunning")));
    setHandler(QStringLiteral("a11ycheck"), [this] { m_accessibility->checkNow(); });
    setHandler(QStringLiteral("a11yrunning"), [this] { m_accessibility->toggleRunning(); });
}

// Takes back the constructor's addObserver() calls while the observers still exist; otherwise
// m_document would keep pointers to destroyed objects as the members go. An observer added in the
// constructor needs its line here.
MainWindow::~MainWindow()
{
    m_document.removeObserver(m_spelling.get());
    m_document.removeObserver(m_siteLinks.get());
    m_document.removeObserver(m_preview.get());
}

Buffer &MainWindow::buffer()
{
    return *m_buffer;
}

// Turns the rows into menus in table order. A parent's row must come before its children: with no
// parent found, a menu or command lands on the menu bar itself, and a separator has nothing to be
// added to, so it always needs a known parent.
void MainWindow::buildMenus()
{
    QHash<QString, QMenu *> menus;
    for (const MenuRow &row : menuRows()) {
        const QString name = QString::fromUtf8(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        QMenu *parent = menus.value(QString::fromUtf8(row.parent));
        QAction *action = nullptr;
        switch (row.kind) {
        case MenuRow::Menu: {
            QMenu *menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            // The menu's own action is stored like any entry, which lets setEntryEnabled() switch
            // a whole menu by its name.
            action = menu->menuAction();
            break;
        }
        case MenuRow::Separator:
            action = parent->addSeparator();
            break;
        case MenuRow::Command:
        case MenuRow::Toggle:
            action = parent ? parent->addAction(caption) : menuBar()->addAction(caption);
            action->setCheckable(row.kind == MenuRow::Toggle);
            // An empty string means no shortcut. The pointer itself must not be null, as its first
            // character is read.
            if (*row.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            // The menu's keys must work while the focus is anywhere in the window.
            action->setShortcutContext(Qt::WindowShortcut);
            connect(action, &QAction::triggered, this, [this, name] { run(name); });
            break;
        }
        action->setObjectName(name);
        action->setEnabled(row.enabled);
        m_entries.insert(name, action);
    }
}

void MainWindow::setHandler(const QString &name, std::function<void()> handler)
{
    m_handlers.insert(name, std::move(handler));
}

void MainWindow::run(const QString &name)
{
    // An unknown name yields an empty function, so an entry without a handler does nothing. The
    // local copy stays valid even if the handler changes m_handlers while it runs.
    if (const auto handler = m_handlers.value(name))
        handler();
}

// Needs the finished constructor, as it uses m_dialogs, m_recovery and the menu entries.
void MainWindow::load(const QStringList &arguments)
{
    m_dialogs->loadBrowserPath();
    m_helpFilePath = runtimeFile(QStringLiteral("quorta.qhc"));
    // Also disables "edit" and "display", through the rule in setEntryEnabled().
    setEntryEnabled(QStringLiteral("words"), false);
    setEntryEnabled(QStringLiteral("effects"), false);
    showMaximized();
    layoutTextArea();
    setEntryEnabled(QStringLiteral("prefs"), false);
    // Over the shown window; a page that came back is not replaced by a new one.
    const bool restored = RecoveryOffer(journalFolder::defaultPath(), m_messages, m_document,
                                        [this] { return m_recovery->journalNow(); })
                              .run();
    // The whole command line must equal /NEW, in either case: "/new" starts a page, while "/new
    // a.html" is joined to "/NEW A.HTML" and does not.
    if (!restored && arguments.join(QLatin1Char(' ')).toUpper() == QLatin1String("/NEW"))
        m_document.newdoc();
}

void MainWindow::setEntryEnabled(const QString &name, bool enabled)
{
    // A name without an entry is passed over silently.
    if (QAction *action = m_entries.value(name))
        action->setEnabled(enabled);
    // Editing and viewing need a page, exactly as the Text menu does.
    if (name == QLatin1String("words")) {
        setEntryEnabled(QStringLiteral("edit"), enabled);
        setEntryEnabled(QStringLiteral("display"), enabled);
    }
}

void MainWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void MainWindow::layoutTextArea()
{
    // A minimized window has no room; the text area keeps its size until there is some.
    if (m_textHost->width() <= 0 || m_textHost->height() <= 0)
        return;
    m_buffer->setSize(m_textHost->width(), m_textHost->height());
}

void MainWindow::showStatus(const QString &text)
{
    // Shown without a timeout, the message stays until another replaces it or it is cleared.
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text);
    // Notes shown together may run past the bar's width; the whole line stays readable here.
    statusBar()->setToolTip(text);
    updateStatusBar();
}

void MainWindow::showEncoding(const QString &name)
{
    m_encodingLabel->setText(name);
    updateStatusBar();
}

void MainWindow::updateStatusBar()
{
    // Without a page and a note the bar would only take room from the text area.
    statusBar()->setVisible(!m_encodingLabel->text().isEmpty() || !statusBar()->currentMessage().isEmpty());
}

void MainWindow::endProgram()
{
    m_endProgram();
}

// The document decides whether the window may close; when windowClose() returns false, the ignored
// event keeps the window open.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_document.windowClose())
        event->accept();
    else
        event->ignore();
}

} // namespace quorta
