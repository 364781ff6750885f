#pragma once

#include "dialogs/LinkDialog.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quorta {

namespace form {
class LineBox;
}

// The link dialog "Form1": made once, then only hidden and shown; the controls mirror LinkDialog.
class LinkForm final : public QDialog
{
    Q_OBJECT

public:
    // Lays out the controls and makes web addresses the starting choice.
    LinkForm(Buffer &buffer, PictureChooser &chooser, std::function<int()> bgstate,
             QWidget *parent = nullptr);

    // Resets the boxes, centres the dialog and runs it modally until OK or cancel hides it.
    void showModal();

    LinkDialog &logic() { return m_logic; }

public slots:
    // Esc, "&Abbrechen" and a close request of the window system all cancel.
    void reject() override;

private:
    void okClicked();
    // A label that wraps to more lines than designed moves box and everything under it down.
    void makeRoomBelow(QWidget *label, QWidget *box);
    // Copies the logic's state into the controls.
    void sync();

    LinkDialog m_logic;
    form::LineBox *m_linkname = nullptr;
    form::LineBox *m_linktext = nullptr;
    QCheckBox *m_check = nullptr;
    QRadioButton *m_page = nullptr;
    QRadioButton *m_email = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_syncing = false;
    bool m_firstShow = true;
};

} // namespace quorta
