#pragma once

#include <QLineEdit>
#include <QScrollBar>
#include <QString>

class QWidget;

namespace quorta::form {

// Twips to pixels at the widget's logical dpi (1440 twips to the inch).
int twipsX(const QWidget *widget, int twips);
int twipsY(const QWidget *widget, int twips);

// Places a child by its designed left, top, width and height in twips.
void place(QWidget *child, int left, int top, int width, int height);

// Gives a dialog window its designed outer size in twips, fixed; the frame's share is taken from
// the inner area.
void setOuterSize(QWidget *window, int width, int height);

// Top = (screen height - own height) / 2, left likewise, on the screen that the window is on.
void centreOnScreen(QWidget *window);

// The designed sizes suit the original's small font. Widens buttons, check boxes, option buttons
// and one-line labels whose caption would be cut off in the platform font, makes word-wrapped
// labels tall enough, then grows the window so that every control lies inside it. A window too
// narrow for its own caption in the title bar is first widened, its controls spread in proportion.
void fitCaptions(QWidget *window);

// Dialog windows without minimise, maximise or close button and without a system menu.
Qt::WindowFlags fixedDialogFlags();

// A one-line box that selects characters 0 to 99 when the focus enters it; optionally it takes
// typed digits and backspace only and swallows every other character key (Enter and Esc too).
class LineBox final : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineBox(QWidget *parent = nullptr);

    void setDigitsOnly(bool on) { m_digitsOnly = on; }
    bool digitsOnly() const { return m_digitsOnly; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_digitsOnly = false;
};

// A horizontal scroll bar that behaves as the original's did: its value changes when the thumb is
// let go, it is a tab stop, and the Left and Right arrows lower and raise it (Qt's scroll bars
// run those two backwards).
class HScrollBar final : public QScrollBar
{
    Q_OBJECT

public:
    explicit HScrollBar(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quorta::form
