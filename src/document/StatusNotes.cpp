/*
 * Keeps one text for each page kind and one passing text. Each change ends in update(), which
 * works the line out anew and tells the window only when it differs.
 */
#include "document/StatusNotes.h"

#include <QStringList>

namespace quorta {

StatusNotes::StatusNotes(DocumentWindow &window) : m_window(window)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { timeUp(); });
}

void StatusNotes::setPage(Page kind, const QString &text)
{
    m_page[size_t(kind)] = text;
    update();
}

void StatusNotes::newPage()
{
    for (Page kind : {Page::Restored, Page::Encoding, Page::LongLines})
        m_page[size_t(kind)].clear();
    update();
}

void StatusNotes::pass(const QString &text, int ms)
{
    m_passing = text;
    // Starting a running timer begins its time anew, so what was left of an earlier note's time
    // cannot cut this one short.
    if (text.isEmpty())
        m_timer.stop();
    else
        m_timer.start(ms);
    update();
}

void StatusNotes::timeUp()
{
    m_timer.stop();
    m_passing.clear();
    update();
}

void StatusNotes::update()
{
    QString line = m_passing;
    if (line.isEmpty()) {
        QStringList notes;
        for (const QString &note : m_page)
            if (!note.isEmpty())
                notes << note;
        line = notes.join(kJoin);
    }
    // Said once: a window that was told a note is not told it again.
    if (line == m_shown)
        return;
    m_shown = line;
    m_window.showStatus(line);
}

} // namespace quorta
