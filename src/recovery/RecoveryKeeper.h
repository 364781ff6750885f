#pragma once

#include "JournalWriter.h"

#include "editor/Buffer.h"
#include "editor/DocumentObserver.h"

#include <QTimer>

namespace quorta {

class DocumentCommands;
class DocumentWindow;

// Keeps the page's unsaved edits in the recovery journal: a snapshot when the page first
// changes after it was opened or saved, then each edit as it comes, and a new snapshot once the
// edits outgrow the page. Gone when the page settles (saved, closed, replaced) or this ends.
class RecoveryKeeper final : public EditListener, public DocumentObserver
{
public:
    // Below this the edits never cost a new snapshot: small pages would take one at every key.
    static constexpr qint64 kMinLogBytes = qint64(1) << 20;

    RecoveryKeeper(Buffer &buffer, DocumentCommands &document, DocumentWindow &window, const QString &folder);
    // An end in order: the journal goes.
    ~RecoveryKeeper() override;
    RecoveryKeeper(const RecoveryKeeper &) = delete;
    RecoveryKeeper &operator=(const RecoveryKeeper &) = delete;

    void edited(qint64 at, qint64 removed, QByteArrayView inserted) override;
    void replaced() override;
    void settled() override;
    void ended() override;

    JournalWriter &writer() { return m_writer; }
    // Does at once what the next turn of the event loop would: for tests and measurements.
    void catchUp() { afterEdits(); }

private:
    void schedule();
    void afterEdits();
    void begin();
    void noteFailure();

    Buffer &m_buffer;
    DocumentCommands &m_document;
    DocumentWindow &m_window;
    QTimer m_timer;
    bool m_active = false;
    bool m_gaveUp = false;
    bool m_ended = false;
    qint64 m_logBytes = 0;
    qint64 m_snapshotBytes = 0;
    // Last, so that its thread ends before what its failure handler reaches.
    JournalWriter m_writer;
};

} // namespace quorta
