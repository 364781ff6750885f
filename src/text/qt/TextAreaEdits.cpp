/*
 * Gathers Scintilla's announcements of coming changes into finished edits and keeps the UTF-16
 * index informed on the way. modified() measures what a removal is about to take, as that text is
 * soon gone; settle() reads the inserted text, which exists only after landing, and tells the
 * feed. In between, one held edit is the shared state, so settling has to come before the hold is
 * reused.
 */
#include "text/qt/TextAreaEdits.h"

#include "text/qt/Utf16Index.h"

#include <QString>
#include <Qsci/qsciscintillabase.h>

namespace quorta {

TextAreaEdits::TextAreaEdits(QsciScintillaBase &area, Utf16Index &index) : m_area(area), m_index(index)
{
    // The only connection to the text area's change notices; every listener goes through the feed.
    m_modified = QObject::connect(&m_area, &QsciScintillaBase::SCN_MODIFIED, &m_context,
                                  [this](int position, int type, const char *, int length, int, int, int, int,
                                         int, int) { modified(type, position, length); });
}

TextAreaEdits::~TextAreaEdits()
{
    QObject::disconnect(m_modified);
}

long TextAreaEdits::lineOf(long pos) const
{
    return m_area.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
}

void TextAreaEdits::modified(int type, long pos, long length)
{
    const bool insert = type & QsciScintillaBase::SC_MOD_BEFOREINSERT;
    if (!insert && !(type & QsciScintillaBase::SC_MOD_BEFOREDELETE))
        return;
    // A typed over selection comes as a removal, then an insertion at its place: one edit.
    const bool joins = insert && m_holding && m_held.inserted == 0 && m_held.at == pos;
    // The held edit has landed by now and the new one has not, so its positions still fit the
    // text.
    if (!joins)
        settle();
    // Ahead of the return below, so the index also hears of changes in a replacement or with no
    // listener.
    if (insert)
        m_index.noteInsert(pos, length);
    else
        m_index.noteDelete(pos, length);
    if (m_quiet == 0 && m_replacing == 0)
        m_feed.tellChanging();
    if (m_replacing > 0 || m_feed.isEmpty() || length <= 0)
        return;
    if (insert) {
        if (!joins) {
            m_held = Held{};
            m_held.at = pos;
        }
        // The removal's fields stay: three bytes typed over five at 10 give at 10, removed 5,
        // inserted 3.
        m_held.inserted = length;
    } else {
        const EditNeeds needs = m_feed.needs();
        m_held = Held{};
        m_held.at = pos;
        m_held.removed = length;
        // Counted while the line ends still exist: removing "a\r\nb" gives 1.
        m_held.linesRemoved = int(lineOf(pos + length) - lineOf(pos));
        m_held.utf16 = needs.utf16;
        // Without the index the removal's UTF-16 length is counted from its bytes.
        const bool bytesForUnits = needs.utf16 && m_index.isAway();
        if (length <= needs.removedBytes || bytesForUnits) {
            // One byte extra for the NUL that SCI_GETTEXTRANGE appends.
            m_held.removedBytes = QByteArray(length + 1, Qt::Uninitialized);
            m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, pos, pos + length, m_held.removedBytes.data());
            m_held.removedBytes.chop(1);
        }
        // For example, "é😀" is six bytes but three units.
        if (bytesForUnits)
            m_held.removedUnits = int(QString::fromUtf8(m_held.removedBytes).size());
        else if (needs.utf16)
            m_held.removedUnits = m_index.unitsOf(pos + length) - m_index.unitsOf(pos);
    }
    m_holding = true;
    // One queued call serves all changes until it runs.
    if (!m_posted) {
        m_posted = true;
        QMetaObject::invokeMethod(
            &m_context, [this] { m_posted = false; settle(); }, Qt::QueuedConnection);
    }
}

void TextAreaEdits::settle()
{
    // With the index away the edit stays held for a later call.
    if (!m_holding || m_index.isAway())
        return;
    // Emptied before telling, so a listener that calls settle() again does not get this edit
    // twice.
    m_holding = false;
    const Held held = std::move(m_held);
    m_held = Held{};
    QByteArray inserted;
    if (held.inserted > 0) {
        inserted = QByteArray(held.inserted + 1, Qt::Uninitialized);
        m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, held.at, held.at + held.inserted, inserted.data());
        inserted.chop(1);
    }
    Edit edit;
    edit.at = held.at;
    edit.removed = held.removed;
    edit.inserted = inserted;
    edit.removedBytes = held.removedBytes;
    edit.line = int(lineOf(held.at));
    edit.linesRemoved = held.linesRemoved;
    edit.linesInserted = held.inserted > 0 ? int(lineOf(held.at + held.inserted) - edit.line) : 0;
    // The text before the edit is as it was, so its UTF-16 place is too.
    if (held.utf16 || (held.removed == 0 && m_feed.needs().utf16)) {
        edit.position = m_index.unitsOf(held.at);
        edit.removedUnits = held.removed > 0 ? held.removedUnits : 0;
        edit.insertedUnits = held.inserted > 0 ? m_index.unitsOf(held.at + held.inserted) - edit.position : 0;
    }
    m_feed.tellEdited(edit);
}

void TextAreaEdits::beginReplace()
{
    // An earlier edit is told by itself, before the replacement starts.
    settle();
    ++m_replacing;
}

void TextAreaEdits::endReplace()
{
    --m_replacing;
    // Nested replacements are told once, by the outermost.
    if (m_replacing == 0)
        m_feed.tellReplaced();
}

void TextAreaEdits::documentReplaced()
{
    // Dropped untold, since its positions would be read from the new document.
    m_holding = false;
    m_held = Held{};
    m_index.documentReplaced();
}

} // namespace quorta
