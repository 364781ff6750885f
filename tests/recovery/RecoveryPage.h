#pragma once

#include "document/DocumentCommands.h"
#include "text/MemoryBuffer.h"
#include "recovery/JournalReader.h"
#include "recovery/RecoveryKeeper.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QFile>
#include <memory>
#include <ostream>

namespace quorta::testing {

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One program's page as the document commands and the recovery keeper see it, on the in-memory
// buffer, keeping its journal in folder.
struct RecoveryPage
{
    explicit RecoveryPage(const QString &folder)
        : keeper(std::make_unique<RecoveryKeeper>(buffer, doc, folder))
    {
    }

    void open(const QString &path)
    {
        chooser.answers.push_back(path);
        doc.opendoc();
    }
    // Typed at the caret, then what the event loop does after a key.
    void type(const QString &text)
    {
        buffer.setSelText(text);
        keeper->catchUp();
    }
    // Everything handed to the journal is on the disk, and its failures are told.
    void sync()
    {
        keeper->catchUp();
        keeper->writer().waitUntilWritten();
        QCoreApplication::processEvents();
    }
    QString journalPath() { return keeper->writer().path(); }
    std::optional<RecoveredPage> journal() { return readJournal(readBytes(journalPath())); }

    MemoryBuffer buffer;
    FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    FakeMessageBox messages;
    FakeWindow window;
    DocumentCommands doc{buffer, dialog, messages, window};
    std::unique_ptr<RecoveryKeeper> keeper;
};

} // namespace quorta::testing
