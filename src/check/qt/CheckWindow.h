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

    QTreeWidget *list() const { return m_list; }
    QCheckBox *notesBox() const { return m_notes; }
    QLabel *noteLine() const { return m_note; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();
    void jumpTo(int row);

    std::function<void(int index)> m_jump;
    QTreeWidget *m_list;
    QCheckBox *m_notes;
    QLabel *m_note;
    std::vector<CheckMessage> m_messages;
    // The rows' messages, as the box lets them through.
    std::vector<int> m_rows;
    bool m_placed = false;
};

} // namespace quorta
