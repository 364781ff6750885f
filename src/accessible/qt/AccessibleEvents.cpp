#include "accessible/qt/AccessibleEvents.h"

#include "accessible/qt/TextAreaAccessible.h"

#include <QAccessibleEvent>
#include <QTimer>
#include <Qsci/qsciscintillabase.h>

namespace quorta {

namespace {

void *documentOf(QsciScintillaBase &area)
{
    return reinterpret_cast<void *>(area.SendScintilla(QsciScintillaBase::SCI_GETDOCPOINTER));
}

} // namespace

AccessibleEvents &AccessibleEvents::of(QsciScintillaBase &area)
{
    if (auto *existing = area.findChild<AccessibleEvents *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    TextAreaAccessible::installFactory();
    return *new AccessibleEvents(area);
}

AccessibleEvents::AccessibleEvents(QsciScintillaBase &area) : QObject(&area), m_area(area), m_index(area)
{
    QAccessible::installActivationObserver(this);
    // Only the "before" notifications come (see TextArea): the others would make QScintilla count
    // the characters from the start of the text on every key.
    connect(&m_area, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                modified(position, type, length);
            });
    listen(QAccessible::isActive());
}

AccessibleEvents::~AccessibleEvents()
{
    QAccessible::removeActivationObserver(this);
}

void AccessibleEvents::accessibilityActiveChanged(bool active)
{
    listen(active);
}

void AccessibleEvents::listen(bool on)
{
    if (on == m_listening)
        return;
    m_listening = on;
    if (!on) {
        disconnect(m_updated);
        m_pending = {};
        return;
    }
    m_document = documentOf(m_area);
    m_caret = m_selStart = m_selEnd = -1;
    m_updated = connect(&m_area, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { updated(); });
}

void AccessibleEvents::modified(int position, int type, int length)
{
    const bool insert = type & QsciScintillaBase::SC_MOD_BEFOREINSERT;
    if (!insert && !(type & QsciScintillaBase::SC_MOD_BEFOREDELETE))
        return;
    // Watched even while nobody listens: a few bytes read per edit spare a rebuild of the whole
    // index when someone starts to.
    if (!m_listening) {
        if (insert)
            m_index.noteInsert(position, length);
        else
            m_index.noteDelete(position, length);
        return;
    }
    flush();
    noteDocument();
    // The offset of the change is the same before and after it lands.
    m_pending.kind = insert ? Pending::Inserted : Pending::Removed;
    m_pending.offset = m_index.unitsOf(position);
    m_pending.position = position;
    m_pending.length = length;
    m_pending.document = m_document;
    if (insert) {
        m_index.noteInsert(position, length);
    } else {
        if (length <= kMaxEventBytes)
            m_pending.removed = m_index.bytesAsText(position, position + length);
        m_index.noteDelete(position, length);
    }
    if (!m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_flushQueued = false;
            flush();
            sendCaretAndSelection();
        });
    }
}

void AccessibleEvents::flush()
{
    Pending p = std::exchange(m_pending, Pending{});
    if (p.kind == Pending::None || p.document != documentOf(m_area) || p.length > kMaxEventBytes)
        return;
    if (p.kind == Pending::Inserted) {
        QAccessibleTextInsertEvent event(&m_area, p.offset, m_index.bytesAsText(p.position, p.position + p.length));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextRemoveEvent event(&m_area, p.offset, p.removed);
        QAccessible::updateAccessibility(&event);
    }
}

void AccessibleEvents::updated()
{
    flush();
    noteDocument();
    sendCaretAndSelection();
}

void AccessibleEvents::noteDocument()
{
    void *document = documentOf(m_area);
    if (document == m_document)
        return;
    // A page was opened or made anew in a document of its own, whose index is fresh. The old text
    // is gone without a notification, so only the caret is told.
    m_document = document;
    m_index.documentReplaced();
    m_pending = {};
    m_caret = m_selStart = m_selEnd = -1;
}

void AccessibleEvents::sendCaretAndSelection()
{
    const long caretBytes = m_area.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long anchorBytes = m_area.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    const int caret = m_index.unitsOf(caretBytes);
    const int anchor = anchorBytes == caretBytes ? caret : m_index.unitsOf(anchorBytes);
    const int start = qMin(caret, anchor);
    const int end = qMax(caret, anchor);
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
