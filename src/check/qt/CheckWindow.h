#pragma once

#include "check/CheckMessage.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace quorta {

// The "Fehlerliste" tool window: the check's messages as Zeile, Spalte, Art, Meldung in text
// order. Enter or a double click on a row asks for a jump to its place.
class CheckWindow final : public QDialog
{
    Q_OBJECT

public:
    // jump gets the row's index into the messages last given, whose places the owner keeps up
    // with the text.
    CheckWindow(QWidget *mainWindow, std::function<void(int index)> jump);

    // Shows the messages; note is a line under them (cut, keys without text, too deep, off).
    void setMessages(const std::vector<CheckMessage> &messages, const QString &note);
    // Only the line under the messages, which stay as they are.
    void setNote(const QString &note);
    // Opens over the main window; placed beside it the first time, then where the user left it.
    void open(const QWidget *mainWindow);

    // A row of another check beside the messages (the spell check's words), placed by its caller.
    struct ExtraRow
    {
        int line = 0;
        int column = 0;
        QString text;
    };
    // The misspelt words as rows of kind "Rechtschreibung", asked for whenever the list is
    // filled with the box "Rechtschreibung zeigen" on; jump gets a row's index among them.
    void setSpellingRows(std::function<std::vector<ExtraRow>()> rows, std::function<void(int index)> jump);

    QTreeWidget *list() const { return m_list; }
    QCheckBox *notesBox() const { return m_notes; }
    QCheckBox *spellingBox() const { return m_spellingBox; }
    QCheckBox *accessibilityOnlyBox() const { return m_accessibilityOnly; }
    QLabel *noteLine() const { return m_note; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();
    void jumpTo(int row);

    std::function<void(int index)> m_jump;
    QTreeWidget *m_list;
    QCheckBox *m_notes;
    QCheckBox *m_spellingBox;
    std::function<std::vector<ExtraRow>()> m_spellingRows;
    std::function<void(int index)> m_spellingJump;
    QCheckBox *m_accessibilityOnly;
    QLabel *m_note;
    std::vector<CheckMessage> m_messages;
    // The rows' messages, as the box lets them through; -1 - k for the k-th spelling row.
    std::vector<int> m_rows;
    bool m_placed = false;
};

} // namespace quorta
