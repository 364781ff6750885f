#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace quorta {

// The user's own words: UTF-8, one a line, read at start and written whole and atomically
// (owner only) when a word is added. A list that cannot be read as such is never overwritten.
class WordList
{
public:
    enum class State {
        Fine,       // read, or not there yet
        Damaged,    // not UTF-8 text, NUL bytes, or far too large
        Unreadable, // there, but cannot be opened
    };
    // Larger than any list typed by hand; bigger files are taken as damaged.
    static constexpr qint64 kLargestFile = qint64(32) << 20;

    // $XDG_DATA_HOME/quorta/woerterbuch.txt (else ~/.local/share/...), looked up on every call.
    static QString defaultPath();

    explicit WordList(QString path);

    State load();
    State state() const { return m_state; }
    bool contains(const QString &word) const { return m_words.contains(word); }
    // Keeps the word; false when the file is not written (its state, or the disk, forbids).
    bool add(const QString &word);
    QString path() const { return m_path; }
    qsizetype size() const { return m_words.size(); }
    // The status note about the list; empty while all is well.
    QString note() const { return m_note; }

private:
    bool write();

    QString m_path;
    State m_state = State::Fine;
    QStringList m_order;
    QSet<QString> m_words;
    QString m_note;
};

} // namespace quorta
