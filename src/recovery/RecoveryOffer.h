#pragma once

#include <QString>

#include <functional>

namespace quorta {

class DocumentCommands;
class MessageBox;

// The start-up offer: each journal that a program left behind when it ended out of order is
// offered, newest first; Ja brings its page back, Nein deletes it.
class RecoveryOffer
{
public:
    // journalNow writes the restored page's own journal at once and says whether it is on the
    // disk; only then does the old one go (without it, the old one goes right away).
    RecoveryOffer(const QString &folder, MessageBox &messages, DocumentCommands &document,
                  std::function<bool()> journalNow = {});
    // True when a page came back.
    bool run();

    static QString question(const QString &name, qint64 whenMs);

private:
    QString m_folder;
    MessageBox &m_messages;
    DocumentCommands &m_document;
    std::function<bool()> m_journalNow;
};

} // namespace quorta
