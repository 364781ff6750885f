#pragma once

#include <QString>

namespace quorta {

class DocumentCommands;
class MessageBox;

// The start-up offer: each journal that a program left behind when it ended out of order is
// offered, newest first; Ja brings its page back, Nein deletes it.
class RecoveryOffer
{
public:
    RecoveryOffer(const QString &folder, MessageBox &messages, DocumentCommands &document);
    // True when a page came back.
    bool run();

    static QString question(const QString &name, qint64 whenMs);

private:
    QString m_folder;
    MessageBox &m_messages;
    DocumentCommands &m_document;
};

} // namespace quorta
