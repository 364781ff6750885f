#include "RecoveryOffer.h"

#include "JournalFolder.h"
#include "JournalReader.h"

#include "document/DocumentCommands.h"
#include "platform/MessageBox.h"
#include "platform/Quoted.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

namespace quorta {
namespace {

QString pageName(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("Unbenannt") : QFileInfo(path).fileName();
}

} // namespace

RecoveryOffer::RecoveryOffer(const QString &folder, MessageBox &messages, DocumentCommands &document,
                             std::function<bool()> journalNow)
    : m_folder(folder), m_messages(messages), m_document(document), m_journalNow(std::move(journalNow))
{
}

QString RecoveryOffer::question(const QString &name, qint64 whenMs)
{
    const QString when = QDateTime::fromMSecsSinceEpoch(whenMs).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    return QStringLiteral("Quorta wurde nicht ordnungsgemäß beendet. Ungespeicherte Änderungen an %1 vom %2 "
                          "wiederherstellen?")
        .arg(quoted(name), when);
}

bool RecoveryOffer::run()
{
    bool restoredAny = false;
    for (LockedJournal &journal : journalFolder::staleJournals(m_folder)) {
        std::optional<RecoveredPage> page = readJournal(journal.read());
        if (!page) {
            // Not even the header survived: there is nothing in it to bring back.
            journal.remove();
            continue;
        }
        const QString path = page->header.path;
        if (m_messages.show(question(pageName(path), journal.modifiedMs()), MessageBox::YesNo,
                            QStringLiteral("Wiederherstellung"))
            != MessageBox::Yes) {
            journal.remove();
            continue;
        }
        QStringList notes;
        DocumentCommands::RestoredPage restored;
        restored.docpath = path;
        restored.identity = page->header.identity;
        restored.encoding = page->header.encoding;
        restored.selStart = page->selStart;
        restored.selLength = page->selLength;
        if (!path.isEmpty() && changedOnDisk(path, page->header.identity)) {
            // Saving must not replace the newer file without a word: the page comes back unnamed.
            restored.docpath.clear();
            notes << QStringLiteral("%1 wurde inzwischen außerhalb von Quorta geändert; die Seite ist "
                                    "unbenannt wiederhergestellt")
                         .arg(quoted(pageName(path)));
        }
        if (page->damaged)
            notes << QStringLiteral("Die Wiederherstellungsdatei war beschädigt; wiederhergestellt ist der Text bis "
                                    "zur beschädigten Stelle");
        QByteArray text = std::move(page->text);
        const qsizetype size = text.size();
        const bool done = m_document.restore(
            restored, [&text](QByteArray &piece) { piece.swap(text); return true; }, size);
        if (!done)
            continue; // kept for the next start
        // A crash between the two must still find the page: the old journal stays when the new
        // one could not be written (the keeper's note says why).
        if (!m_journalNow || m_journalNow())
            journal.remove();
        // About the page that came back, so it stays with it.
        m_document.notes().setPage(StatusNotes::Page::Restored, notes.join(QStringLiteral(". ")));
        restoredAny = true;
    }
    return restoredAny;
}

} // namespace quorta
