/*
 * Turns edits, caret moves and the user's commands into work for the preview pane. Each trigger
 * asks the schedule for a step, and act() carries it out: arm m_turn to wait, render, or just
 * refresh the notes. render() hands the text over and reports the start; the pane later answers
 * through rendered(), which asks for the next step. The pane is made only on demand by pane(), so
 * code that can run earlier has to cope with none. Caret moves take their own way, through the
 * follower and the element marks.
 */
#include "PreviewHost.h"

#include "RemotePane.h"
#include "html/ElementPath.h"
#include "text/Buffer.h"
#include "text/qt/TextArea.h"

#include <QAction>

namespace quorta {

PreviewHost::PreviewHost(TextArea &area, Buffer &buffer, QWidget *mainWindow, std::function<QString()> docpath,
                         QAction *entry)
    : m_area(area), m_buffer(buffer), m_mainWindow(mainWindow), m_docpath(std::move(docpath)), m_entry(entry),
      // The schedule says when; a wait it asks for re-arms the turn.
      m_turn([this] {
          act(m_schedule.due(m_clock.elapsed(), length(), keyBusy()));
          return false;
      })
{
    // Started before the listeners are added, because changing() reads the elapsed time.
    m_clock.start();
    m_buffer.edits().add(this);
    connect(&m_area, &QsciScintilla::cursorPositionChanged, this, &PreviewHost::caretMoved);
    m_area.addInputWatcher(this, [this](QEvent::Type type) { heardInput(type); });
}

PreviewHost::~PreviewHost()
{
    m_buffer.edits().remove(this);
    m_area.removeHooks(this);
}

bool PreviewHost::isShown() const
{
    return m_pane && m_pane->isVisible();
}

bool PreviewHost::isLive() const
{
    // renderNow() and setRenderHidden() work through this test: without their flags render() would
    // return at once for a hidden window.
    return isShown() || (m_pane && (m_renderHidden || m_renderOnce));
}

bool PreviewHost::keyBusy() const
{
    return m_input.keyBusy();
}

void PreviewHost::heardInput(QEvent::Type type)
{
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::MouseButtonPress)
        m_follower.newAction();
    if (type == QEvent::KeyPress)
        m_input.noteKey();
}

void PreviewHost::toggle()
{
    if (isShown()) {
        // RemotePane's hide() does not call the closed handler, as a close by the user does, so
        // hidden() has to be called here.
        m_pane->hide();
        hidden();
        return;
    }
    pane().show();
    if (m_entry)
        m_entry->setChecked(true);
    act(m_schedule.shown(length(), keyBusy()));
    showNotes();
}

PreviewPane &PreviewHost::pane()
{
    if (!m_pane) {
        // The web engine starts here, at the first showing (or check), in a process of its own.
        m_pane = m_makePane ? m_makePane() : std::make_unique<RemotePane>();
        // Has to come before the helper starts: RemotePane gathers the main window's keys here and
        // sends them only in its greeting.
        m_pane->placeBeside(m_mainWindow);
        m_pane->setHandlers({
            [this] { hidden(); },
            [this] { refresh(); },
            [this](bool ok) { rendered(ok); },
            [this] {
                if (m_docpath().isEmpty() && !m_unsavedAsked) {
                    m_unsavedAsked = true;
                    showNotes();
                }
            },
            [this](const QString &path) { showSource(path); },
            [this](quint64 run, bool ok, const QByteArray &answer) {
                if (m_auditedHook)
                    m_auditedHook(run, ok, answer);
            },
        });
    }
    return *m_pane;
}

void PreviewHost::setRenderHidden(bool on)
{
    m_renderHidden = on;
    if (on && !isShown())
        renderNow();
}

void PreviewHost::renderNow()
{
    pane();
    // Lets render() through for a hidden window this once; rendered() clears it again.
    m_renderOnce = !isShown();
    act(m_schedule.requested());
}

void PreviewHost::showSource(const QString &path)
{
    // Read from today's text: the page clicked may be a rendering behind it, and then the path
    // leads to the element now in its place, or nowhere.
    const html::TagPlace place = html::ElementPlaces(m_buffer.text()).place(path);
    if (!place.found())
        return;
    m_buffer.setSelStart(place.start);
    m_area.ensureCursorVisible();
    if (m_mainWindow)
        m_mainWindow->activateWindow();
    m_buffer.setFocus();
}

qsizetype PreviewHost::length() const
{
    return m_area.byteLength();
}

void PreviewHost::showNotes()
{
    if (!m_pane)
        return;
    QStringList notes;
    if (m_schedule.onRequest())
        notes << kOnRequestNote;
    if (m_unsavedAsked)
        notes << kUnsavedNote;
    m_pane->setNote(notes.join(QStringLiteral(" – ")));
}

void PreviewHost::hidden()
{
    if (!m_renderHidden)
        m_turn.stop();
    // The helper drops the page while hidden: it is rendered again at the next showing.
    m_schedule.dropped();
    if (m_entry)
        m_entry->setChecked(false);
}

void PreviewHost::pageReplaced()
{
    const QString docpath = m_docpath();
    // The exchange stands first, so the flag is cleared even when the path has changed too.
    if (std::exchange(m_textReplaced, false) || docpath != m_shownDocpath) {
        m_shownDocpath = docpath;
        if (m_pane)
            m_pane->forgetPage();
    }
    changing();
    m_follower.reset(m_buffer.selStart());
    m_marksFound = false;
}

void PreviewHost::changing()
{
    m_follower.edited();
    const UpdateSchedule::Step step = m_schedule.changed(m_clock.elapsed(), length());
    // The schedule hears of each change even while the window is hidden. With a turn already armed
    // the step is dropped, since the turn asks due() anew when it fires.
    if (isLive() && !m_turn.isActive())
        act(step);
}

void PreviewHost::caretMoved()
{
    if (!isShown())
        return;
    const int pos = m_buffer.selStart();
    // The scan reads the whole text, so it waits for the first far jump and is not repeated until
    // render() or pageReplaced() clears the flag.
    if (!m_marksFound && m_follower.isFar(pos)) {
        m_marksFound = true;
        m_marks = ElementMarks::scan(m_buffer.text());
        m_follower.setMarks(m_marks.positions());
    }
    const auto mark = m_follower.moved(pos);
    if (!mark)
        return;
    // With three marks, 0 to 2 lead to an element, while -1 or 3 goes to the page's top.
    if (*mark < 0 || size_t(*mark) >= m_marks.marks.size())
        m_pane->showTop();
    else
        m_pane->showElement(m_marks.marks[size_t(*mark)].name, m_marks.marks[size_t(*mark)].ordinal);
}

void PreviewHost::act(UpdateSchedule::Step step)
{
    if (!m_pane)
        return;
    switch (step.kind) {
    case UpdateSchedule::Step::Idle:
        showNotes();
        break;
    case UpdateSchedule::Step::Wait:
        m_turn.restart(step.waitMs);
        break;
    case UpdateSchedule::Step::Render:
        render();
        break;
    }
}

void PreviewHost::refresh()
{
    act(m_schedule.requested());
}

void PreviewHost::render()
{
    if (!isLive())
        return;
    m_turn.stop();
    // The text is handed over as UTF-8 bytes, served in the file's encoding; the renderer parses and lays it out in its own process.
    m_pane->showPage(m_docpath(), m_buffer.utf8Range(0, m_buffer.utf8Length()), m_encoding());
    // Counted as started only after the handover; a failure inside RemotePane's showPage() is
    // answered from the event loop, so finished() still comes after this.
    m_schedule.started();
    m_renderedRevision = m_buffer.edits().revision();
    m_marksFound = false;
    m_unsavedAsked = false;
    showNotes();
}

void PreviewHost::rendered(bool ok)
{
    // Cleared before the hook, so that a renderNow() called from it keeps its own flag.
    m_renderOnce = false;
    if (m_renderedHook)
        m_renderedHook(ok, m_renderedRevision);
    act(m_schedule.finished(m_clock.elapsed(), length(), keyBusy(), ok));
}

} // namespace quorta
