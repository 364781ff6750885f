#include "FindWindowHost.h"

#include "FindForm.h"

#include <QAction>

namespace quorta {

FindWindowHost::FindWindowHost(Buffer &buffer, QWidget *mainWindow, QAction *pageEntry,
                               std::function<void(const QString &)> showStatus)
    : m_finder(buffer), m_mainWindow(mainWindow), m_pageEntry(pageEntry), m_showStatus(std::move(showStatus))
{
    if (m_pageEntry)
        connect(m_pageEntry, &QAction::enabledChanged, this, [this] { followPage(); });
}

FindWindowHost::~FindWindowHost()
{
    // The window acts on the buffer, which may go before the main window deletes its children.
    delete m_form.data();
}

FindForm *FindWindowHost::window() const
{
    return m_form;
}

FindForm *FindWindowHost::form()
{
    if (!m_form) {
        m_form = new FindForm(m_finder, m_mainWindow);
        followPage();
    }
    return m_form;
}

void FindWindowHost::followPage()
{
    if (m_form)
        m_form->setPageOpen(!m_pageEntry || m_pageEntry->isEnabled());
}

void FindWindowHost::open()
{
    form()->open(m_mainWindow);
}

void FindWindowHost::findNext()
{
    if (!m_finder.hasLastSearch()) {
        open();
        return;
    }
    const QString note = m_finder.findNext(m_finder.lastSearch());
    form()->showNote(note);
    if (m_form->isVisible() || !m_showStatus)
        return;
    // Without the window the note goes to the main window; a silent success takes it away.
    if (!note.isEmpty() || m_statusShown) {
        m_showStatus(note);
        m_statusShown = !note.isEmpty();
    }
}

} // namespace quorta
