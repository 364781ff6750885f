/*
 * Reads the user's word list into memory and writes the whole file anew when a word is added. A
 * set answers lookups, and a list holds the same words in the order in which they are written.
 * load() sets the state that add() obeys: unless it is Fine, new words live in memory and the file
 * is left alone.
 */
#include "spelling/WordList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace quorta {

QString WordList::defaultPath()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/quorta/woerterbuch.txt");
}

WordList::WordList(QString path) : m_path(std::move(path)) {}

WordList::State WordList::load()
{
    m_order.clear();
    m_words.clear();
    m_note.clear();
    m_state = State::Fine;
    QFile file(m_path);
    // A missing file is an empty list; the first add() creates it with its folder.
    if (!file.exists())
        return m_state;
    const QString name = QDir::toNativeSeparators(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_state = State::Unreadable;
        m_note = QStringLiteral("Die eigene Wortliste %1 kann nicht gelesen werden; neue Wörter gelten nur bis "
                                "zum Programmende.").arg(name);
        return m_state;
    }
    // The size is tested before reading, so that a huge file is not loaded first.
    bool damaged = file.size() > kLargestFile;
    QString text;
    if (!damaged) {
        const QByteArray bytes = file.readAll();
        QStringDecoder decode(QStringDecoder::Utf8);
        text = decode(bytes);
        damaged = decode.hasError() || bytes.contains('\0') || file.error() != QFile::NoError;
    }
    if (damaged) {
        m_state = State::Damaged;
        m_note = QStringLiteral("Die eigene Wortliste %1 ist beschädigt und bleibt unverändert; neue Wörter "
                                "gelten nur bis zum Programmende.").arg(name);
        return m_state;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also takes the '\r' of Windows line ends. A repeated word keeps its first
        // place.
        const QString word = line.trimmed().toString();
        if (!word.isEmpty() && !m_words.contains(word)) {
            m_words.insert(word);
            m_order << word;
        }
    }
    return m_state;
}

bool WordList::add(const QString &word)
{
    const QString w = word.trimmed();
    if (w.isEmpty() || m_words.contains(w))
        return m_state == State::Fine;
    m_words.insert(w);
    m_order << w;
    if (m_state != State::Fine)
        return false;
    if (write())
        return true;
    // The state stays Fine, so the next new word tries the whole list again, this one included.
    m_note = QStringLiteral("Die eigene Wortliste %1 kann nicht geschrieben werden; das Wort gilt nur bis zum "
                            "Programmende.").arg(QDir::toNativeSeparators(m_path));
    return false;
}

bool WordList::write()
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file that replaces the old list in commit(); a return before
    // that leaves the old list as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner only before any word is in it: the list may say more about its owner than it seems.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray bytes;
    for (const QString &w : std::as_const(m_order))
        bytes += w.toUtf8() + '\n';
    if (file.write(bytes) != bytes.size())
        return false;
    if (!file.commit())
        return false;
    // A write that succeeds takes back the note of an earlier failure.
    m_note.clear();
    return true;
}

} // namespace quorta
