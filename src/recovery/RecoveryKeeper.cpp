#include "RecoveryKeeper.h"

#include "JournalFormat.h"

#include "editor/DocumentCommands.h"
#include "editor/DocumentWindow.h"

#include <QDateTime>

namespace quorta {

RecoveryKeeper::RecoveryKeeper(Buffer &buffer, DocumentCommands &document, DocumentWindow &window,
                               const QString &folder)
    : m_buffer(buffer),
      m_document(document),
      m_window(window),
      m_writer(folder, [this] {
          // From the writer's thread: the note waits for the event loop.
          QMetaObject::invokeMethod(&m_timer, [this] { noteFailure(); }, Qt::QueuedConnection);
      })
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { afterEdits(); });
    m_buffer.setEditListener(this);
    m_document.setObserver(this);
}

RecoveryKeeper::~RecoveryKeeper()
{
    m_buffer.setEditListener(nullptr);
    m_document.setObserver(nullptr);
    m_writer.remove();
}

void RecoveryKeeper::schedule()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::edited(qint64 at, qint64 removed, QByteArrayView inserted)
{
    // Before the first snapshot the edits need no record: the snapshot will hold them.
    if (m_active) {
        m_writer.edit(at, removed, inserted);
        m_logBytes += inserted.size() + 8;
    }
    schedule();
}

void RecoveryKeeper::replaced()
{
    // The log cannot say what a whole new text is; a snapshot of it can.
    m_active = false;
    schedule();
}

void RecoveryKeeper::settled()
{
    m_active = false;
    m_gaveUp = false;
    m_writer.remove();
}

void RecoveryKeeper::ended()
{
    m_ended = true;
    settled();
}

void RecoveryKeeper::afterEdits()
{
    m_timer.stop();
    noteFailure();
    // Unchanged pages (and the edits of opening one or making a new one) need no journal.
    if (m_document.changed() != 1 || m_gaveUp || m_ended)
        return;
    if (!m_active || m_logBytes > std::max(m_snapshotBytes, kMinLogBytes)) {
        begin();
        return;
    }
    m_writer.caret(m_buffer.selStart(), m_buffer.selLength());
}

void RecoveryKeeper::begin()
{
    std::vector<QByteArray> pieces;
    qint64 total = 0;
    m_buffer.writeContent([&](QByteArrayView utf8) {
        pieces.push_back(utf8.toByteArray());
        total += utf8.size();
        return true;
    });
    journal::Header header;
    header.startedMs = QDateTime::currentMSecsSinceEpoch();
    header.path = m_document.docpath();
    header.identity = m_document.fileIdentity();
    header.encoding = m_document.encoding();
    header.snapshotBytes = total;
    header.selStart = m_buffer.selStart();
    header.selLength = m_buffer.selLength();
    m_writer.start(journal::headerPayload(header), std::move(pieces));
    m_active = true;
    m_logBytes = 0;
    m_snapshotBytes = total;
}

void RecoveryKeeper::noteFailure()
{
    const QString reason = m_writer.takeFailure();
    if (reason.isEmpty())
        return;
    // Said once; editing goes on without a journal until the page settles.
    m_active = false;
    m_gaveUp = true;
    m_window.showStatus(QStringLiteral("Wiederherstellung nicht möglich: %1").arg(reason));
}

} // namespace quorta
