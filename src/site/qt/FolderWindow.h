#pragma once

#include "site/FolderCheck.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorta::site {

// "Ordnerprüfung": the progress of a folder check with its cancel button, then its findings
// grouped by page (Seite, Zeile, Art, Meldung), a line per page with its counts. Enter or a
// double click on a finding asks to go there.
class FolderWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit FolderWindow(QWidget *parent = nullptr);

    void started(const QString &root);
    void progressed(int done, int total);
    void show(const FolderReport &report);

    QTreeWidget *list() const { return m_list; }
    QProgressBar *progress() const { return m_progress; }
    QLabel *state() const { return m_state; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The row's words as the list shows them, columns joined by " | ", for tests and screen readers.
    static QString rowText(const QTreeWidgetItem *item);

signals:
    void cancelRequested();
    // A finding's place: the page's file, its stretch in the text as checked, its line.
    void placeChosen(const QString &path, int start, int length, int line);

private:
    void activate(QTreeWidgetItem *item);

    QLabel *m_state;
    QProgressBar *m_progress;
    QTreeWidget *m_list;
    QPushButton *m_cancel;
    QDialogButtonBox *m_buttons;
};

// The summary of a report, as the window and the command line say it.
QString reportSummary(const FolderReport &report);

} // namespace quorta::site
