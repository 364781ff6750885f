#include "RecoveryKeeper.h"

#include "JournalFormat.h"

#include "document/DocumentCommands.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace quorta {

RecoveryKeeper::RecoveryKeeper(Buffer &buffer, DocumentCommands &document, const QString &folder)
    : m_buffer(buffer),
      m_document(document),
      // A piece asks for the next turn itself (copyPiece()), a catch-up outside a turn too.
      m_turns([this] {
          afterEdits();
          return false;
      }),
      m_writer(folder, [this] {
          // From the writer's thread: the note waits for the event loop.
          QMetaObject::invokeMethod(&m_turns, [this] { noteFailure(); }, Qt::QueuedConnection);
      })
{
    m_buffer.edits().add(this);
    m_document.addObserver(this);
}

RecoveryKeeper::~RecoveryKeeper()
{
    m_buffer.edits().remove(this);
    m_document.removeObserver(this);
    m_writer.remove();
}

void RecoveryKeeper::schedule()
{
    m_turns.start();
}

void RecoveryKeeper::catchUp()
{
    afterEdits();
    while (m_copying)
        copyPiece();
}

bool RecoveryKeeper::journalNow()
{
    catchUp();
    m_writer.waitUntilWritten();
    noteFailure();
    return m_active && !m_gaveUp;
}

EditNeeds RecoveryKeeper::needs() const
{
    // While a snapshot is copied, what an edit removes below the frontier is still to be copied.
    return {false, m_copying ? std::numeric_limits<qint64>::max() : 0};
}

void RecoveryKeeper::edited(const Edit &edit)
{
    if (m_copying) {
        if (edit.removedBytes.size() == edit.removed) {
            copyBefore(edit);
            m_held.push_back({edit.at, edit.removed, edit.inserted.toByteArray()});
        } else {
            // Its removed bytes were not kept: the snapshot starts again.
            stopCopying();
            m_active = false;
        }
    }
    // The journal being replaced keeps up too, until the new one is written.
    if (m_active) {
        m_writer.edit(edit.at, edit.removed, edit.inserted);
        m_logBytes += edit.inserted.size() + 8;
    }
    schedule();
}

void RecoveryKeeper::replaced()
{
    // The log cannot say what a whole new text is; a snapshot of it can.
    stopCopying();
    m_active = false;
    schedule();
}

void RecoveryKeeper::settled()
{
    stopCopying();
    m_active = false;
    m_gaveUp = false;
    // A fresh journal is tried for the next change: the note's cause has gone.
    m_document.notes().setPage(StatusNotes::Page::Recovery, QString());
    m_writer.remove();
}

void RecoveryKeeper::stopCopying()
{
    m_copying = false;
    m_pieces.clear();
    m_held.clear();
    m_header.clear();
}

void RecoveryKeeper::copyDown(qint64 at)
{
    if (at >= m_frontier)
        return;
    m_pieces.push_front(m_buffer.utf8Range(at, m_frontier - at));
    m_frontier = at;
}

void RecoveryKeeper::copyBefore(const Edit &edit)
{
    if (edit.at >= m_frontier)
        return;
    // Before the edit, [at, frontier) held the removed bytes and then what now follows the
    // inserted ones.
    const qint64 wanted = m_frontier - edit.at;
    QByteArray piece = edit.removedBytes.first(std::min(wanted, edit.removed)).toByteArray();
    if (wanted > edit.removed)
        piece += m_buffer.utf8Range(edit.at + edit.inserted.size(), wanted - edit.removed);
    m_pieces.push_front(std::move(piece));
    m_frontier = edit.at;
}

void RecoveryKeeper::copyPiece()
{
    // An insertion the text area has not told yet is told now, before the frontier is read.
    m_buffer.utf8Length();
    const qint64 from = std::max<qint64>(m_frontier - kPieceBytes, 0);
    copyDown(from);
    if (m_frontier == 0)
        finishSnapshot();
    else
        schedule();
}

void RecoveryKeeper::finishSnapshot()
{
    m_copying = false;
    std::vector<QByteArray> pieces(std::make_move_iterator(m_pieces.begin()), std::make_move_iterator(m_pieces.end()));
    m_pieces.clear();
    m_writer.start(std::move(m_header), std::move(pieces));
    for (const Held &edit : m_held)
        m_writer.edit(edit.at, edit.removed, edit.inserted);
    m_logBytes = 0;
    for (const Held &edit : m_held)
        m_logBytes += edit.inserted.size() + 8;
    m_held.clear();
    m_writer.caret(m_buffer.selStart(), m_buffer.selLength());
    m_active = true;
}

void RecoveryKeeper::ended()
{
    m_ended = true;
    settled();
}

void RecoveryKeeper::afterEdits()
{
    m_turns.stop();
    noteFailure();
    // Unchanged pages (and the edits of opening one or making a new one) need no journal.
    if (m_document.changed() != 1 || m_gaveUp || m_ended)
        return;
    if (m_copying) {
        copyPiece();
        return;
    }
    if (!m_active || m_logBytes > std::max(m_snapshotBytes, kMinLogBytes)) {
        begin();
        return;
    }
    m_writer.caret(m_buffer.selStart(), m_buffer.selLength());
}

void RecoveryKeeper::begin()
{
    const qint64 total = m_buffer.utf8Length();
    journal::Header header;
    header.startedMs = QDateTime::currentMSecsSinceEpoch();
    header.path = m_document.docpath();
    header.identity = m_document.fileIdentity();
    header.encoding = m_document.encoding();
    header.snapshotBytes = total;
    header.selStart = m_buffer.selStart();
    header.selLength = m_buffer.selLength();
    m_header = journal::headerPayload(header);
    m_copying = true;
    m_frontier = total;
    m_snapshotBytes = total;
    copyPiece();
}

void RecoveryKeeper::noteFailure()
{
    const QString reason = m_writer.takeFailure();
    if (reason.isEmpty())
        return;
    // Said once; editing goes on without a journal until the page settles.
    m_active = false;
    m_gaveUp = true;
    m_document.notes().setPage(StatusNotes::Page::Recovery,
                               QStringLiteral("Wiederherstellung nicht möglich: %1").arg(reason));
}

} // namespace quorta
