/*
 * Reports a text area's edits, caret and selection to Qt's accessibility layer. Edits come in
 * through the area's edit feed and go out at once as removals and insertions; the caret follows
 * from a timer after the edit or from Scintilla's update signal. Both ways end in
 * sendCaretAndSelection, which compares with the offsets last seen, so whichever comes second
 * stays silent. Those offsets belong to one document and are reset when another takes its place.
 */
#include "accessible/qt/AccessibleEvents.h"

#include "accessible/qt/TextAreaAccessible.h"
#include "text/qt/TextArea.h"

#include <QAccessibleEvent>
#include <QTimer>

namespace quorta {

namespace {

// The pointer serves only to tell one document from another and is never followed.
void *documentOf(QsciScintillaBase &area)
{
    return reinterpret_cast<void *>(area.SendScintilla(QsciScintillaBase::SCI_GETDOCPOINTER));
}

} // namespace

AccessibleEvents &AccessibleEvents::of(TextArea &area)
{
    if (auto *existing = area.findChild<AccessibleEvents *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    TextAreaAccessible::installFactory();
    return *new AccessibleEvents(area);
}

AccessibleEvents::AccessibleEvents(TextArea &area) : QObject(&area), m_area(area)
{
    QAccessible::installActivationObserver(this);
    m_area.edits().feed().add(this);
    // As a child, this object is deleted by the area's QObject base, when the area's own members
    // are already gone. It therefore leaves the feed on this signal, and the flag keeps the
    // destructor from touching the feed again.
    connect(&m_area, &TextArea::destroying, this, [this] {
        m_area.edits().feed().remove(this);
        m_areaGone = true;
    });
    // The observer hears only of changes, so a technology that was active before must be asked for
    // here.
    listen(QAccessible::isActive());
}

AccessibleEvents::~AccessibleEvents()
{
    if (!m_areaGone)
        m_area.edits().feed().remove(this);
    QAccessible::removeActivationObserver(this);
}

Utf16Index &AccessibleEvents::index()
{
    return m_area.index();
}

void AccessibleEvents::accessibilityActiveChanged(bool active)
{
    listen(active);
}

void AccessibleEvents::listen(bool on)
{
    // A repeated call would otherwise connect the update signal a second time.
    if (on == m_listening)
        return;
    m_listening = on;
    if (!on) {
        disconnect(m_updated);
        return;
    }
    m_document = documentOf(m_area);
    // No real offset is -1, so the first update reports the caret wherever it stands.
    m_caret = m_selStart = m_selEnd = -1;
    m_updated = connect(&m_area, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { updated(); });
}

EditNeeds AccessibleEvents::needs() const
{
    if (!m_listening)
        return {};
    return {true, kMaxEventBytes};
}

void AccessibleEvents::edited(const Edit &edit)
{
    if (!m_listening || edit.position < 0)
        return;
    // A replacement sends both events at the same position, the removal first, so that a listener
    // can follow the text step by step.
    if (edit.removed > 0 && edit.removed <= kMaxEventBytes) {
        QAccessibleTextRemoveEvent event(&m_area, edit.position, QString::fromUtf8(edit.removedBytes));
        QAccessible::updateAccessibility(&event);
    }
    if (!edit.inserted.isEmpty() && edit.inserted.size() <= kMaxEventBytes) {
        QAccessibleTextInsertEvent event(&m_area, edit.position, QString::fromUtf8(edit.inserted));
        QAccessible::updateAccessibility(&event);
    }
    // The caret after the edit, once the key that made it is done.
    if (!m_caretQueued) {
        // Several edits before the timer fires share one caret report.
        m_caretQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_caretQueued = false;
            // Listening may have stopped since the timer was set.
            if (m_listening)
                sendCaretAndSelection();
        });
    }
}

void AccessibleEvents::replaced()
{
    // The old text is gone without an edit of its own, so only the caret is told.
    m_caret = m_selStart = m_selEnd = -1;
    m_document = documentOf(m_area);
}

void AccessibleEvents::updated()
{
    m_area.edits().settle();
    noteDocument();
    sendCaretAndSelection();
}

void AccessibleEvents::noteDocument()
{
    void *document = documentOf(m_area);
    if (document == m_document)
        return;
    // A page was opened or made anew in a document of its own.
    m_document = document;
    m_caret = m_selStart = m_selEnd = -1;
}

void AccessibleEvents::sendCaretAndSelection()
{
    Utf16Index &index = m_area.index();
    const long caretBytes = m_area.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long anchorBytes = m_area.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    const int caret = index.unitsOf(caretBytes);
    const int anchor = anchorBytes == caretBytes ? caret : index.unitsOf(anchorBytes);
    const int start = qMin(caret, anchor);
    const int end = qMax(caret, anchor);
    // A caret moving from 7 to 8 without a selection is no selection change, but 3 to 7 collapsing
    // to 7 is, and goes out as an empty range.
    const bool selectionChanged = (start != end || m_selStart != m_selEnd) && (start != m_selStart || end != m_selEnd);
    m_selStart = start;
    m_selEnd = end;
    if (selectionChanged) {
        QAccessibleTextSelectionEvent event(&m_area, start, end);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    }
    if (caret != m_caret) {
        m_caret = caret;
        QAccessibleTextCursorEvent event(&m_area, caret);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace quorta
