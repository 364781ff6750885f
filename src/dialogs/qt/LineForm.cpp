/*
 * Puts a modal dialog with two scroll bars, their value labels and two buttons over a LineDialog,
 * which holds the state. A moved bar passes its value to the logic, and the labels are then
 * rewritten from the logic's captions. The constructor does the whole layout once, in an order
 * that matters: controls are placed, captions fitted, values lined up, and the window is centred
 * last.
 */
#include "LineForm.h"

#include "Form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace quorta {

namespace {

constexpr int kOuterWidth = 3000;   // twips
constexpr int kOuterHeight = 2160;  // twips
constexpr int kGap = 4;             // pixels between a caption and its value

} // namespace

LineForm::LineForm(Buffer &buffer, QWidget *parent)
    : QDialog(parent, form::fixedDialogFlags()), m_logic(buffer)
{
    setObjectName(QStringLiteral("linedraw"));
    setWindowTitle(QStringLiteral("Linie zeichnen"));
    form::setOuterSize(this, kOuterWidth, kOuterHeight);

    QLabel *widthCaption = addLabel("Label1", QStringLiteral("Linienst\u00E4rke:"), 60, 60, 915);
    // Laid out with the widest values, so that every later value fits.
    m_widthLabel = addLabel("Label2", LineDialog::widthText(LineDialog::kWidthMax), 1020, 60, 315);
    auto *widthBar = addScrollBar("HScroll1", 420, LineDialog::kWidthMin, LineDialog::kWidthMax,
                                  LineDialog::kWidthSmallStep, LineDialog::kWidthLargeStep);
    QLabel *sizeCaption =
        addLabel("Label3", QStringLiteral("Liniengr\u00F6\u00DFe:"), 60, 840, 915);
    m_sizeLabel = addLabel("Label4", LineDialog::sizeText(LineDialog::kSizeMax), 1020, 840, 255);
    auto *sizeBar = addScrollBar("HScroll2", 1260, LineDialog::kSizeMin, LineDialog::kSizeMax,
                                 LineDialog::kSizeSmallStep, LineDialog::kSizeLargeStep);
    QPushButton *ok = addButton("Command1", QStringLiteral("&OK"), 60);
    QPushButton *cancel = addButton("Command2", QStringLiteral("&Abbrechen"), 1560);

    // Needed before the values are moved, since the caption edges read below must be those after
    // widening.
    form::fitCaptions(this);
    // A caption that the platform font widened must not run into its value; the two values stay
    // lined up, as designed.
    const int valueLeft = std::max({m_widthLabel->x(), widthCaption->geometry().right() + 1 + kGap,
                                    sizeCaption->geometry().right() + 1 + kGap});
    m_widthLabel->move(valueLeft, m_widthLabel->y());
    m_sizeLabel->move(valueLeft, m_sizeLabel->y());
    // The second pass grows the window again if moving the values has pushed one of them past the
    // right edge.
    form::fitCaptions(this);
    // Replaces the widest sample texts, which served for the layout, with the logic's current
    // captions.
    showValues();

    setTabOrder(widthBar, sizeBar);
    setTabOrder(sizeBar, ok);
    setTabOrder(ok, cancel);

    // Connected after the bars got their starting values, so setting up the form sends nothing to
    // the logic.
    connect(widthBar, &QScrollBar::valueChanged, this, [this](int value) {
        // The logic must have the new value first, because showValues() reads the caption back
        // from it.
        m_logic.setWidthValue(value);
        showValues();
    });
    connect(sizeBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_logic.setSizeValue(value);
        showValues();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // The logic is told before accept() hides the dialog and so ends exec() in showModal().
        m_logic.ok();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_logic.cancel();
        reject();
    });

    // Once only: later showings keep wherever the user left the window.
    form::centreOnScreen(this);
}

void LineForm::showModal()
{
    exec();
}

void LineForm::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject(), hiding the form without the logic's cancel()
    // being called. Accepting the event also keeps it from going on to a parent.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QLabel *LineForm::addLabel(const char *name, const QString &text, int left, int top, int width)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form::place(label, left, top, width, 255);
    return label;
}

QScrollBar *LineForm::addScrollBar(const char *name, int top, int minimum, int maximum,
                                   int smallStep, int largeStep)
{
    auto *bar = new form::HScrollBar(this);
    bar->setObjectName(QString::fromLatin1(name));
    // The range has to be set before the value, because setValue() clamps to the range in force,
    // which is 0 to 99 on a new bar.
    bar->setRange(minimum, maximum);
    bar->setSingleStep(smallStep);
    bar->setPageStep(largeStep);
    bar->setValue(minimum);
    form::place(bar, 60, top, 2775, 255);
    return bar;
}

QPushButton *LineForm::addButton(const char *name, const QString &text, int left)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    // Neither button answers Enter: the dialog has no default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    form::place(button, left, 1680, 1335, 375);
    return button;
}

void LineForm::showValues()
{
    // Both labels are refreshed whichever bar moved. Only the text changes, with no new fitting,
    // so it relies on the room that the constructor reserved for the widest values.
    m_widthLabel->setText(m_logic.widthCaption());
    m_sizeLabel->setText(m_logic.sizeCaption());
}

} // namespace quorta
