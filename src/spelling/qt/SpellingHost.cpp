/*
 * Runs the spell check of a page in short slices between other work on the GUI thread. Work
 * reported by the checker passes through schedule(), which starts m_urgent for the lines on screen
 * and m_idle for the rest; both end in timedSlice(), and idleGate() tells m_idle when it may go
 * on. chooseDictionary() reads the page's language and has a worker open the files;
 * dictionaryReady() then hands the engine to the checker and builds the suggestion worker.
 * m_dictionary, m_files and m_missing record that choice and must change together.
 */
#include "spelling/qt/SpellingHost.h"

#include "text/PageLimits.h"
#include "text/qt/TextArea.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QWindow>

#include <algorithm>

namespace quorta {
namespace {

// The page's start, where its html element stands.
constexpr int kHeadUnits = 65536;

} // namespace

SpellingHost::SpellingHost(TextArea &area, Buffer &buffer, NoteSink note, QString wordListPath, QObject *parent)
    : QObject(parent), m_area(area), m_buffer(buffer), m_note(std::move(note)), m_marks(area),
      m_list(std::move(wordListPath)), m_checker(buffer, m_marks, m_list),
      m_urgent([this] {
          timedSlice(true);
          // The slice's own result is dropped here: what counts for this runner is whether lines
          // on screen still wait, not whether the page has work elsewhere.
          return m_checker.hasVisibleWork();
      }),
      m_idle([this] { return timedSlice(false); })
{
    // Loaded before updateNote() below, which reads the list's note.
    m_list.load();
    m_idle.setGate([this](qint64 lateMs) { return idleGate(lateMs); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Stored before windowChanged(), which reads it through windowActive().
        m_applicationActive = state == Qt::ApplicationActive;
        windowChanged();
    });
    m_language.setSingleShot(true);
    connect(&m_language, &QTimer::timeout, this, [this] { chooseDictionary(); });
    m_buffer.edits().add(this);
    m_checker.setWorkHandler([this] { schedule(); });
    // A lang inside the page: that language's dictionary, opened off the GUI thread at its first word.
    m_checker.setOtherLanguages(
        [folder = DictionaryChoice::folder()](const QString &language) {
            const std::optional<DictionaryFiles> files = DictionaryChoice::findOwn(language, folder);
            // An empty name stands for a language without a dictionary of its own.
            return files ? files->name : QString();
        },
        [this](const QString &name) { openOtherLanguage(name); });
    // Asked again only after a scroll: on a long line each question may lay the line out anew.
    m_checker.setScreenHandler([this] {
        // Kept until screenChanged() or pageReplaced() resets it, so many questions between two
        // scrolls cost one layout.
        if (!m_shown)
            m_shown = m_area.shownRange();
        return *m_shown;
    });
    // A scroll brings lines on screen that may not be checked yet.
    connect(&m_area, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (!(updated & (QsciScintillaBase::SC_UPDATE_V_SCROLL | QsciScintillaBase::SC_UPDATE_H_SCROLL)))
            return;
        screenChanged();
    });
    // A long line shows more or less of itself: the part on screen is read again.
    connect(&m_area, &TextArea::viewportResizing, this, [this] { screenChanged(); });
    m_area.addMenuProvider(this, [this](QMenu &menu, int position) { return menuEntries(menu, position); });
    m_area.addInputWatcher(this, [this](QEvent::Type) { heardInput(); });
    updateNote();
    chooseDictionary();
}

SpellingHost::~SpellingHost()
{
    // The buffer's edit feed and the text area's hooks refer to this object, so both let go of it
    // before its members are destroyed.
    m_buffer.edits().remove(this);
    m_area.removeHooks(this);
}

void SpellingHost::pageReplaced()
{
    // The remembered range belongs to the old page. The dictionary is chosen before the checker
    // hears of the new page, so it doesn't begin with one meant for another language.
    m_shown.reset();
    chooseDictionary();
    m_checker.pageReplaced();
}

void SpellingHost::edited(const Edit &edit)
{
    // Bytes, a unit's at most three: an edit this near the start may touch the html element.
    if (edit.at < qint64(kHeadUnits) * 3)
        m_language.start(kLanguageMs);
}

void SpellingHost::chooseDictionary()
{
    // A direct call, as from pageReplaced(), makes a pending reading needless.
    m_language.stop();
    const QString language = DictionaryChoice::pageLanguage(m_buffer.textRange(0, kHeadUnits));
    const std::optional<DictionaryFiles> files = DictionaryChoice::find(language, DictionaryChoice::folder());
    const QString name = files ? files->name : DictionaryChoice::kFallback;
    // The same name needs nothing more if its dictionary is being opened, is open or is known to
    // be missing. Without this test each pause after typing near the page's start would throw the
    // engine away and open it again.
    if (name == m_dictionary && (m_opening.isBusy() || m_checker.hasDictionary() || m_missing))
        return;
    // Name and files are set before the worker starts, because dictionaryReady() reads both when
    // the engine arrives.
    m_dictionary = name;
    m_files = files;
    m_suggestions.reset();
    m_checker.setDictionary(nullptr);
    // The one still opening is for another language.
    m_opening.cancel();
    if (!files) {
        m_missing = true;
        updateNote();
        return;
    }
    // Opening takes a tenth of a second or more; the window goes on meanwhile.
    m_opening.run([files = *files] { return SpellEngine::open(files); },
                  [this](std::unique_ptr<SpellEngine> engine) { dictionaryReady(std::move(engine)); });
}

void SpellingHost::openOtherLanguage(const QString &name)
{
    // The first request for a name finds a null pointer in the map and makes the worker; later
    // ones use it again. All of them share m_otherLane.
    std::unique_ptr<Worker> &worker = m_otherOpening[name];
    if (!worker)
        worker = std::make_unique<Worker>(m_otherLane);
    const std::optional<DictionaryFiles> files = DictionaryChoice::files(name, DictionaryChoice::folder());
    // A null engine is passed on to the checker as well, so it hears of a failure too.
    worker->run([files] { return files ? SpellEngine::open(*files) : nullptr; },
                [this, name](std::unique_ptr<SpellEngine> engine) { m_checker.addDictionary(name, std::move(engine)); });
}

void SpellingHost::dictionaryReady(std::unique_ptr<SpellEngine> engine)
{
    m_missing = !engine;
    if (engine) {
        // m_files holds a value here: the worker is started only with files found, and a choice
        // without files cancels it first.
        const DictionaryFiles files = *m_files;
        // The suggestion worker gets a function that opens engines by name, since the engine at
        // hand moves into the checker below. The page's own name uses the files already chosen;
        // other names are looked up in the folder.
        m_suggestions = std::make_unique<SuggestionWorker>(
            [files, folder = DictionaryChoice::folder()](const QString &name) {
                if (name == files.name)
                    return SpellEngine::open(files);
                const std::optional<DictionaryFiles> other = DictionaryChoice::files(name, folder);
                return other ? SpellEngine::open(*other) : nullptr;
            },
            files.name);
    }
    m_checker.setDictionary(std::move(engine), m_dictionary);
    updateNote();
    schedule();
}

// Collects what there is to tell and sends it as one line. With nothing to tell the sink gets an
// empty text, which replaces the last note. A missing dictionary is mentioned only while the check
// is on.
void SpellingHost::updateNote()
{
    QStringList notes;
    if (m_missing && m_checker.isEnabled())
        notes << QStringLiteral("Kein Wörterbuch für %1 gefunden: die Rechtschreibprüfung ist aus.").arg(m_dictionary);
    if (!m_list.note().isEmpty())
        notes << m_list.note();
    notes << m_checker.listNotes();
    m_note(notes.join(QStringLiteral(" ")));
}

void SpellingHost::setEnabled(bool on)
{
    m_checker.setEnabled(on);
    if (!on) {
        m_urgent.stop();
        m_idle.stop();
    }
    updateNote();
}

void SpellingHost::heardInput()
{
    m_quiet.noteInput();
}

void SpellingHost::screenChanged()
{
    // Reset first, so that a question about the screen asked from here on gets the new range.
    m_shown.reset();
    if (m_checker.hasVisibleWork())
        m_urgent.restart(0);
}

void SpellingHost::schedule()
{
    // Restarted even if no work is left, so the quiet is counted from the latest change.
    m_quiet.restart();
    if (!m_checker.hasWork())
        return;
    // A key's own words are checked already; the screen may still wait after a switch or a paste.
    if (m_checker.hasVisibleWork())
        m_urgent.restart(0);
    m_idle.start(kBeatMs);
}

bool SpellingHost::timedSlice(bool onlyVisible)
{
    QElapsedTimer timer;
    timer.start();
    const bool more = m_checker.slice(kSliceMs, onlyVisible);
    // Nanoseconds to milliseconds: 12500000 become 12.5.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    m_longestSliceMs = std::max(m_longestSliceMs, ms);
    ++m_slices;
    return more;
}

int SpellingHost::idleGate(qint64 lateMs)
{
    // Minimising tells the window, not the application: heard from the first turn on.
    if (!m_windowWatched) {
        // The native window may not exist yet and the handle is then null, so each turn tries
        // again until the connection is made once.
        if (QWindow *window = m_area.window()->windowHandle()) {
            connect(window, &QWindow::windowStateChanged, this, [this] { windowChanged(); });
            m_windowWatched = true;
        }
    }
    // The gate's inputs are brought up to date before it is asked for the wait.
    m_rest.setWindowActive(windowActive());
    m_rest.setLargePage(m_buffer.utf8Length() > pageLimits::kLargeDocumentBytes);
    return m_rest.wait(lateMs);
}

bool SpellingHost::windowActive() const
{
    // Until the application has said otherwise it counts as active: a window that was never
    // shown (a test's) still gets its page checked.
    return m_applicationActive && !m_area.window()->isMinimized();
}

void SpellingHost::windowChanged()
{
    // setWindowActive() stands first because it must run in any case; the tests after it only
    // decide whether the idle runner starts.
    if (m_rest.setWindowActive(windowActive()) && m_rest.windowActive() && m_checker.hasWork())
        m_idle.start(kBeatMs);
}

// Handles events for up to 5 ms a turn until no dictionary is being opened and no work is left. A
// check that is turned off counts as settled. With ms at 0 the loop never runs and the answer is
// false.
bool SpellingHost::settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bool loading = m_opening.isBusy();
        for (const auto &[name, worker] : m_otherOpening)
            loading = loading || worker->isBusy();
        if (!loading && (!m_checker.hasWork() || !m_checker.isEnabled()))
            return true;
        // Work is left but neither runner is active, so the rest is started without a delay.
        if (!loading && !m_idle.isActive() && !m_urgent.isActive())
            m_idle.start(0);
    }
    return false;
}

QList<QAction *> SpellingHost::menuEntries(QMenu &menu, int position)
{
    if (!m_checker.isEnabled() || !m_checker.hasDictionary())
        return {};
    const std::optional<PageWord> word = m_checker.markedWordAt(position);
    if (!word)
        return {};
    QList<QAction *> entries;
    std::optional<QStringList> suggestions;
    if (m_suggestions)
        suggestions = m_suggestions->suggest(word->text, kSuggestionWait, m_checker.dictionaryFor(*word));
    // No answer in time, no suggestion worker and an empty answer all show the same disabled
    // entry.
    if (!suggestions || suggestions->isEmpty()) {
        auto *none = new QAction(QStringLiteral("Keine Vorschläge"), &menu);
        none->setEnabled(false);
        entries << none;
    } else {
        for (QString s : std::as_const(*suggestions)) {
            // The period after the word stays the one it has.
            if (word->period && s.endsWith(QLatin1Char('.')))
                s.chop(1);
            if (s == word->text)
                continue;
            // A single '&' in an action's text marks a shortcut letter, so "R&B" is given as
            // "R&&B". The lambda keeps the plain text for the page.
            auto *action = new QAction(QString(s).replace(QLatin1Char('&'), QStringLiteral("&&")), &menu);
            action->setObjectName(QStringLiteral("suggestion"));
            connect(action, &QAction::triggered, this, [this, w = *word, s] { m_checker.replace(w, s); });
            entries << action;
        }
    }
    auto *separator = new QAction(&menu);
    separator->setSeparator(true);
    entries << separator;
    auto *add = new QAction(QStringLiteral("Ins Wörterbuch aufnehmen"), &menu);
    add->setObjectName(QStringLiteral("addword"));
    // The word is copied into the lambda, because it runs after this method has returned. The note
    // is renewed as adding may change what the list has to tell.
    connect(add, &QAction::triggered, this, [this, w = *word] {
        m_checker.addToList(w);
        updateNote();
    });
    entries << add;
    auto *ignore = new QAction(QStringLiteral("Ignorieren"), &menu);
    ignore->setObjectName(QStringLiteral("ignoreword"));
    connect(ignore, &QAction::triggered, this, [this, w = *word] { m_checker.ignore(w); });
    entries << ignore;
    return entries;
}

} // namespace quorta
