#include "PreviewHost.h"

#include "PreviewBrowser.h"
#include "PreviewWindow.h"
#include "text/qt/TextArea.h"
#include "preview/PreviewMarkup.h"

#include <QAction>
#include <QEvent>
#include <QThread>

namespace quorta {

PreviewHost::PreviewHost(TextArea &area, Buffer &buffer, QWidget *mainWindow, std::function<QString()> docpath,
                         QAction *entry)
    : m_area(area), m_buffer(buffer), m_mainWindow(mainWindow), m_docpath(std::move(docpath)), m_entry(entry)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        act(m_schedule.due(m_clock.elapsed(), m_area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), keyBusy()));
    });
    m_buffer.edits().add(this);
    connect(&m_area, &QsciScintilla::cursorPositionChanged, this, &PreviewHost::caretMoved);
    m_area.installEventFilter(this);
    m_area.viewport()->installEventFilter(this);
}

PreviewHost::~PreviewHost()
{
    m_buffer.edits().remove(this);
    delete m_window.data();
}

PreviewWindow *PreviewHost::window() const
{
    return m_window;
}

bool PreviewHost::isShown() const
{
    return m_window && m_window->isVisible();
}

bool PreviewHost::keyBusy() const
{
    // A nested event loop (a message box, a menu) may run inside a key's handling.
    return m_inKey || QThread::currentThread()->loopLevel() > 1;
}

bool PreviewHost::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::MouseButtonPress)
        m_follower.newAction();
    if (type == QEvent::KeyPress && !m_inKey) {
        m_inKey = true;
        // Runs once the key's handling has returned to the event loop.
        QMetaObject::invokeMethod(this, [this] { m_inKey = false; }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void PreviewHost::toggle()
{
    if (isShown()) {
        m_window->hide();
        hidden();
        return;
    }
    if (!m_window) {
        m_window = new PreviewWindow(m_mainWindow);
        m_window->placeBeside(m_mainWindow);
        connect(m_window, &PreviewWindow::closed, this, &PreviewHost::hidden);
        connect(m_window, &PreviewWindow::refreshRequested, this, &PreviewHost::render);
    }
    m_window->show();
    if (m_entry)
        m_entry->setChecked(true);
    act(m_schedule.shown(m_area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), keyBusy()));
    if (m_schedule.onRequest())
        m_window->setNote(requestNote());
}

QString PreviewHost::requestNote() const
{
    return m_schedule.slow() ? kSlowNote : kOnRequestNote;
}

void PreviewHost::hidden()
{
    m_timer.stop();
    if (m_entry)
        m_entry->setChecked(false);
}

void PreviewHost::pageReplaced()
{
    changing();
    m_follower.reset(m_buffer.selStart());
}

void PreviewHost::changing()
{
    m_follower.edited();
    const UpdateSchedule::Step step =
        m_schedule.changed(m_clock.elapsed(), m_area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (isShown() && !m_timer.isActive())
        act(step);
}

void PreviewHost::caretMoved()
{
    if (!isShown())
        return;
    if (const auto mark = m_follower.moved(m_buffer.selStart()))
        m_window->showMark(*mark);
}

void PreviewHost::act(UpdateSchedule::Step step)
{
    if (!m_window)
        return;
    switch (step.kind) {
    case UpdateSchedule::Step::Idle:
        if (m_schedule.onRequest() && m_schedule.stale())
            m_window->setNote(requestNote());
        break;
    case UpdateSchedule::Step::Wait:
        m_timer.start(step.waitMs);
        break;
    case UpdateSchedule::Step::Render:
        render();
        break;
    }
}

void PreviewHost::render()
{
    if (!isShown())
        return;
    m_timer.stop();
    QElapsedTimer took;
    took.start();
    const int length = m_buffer.length();
    const bool cut = length > UpdateSchedule::kRenderLimit;
    QString text;
    if (cut) {
        text = m_buffer.textRange(0, int(UpdateSchedule::kRenderLimit));
        // Ends before a tag rather than inside one.
        const qsizetype lt = text.lastIndexOf(QLatin1Char('<'));
        if (lt > text.size() / 2)
            text.truncate(lt);
    } else {
        text = m_buffer.text();
    }
    const PreviewMarkup page = PreviewMarkup::prepare(text);
    text.clear();
    m_window->browser().setDocpath(m_docpath());
    m_window->showPage(page);
    m_follower.setMarks(page.marks);
    m_schedule.rendered(took.elapsed());

    QStringList notes;
    if (m_schedule.onRequest())
        notes << requestNote();
    if (cut)
        notes << kCutNote;
    if (page.pictures && m_docpath().isEmpty())
        notes << kUnsavedNote;
    m_window->setNote(notes.join(QStringLiteral(" – ")));
}

} // namespace quorta
