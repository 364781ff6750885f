#pragma once

#include "dialogs/LineDialog.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollBar;

namespace quorta {

// The window "linedraw" over LineDialog. Made once and then only hidden and shown, so that its
// values and its place on the screen carry over; the caller keeps the instance.
class LineForm final : public QDialog
{
    Q_OBJECT

public:
    // Lays the controls out and centres the window on the screen, once.
    explicit LineForm(Buffer &buffer, QWidget *parent = nullptr);

    // Shows the dialog modally; returns when "&OK" or "&Abbrechen" has hidden it.
    void showModal();

    LineDialog &logic() { return m_logic; }

protected:
    // Neither default nor cancel button: Escape leaves the dialog open.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *addLabel(const char *name, const QString &text, int left, int top, int width);
    QScrollBar *addScrollBar(const char *name, int top, int minimum, int maximum, int smallStep,
                             int largeStep);
    QPushButton *addButton(const char *name, const QString &text, int left);
    void showValues();

    LineDialog m_logic;
    QLabel *m_widthLabel = nullptr;
    QLabel *m_sizeLabel = nullptr;
};

} // namespace quorta
