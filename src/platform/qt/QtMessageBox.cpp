#include "QtMessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace quorta {
namespace {

// Over the window that asks, and over where a maximized one is going to be while the window
// manager has not placed it yet: its geometry is still the small one then, often at the top left.
// Placed once the box has its final size, which it takes as it is shown, before it is mapped.
class CentredBox final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
        if (!window || !window->isVisible())
            return;
        QScreen *screen = window->screen();
        const QRect over = window->isMaximized() && screen ? screen->availableGeometry() : window->frameGeometry();
        QRect frame(QPoint(), frameGeometry().size());
        frame.moveCenter(over.center());
        if (screen) {
            const QRect room = screen->availableGeometry();
            frame.moveTopLeft(QPoint(qMax(frame.left(), room.left()), qMax(frame.top(), room.top())));
        }
        move(frame.topLeft());
    }
};

} // namespace

namespace {

// The buttons say German in our own words: Qt's standard texts are English wherever
// qtbase_de.qm is missing. The mnemonics are those of Qt's German translation.
void labelButtons(QMessageBox &box)
{
    const struct { QMessageBox::StandardButton button; const char *text; } labels[] = {
        {QMessageBox::Yes, "&Ja"},
        {QMessageBox::No, "&Nein"},
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "Abbrechen"},
    };
    for (const auto &label : labels) {
        if (QAbstractButton *button = box.button(label.button))
            button->setText(QString::fromUtf8(label.text));
    }
}

} // namespace

int QtMessageBox::show(const QString &text, int style, const QString &title)
{
    CentredBox box(m_parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (style & 0x70) {
    case StopIcon: box.setIcon(QMessageBox::Critical); break;
    case ExclamationIcon: box.setIcon(QMessageBox::Warning); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const bool second = style & SecondButtonDefault;
    if ((style & 0x0F) == YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(second ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if ((style & 0x0F) == YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(second ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    labelButtons(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    case QMessageBox::Ok: return Ok;
    default:
        switch (style & 0x0F) {
        case YesNoCancel: return Cancel;
        case YesNo: return No;
        default: return Ok;
        }
    }
}

} // namespace quorta
