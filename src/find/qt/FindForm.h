#pragma once

#include "find/Finder.h"

#include <QDialog>
#include <QPoint>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLabel;
class QPushButton;

namespace quorta {

// The find window: a tool window above the main window, not modal, that copies its boxes and
// options into the finder's commands and shows their notes in its status line. Closing only
// hides it, so its place, texts and options stay while the program runs.
class FindForm final : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kCaption = QStringLiteral("Suchen und Ersetzen");
    // The most entries each box's list keeps.
    static constexpr int kHistory = 20;

    // parent is the main window.
    FindForm(Finder &finder, QWidget *parent);

    // The search as the controls describe it now.
    FindRequest request() const;
    // The controls work only while a page is open; "Schließen" always does.
    void setPageOpen(bool open);
    // The status line; a note too long for it is shortened in the middle.
    void showNote(const QString &note);
    QString note() const;
    // Shows the window with the focus in the search box: at first near the main window's top
    // right corner, later where the user left it.
    void open(const QWidget *mainWindow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPushButton *addButton(const char *name, const QString &caption);
    QCheckBox *addCheck(const char *name, const QString &caption);
    QComboBox *addBox(const char *name);
    // The box's text goes to the top of its list.
    static void remember(QComboBox *box);
    // The enabled controls whose mnemonic is this key.
    QList<QAbstractButton *> mnemonicTargets(const QKeyEvent *event) const;
    void run(const std::function<QString()> &command, bool withReplacement);
    void updateButtons();

    Finder &m_finder;
    QComboBox *m_what = nullptr;
    QComboBox *m_with = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_wholeWord = nullptr;
    QCheckBox *m_backwards = nullptr;
    QPushButton *m_findNext = nullptr;
    QPushButton *m_replace = nullptr;
    QPushButton *m_replaceAll = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_status = nullptr;
    QString m_note;
    bool m_pageOpen = true;
    bool m_placed = false;
    QPoint m_place;
};

} // namespace quorta
