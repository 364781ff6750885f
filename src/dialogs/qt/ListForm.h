#pragma once

#include "dialogs/ListBuilder.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace quorta {

namespace form {
class LineBox;
}

// The list builder window `list_make`: its controls copy to and from a ListBuilder. Made once and
// afterwards only hidden and shown, so the entries stay and it comes back where the user left it.
class ListForm final : public QDialog
{
    Q_OBJECT

public:
    // Lays the form out and centres it on the screen; "Fertig" starts disabled.
    ListForm(Buffer &buffer, MessageBox &messages, QWidget *parent = nullptr);

    // Shows the form modally; returns when "Fertig" or "Abbrechen" has hidden it.
    void showModal();

    // The state behind the controls.
    ListBuilder &builder() { return m_builder; }

public slots:
    // "Abbrechen" and Esc: hide without inserting.
    void reject() override;

private:
    void add();
    void remove();
    void done();
    // Puts the builder's state into the controls.
    void showState();

    ListBuilder m_builder;
    QListWidget *m_list;
    form::LineBox *m_text;
    QPushButton *m_add;
    QPushButton *m_remove;
    QCheckBox *m_link;
    QLabel *m_hint;
    QPushButton *m_done;
    QPushButton *m_cancel;
};

} // namespace quorta
