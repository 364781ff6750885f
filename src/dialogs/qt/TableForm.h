#pragma once

#include "dialogs/TableAssistant.h"

#include <QWidget>

class QCheckBox;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace quorta {

namespace form {
class LineBox;
}

// The table assistant's tool window: it stays above its parent, keeps no default button and
// copies between its controls and the assistant, which acts on the editor's buffer.
class TableForm final : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kCaption = QStringLiteral("Tabellen-Assistent");
    static constexpr int kWidth = 4125;   // twips, outer
    static constexpr int kHeight = 4740;  // twips, outer
    static constexpr int kTop = 1185;     // twips from the screen's top
    static constexpr int kRightGap = 100; // twips between its right edge and the main window's

    // A fresh window with a fresh assistant over buffer; parent is the main window.
    TableForm(Buffer &buffer, QWidget *parent);

    TableAssistant &assistant() { return m_assistant; }

    // The creation's position: near the top of the screen, its right edge just inside the main
    // window's inner width, counted from the screen's left edge.
    void placeBeside(const QWidget *mainWindow);

signals:
    // The user closed the window with its close button or system menu.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *addButton(const char *name, const QString &caption, int left, int top, int width,
                           int height);
    QLabel *addLabel(const char *name, const QString &caption, int left, int top, int width,
                     int height, bool wrap = false);
    form::LineBox *addBox(const char *name, int maxLength, bool digitsOnly, int left, int top);
    // Moves controls apart where the platform font made them meet.
    void makeRoom(QFrame *line);
    // Shows the assistant's state in the controls that it changes.
    void showState();

    TableAssistant m_assistant;
    QPushButton *m_begin = nullptr;
    QRadioButton *m_right = nullptr;
    QRadioButton *m_left = nullptr;
    QPushButton *m_end = nullptr;
    form::LineBox *m_height = nullptr;
    form::LineBox *m_width = nullptr;
    QLabel *m_border = nullptr;
    QScrollBar *m_borderBar = nullptr;
    QPushButton *m_row = nullptr;
    QPushButton *m_cell = nullptr;
    QCheckBox *m_span = nullptr;
    form::LineBox *m_colnum = nullptr;
};

} // namespace quorta
