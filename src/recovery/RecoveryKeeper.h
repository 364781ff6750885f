#pragma once

#include "JournalWriter.h"

#include "text/Buffer.h"
#include "document/DocumentObserver.h"
#include "schedule/IdleRunner.h"

#include <deque>
#include <vector>

namespace quorta {

class DocumentCommands;

// Keeps the page's unsaved edits in the recovery journal: a snapshot when the page first
// changes after it was opened or saved, then each edit as it comes, and a new snapshot once the
// edits outgrow the page. Gone when the page settles (saved, closed, replaced) or this ends.
// The snapshot is copied between keys, a piece per turn of the event loop from the end of the
// page toward its start, so that typing at the end of a large page never waits for it; an edit
// before the part still to copy first takes the bytes it would change.
class RecoveryKeeper final : public EditListener, public DocumentObserver
{
public:
    // Below this the edits never cost a new snapshot: small pages would take one at every key.
    static constexpr qint64 kMinLogBytes = qint64(1) << 20;
    // The snapshot's piece per turn: well below a millisecond.
    static constexpr qint64 kPieceBytes = qint64(256) << 10;

    RecoveryKeeper(Buffer &buffer, DocumentCommands &document, const QString &folder);
    // An end in order: the journal goes.
    ~RecoveryKeeper() override;
    RecoveryKeeper(const RecoveryKeeper &) = delete;
    RecoveryKeeper &operator=(const RecoveryKeeper &) = delete;

    void edited(const Edit &edit) override;
    void replaced() override;
    EditNeeds needs() const override;
    void settled() override;
    void ended() override;

    JournalWriter &writer() { return m_writer; }
    // Does at once what the next turns of the event loop would: for tests and measurements.
    void catchUp();
    // Journals the changed page at once and waits until it is on the disk: before a journal it
    // takes over from goes. False when it could not be written.
    bool journalNow();
    // Nothing left to copy or to write.
    bool idle() const { return !m_copying && !m_turns.isActive() && m_writer.idle(); }

private:
    void schedule();
    void afterEdits();
    void begin();
    void copyPiece();
    // Copies the part of the snapshot that lies at or after at in the content, whose bytes are
    // still where they were.
    void copyDown(qint64 at);
    // Copies the part of the snapshot that an edit just changed, as it was before it.
    void copyBefore(const Edit &edit);
    void finishSnapshot();
    void stopCopying();
    void noteFailure();

    Buffer &m_buffer;
    DocumentCommands &m_document;
    // The turn after the edits: the snapshot's next piece, or the caret.
    IdleRunner m_turns;
    bool m_active = false;
    bool m_gaveUp = false;
    bool m_ended = false;
    qint64 m_logBytes = 0;
    qint64 m_snapshotBytes = 0;
    // The snapshot being copied: its header, the bytes [0, m_frontier) still to copy (they are
    // where they were), the pieces copied, and the edits since, held for the new journal.
    struct Held
    {
        qint64 at;
        qint64 removed;
        QByteArray inserted;
    };
    bool m_copying = false;
    QByteArray m_header;
    qint64 m_frontier = 0;
    std::deque<QByteArray> m_pieces;
    std::vector<Held> m_held;
    // Last, so that its thread ends before what its failure handler reaches.
    JournalWriter m_writer;
};

} // namespace quorta
