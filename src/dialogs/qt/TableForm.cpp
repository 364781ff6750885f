/*
 * Builds the table assistant's window from design coordinates in twips, then widens the gaps that
 * a broader platform font has closed. User input runs from a control's signal into m_assistant,
 * which holds the settings; showState carries them back into the controls. The two directions form
 * a loop that ends because Qt's setters emit nothing when the value is unchanged. The
 * constructor's order matters: create the controls, make room, connect, and only then show the
 * state.
 */
#include "TableForm.h"

#include "Form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace quorta {

// The window is the QObject parent of the controls, so they go with it and are not deleted by
// hand. Signals are connected only after the controls have their starting values, so setting up
// calls no handler.
TableForm::TableForm(Buffer &buffer, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_assistant(buffer)
{
    setObjectName(QStringLiteral("tablemake"));
    setWindowTitle(kCaption);
    // Outer size and control positions are twips, 1440 to the inch: at 15 twips per pixel the
    // width of 4125 becomes 275 pixels.
    form::setOuterSize(this, kWidth, kHeight);

    m_begin = addButton("Command1", QStringLiteral("&Tabelle beginnen"), 120, 120, 1455, 435);
    m_right = new QRadioButton(QStringLiteral("&Rechtsb\u00FCndig"), this);
    m_right->setObjectName(QStringLiteral("Option1"));
    form::place(m_right, 1740, 180, 1455, 255);
    m_left = new QRadioButton(QStringLiteral("&Linksb\u00FCndig"), this);
    m_left->setObjectName(QStringLiteral("Option2"));
    form::place(m_left, 1740, 540, 1515, 255);
    m_end = addButton("Command2", QStringLiteral("Tabelle &beenden"), 120, 660, 1455, 435);
    addLabel("Label4",
             QStringLiteral("Die Tabellenoptionen m\u00FCssen gesetzt werden, bevor der Tabellenblock "
                            "gestarten wird. Die Standardeinstellungen passen die Tabelle dem "
                            "Inhalt an."),
             1620, 960, 2415, 1035, true);
    QLabel *heightLabel = addLabel("Label2", QStringLiteral("&H\u00F6he:"), 120, 1260, 735, 255);
    m_height = addBox("tableheight", 3, true, 720, 1200);
    // As buddy, the box takes the focus when the label's access key, Alt+H, is pressed; a QLabel
    // takes no focus by itself.
    heightLabel->setBuddy(m_height);
    QLabel *widthLabel = addLabel("tablewidth", QStringLiteral("&Breite:"), 120, 1680, 675, 255);
    // No filter: a width such as 80% goes in as typed.
    m_width = addBox("widthtable", 3, false, 720, 1620);
    widthLabel->setBuddy(m_width);
    addLabel("Label5", QStringLiteral("Rahmenbreite:"), 60, 2100, 1095, 255);
    m_border = addLabel("Label3", m_assistant.border(), 1140, 2100, 255, 255);
    m_borderBar = new form::HScrollBar(this);
    m_borderBar->setObjectName(QStringLiteral("borderbar"));
    m_borderBar->setRange(0, 10);
    m_borderBar->setSingleStep(1);
    m_borderBar->setPageStep(2);
    m_borderBar->setValue(0);
    form::place(m_borderBar, 1440, 2100, 2295, 255);
    // Not placed here: makeRoom sets the rule's geometry, because its height in the window depends
    // on how far the rows move down.
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    addLabel("Label1",
             QStringLiteral("Hinweis: Jede Spalte der Tabelle mu\u00DF mit einer Zeile beginnen."),
             60, 2640, 3675, 495, true);
    // The object names of these two buttons run crosswise to the members: m_row is "col" and
    // m_cell is "row". A lookup by name must follow the strings.
    m_row = addButton("col", QStringLiteral("&Zeile"), 60, 3240, 1095, 375);
    m_cell = addButton("row", QStringLiteral("&Spalte"), 60, 3720, 1095, 375);
    m_span = new QCheckBox(QStringLiteral("Spalte strecken:"), this);
    m_span->setObjectName(QStringLiteral("span"));
    form::place(m_span, 1260, 3780, 1455, 255);
    m_colnum = addBox("colnum", 2, true, 2880, 3720);

    // Needs every control above to exist already, as it reads their geometry and finds four labels
    // by object name.
    makeRoom(line);

    // Each call places its second widget right after its first, so the calls must stay in chain
    // order. Tabbing starts at the row button, not at the control created first.
    setTabOrder(m_row, m_cell);
    setTabOrder(m_cell, m_span);
    setTabOrder(m_span, m_colnum);
    setTabOrder(m_colnum, m_begin);
    setTabOrder(m_begin, m_end);
    setTabOrder(m_end, m_height);
    setTabOrder(m_height, m_width);
    setTabOrder(m_width, m_borderBar);
    setTabOrder(m_borderBar, m_right);
    setTabOrder(m_right, m_left);

    connect(m_begin, &QPushButton::clicked, this, [this] { m_assistant.beginTable(); });
    connect(m_end, &QPushButton::clicked, this, [this] { m_assistant.endTable(); });
    connect(m_row, &QPushButton::clicked, this, [this] { m_assistant.row(); });
    connect(m_cell, &QPushButton::clicked, this, [this] { m_assistant.cell(); });
    // Choosing one radio button also toggles the other off; the test on the flag lets just the
    // newly chosen side reach the assistant.
    connect(m_right, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_assistant.chooseRight();
    });
    connect(m_left, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_assistant.chooseLeft();
    });
    // toggled, not clicked: a check set from code reacts as a click does.
    connect(m_span, &QCheckBox::toggled, this, [this](bool on) {
        m_assistant.setSpan(on);
        showState();
    });
    // Moving the bar to 4 stores 4, and showState then sets the bar from the assistant's border.
    // If that is still 4, valueChanged is not emitted again and the round ends.
    connect(m_borderBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_assistant.setBorder(value);
        showState();
    });
    // textChanged also fires for setText, so texts that showState puts in pass through the
    // assistant once more.
    connect(m_height, &QLineEdit::textChanged, this, [this](const QString &t) { m_assistant.setHeight(t); });
    connect(m_width, &QLineEdit::textChanged, this, [this](const QString &t) { m_assistant.setWidth(t); });
    connect(m_colnum, &QLineEdit::textChanged, this, [this](const QString &t) { m_assistant.setColnum(t); });

    showState();
}

namespace {

constexpr int kGap = 3;     // pixels between neighbours that the platform font pushed apart
constexpr int kMargin = 4;  // pixels kept between a control and the window's right edge

// Moves right so that it starts kGap after left ends; keepRight shrinks it instead of moving
// its right edge.
void pushRight(const QWidget *left, QWidget *right, bool keepRight = false)
{
    // QRect::right() is the last pixel inside, hence the + 1. A left neighbour at x 10 with width
    // 50 ends at pixel 59, so the right one must start at 63 or later.
    const int need = left->geometry().right() + 1 + kGap;
    if (right->x() >= need)
        return;
    QRect r = right->geometry();
    // setLeft keeps the right edge and so narrows the control; moveLeft keeps the width and shifts
    // both edges.
    if (keepRight)
        r.setLeft(need);
    else
        r.moveLeft(need);
    right->setGeometry(r);
}

// Labels whose designed width reaches under the boxes they name keep only what their captions
// need; the boxes move right together when a caption needs more than the gap before them.
void trimBefore(const QList<QWidget *> &labels, const QList<QWidget *> &boxes)
{
    // Labels and boxes are paired by index, so boxes needs at least as many entries as labels.
    // Starting from the rightmost box means that no box moves left.
    int boxLeft = 0;
    for (QWidget *box : boxes)
        boxLeft = std::max(boxLeft, box->x());
    for (QWidget *label : labels)
        boxLeft = std::max(boxLeft, label->x() + label->sizeHint().width() + kGap);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        labels[i]->resize(boxLeft - kGap - labels[i]->x(), labels[i]->height());
        boxes[i]->move(boxLeft, boxes[i]->y());
    }
}

} // namespace

void TableForm::makeRoom(QFrame *line)
{
    // The design suits a narrow font; a wider platform font moves neighbours apart and, where the
    // note above the border row needs more lines, moves that row and everything below it down.
    const QSize designed = size();
    form::fitCaptions(this);
    setFixedSize(designed);
    // These names must match the ones given in the constructor: findChild returns nullptr for an
    // unknown name, and the results are used unchecked.
    auto *heightLabel = findChild<QLabel *>(QStringLiteral("Label2"));
    auto *widthLabel = findChild<QLabel *>(QStringLiteral("tablewidth"));
    auto *borderLabel = findChild<QLabel *>(QStringLiteral("Label5"));
    auto *note = findChild<QLabel *>(QStringLiteral("Label4"));
    // Order counts: the border value may move before the bar is fitted behind it, and the note
    // below is measured against the final places of the height and width boxes.
    trimBefore({heightLabel, widthLabel}, {m_height, m_width});
    pushRight(borderLabel, m_border);
    pushRight(m_border, m_borderBar, true);
    pushRight(m_span, m_colnum);

    QRect n = note->geometry();
    // The left edge is settled before the height, since a narrower note wraps into more lines and
    // heightForWidth must see the final width.
    n.setLeft(std::max({n.left(), m_end->geometry().right() + 1 + kGap,
                        m_height->geometry().right() + 1 + kGap, m_width->geometry().right() + 1 + kGap}));
    n.setRight(std::min(n.right(), width() - 1 - kMargin));
    n.setHeight(std::max(n.height(), note->heightForWidth(n.width())));
    note->setGeometry(n);

    const int rowTop = borderLabel->y();
    // Positive only when the note, plus the gap, reaches into the border row. With the row at 140,
    // a note ending at pixel 132 gives -4 and nothing moves; one ending at 153 gives 17.
    const int shift = n.bottom() + 1 + kGap - rowTop;
    if (shift > 0) {
        for (QWidget *w : findChildren<QWidget *>()) {
            // findChildren also returns widgets nested inside controls. Their positions are
            // relative to their own parent, so moving them as well would shift them twice.
            if (!w->isWindow() && w->parentWidget() == this && w != note && w->y() >= rowTop)
                w->move(w->x(), w->y() + shift);
        }
    }
    // Calculated from the design position, so the shift is added here; a negative one counts as 0,
    // because rows are never pulled up.
    const int lineY = form::twipsY(this, 2460) - 1 + std::max(shift, 0);
    line->setGeometry(0, lineY, 1, 3);
    form::fitCaptions(this);
    // The rule runs to the right edge; laid last so that it does not widen the window.
    line->setGeometry(0, lineY, width(), 3);
}

// Only the main window's width and screen are used, not its position. Without a main window the
// width counts as 0 and the primary screen is taken; without a screen the origin is 0, 0.
void TableForm::placeBeside(const QWidget *mainWindow)
{
    const QScreen *screen = mainWindow && mainWindow->screen() ? mainWindow->screen()
                                                               : QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const int mainWidth = mainWindow ? mainWindow->width() : 0;
    move(origin.x() + mainWidth - form::twipsX(this, kWidth) - form::twipsX(this, kRightGap),
         origin.y() + form::twipsY(this, kTop));
}

// Hiding the window does not come through here, so only a real close emits closed. The receiver
// must not delete the window directly, as this handler is still running on it; TableWindowHost
// uses deleteLater.
void TableForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}

QPushButton *TableForm::addButton(const char *name, const QString &caption, int left, int top,
                                  int width, int height)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Neither default nor cancel: Enter and Esc insert nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    form::place(button, left, top, width, height);
    return button;
}

// wrap is needed for captions of several lines; makeRoom relies on it when it asks the note for
// its height at a given width.
QLabel *TableForm::addLabel(const char *name, const QString &caption, int left, int top, int width,
                            int height, bool wrap)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap);
    form::place(label, left, top, width, height);
    return label;
}

// All boxes share one size, 735 by 315 twips. maxLength counts characters, so 3 leaves just enough
// for "80%".
form::LineBox *TableForm::addBox(const char *name, int maxLength, bool digitsOnly, int left, int top)
{
    auto *box = new form::LineBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    box->setDigitsOnly(digitsOnly);
    form::place(box, left, top, 735, 315);
    return box;
}

// Runs at the end of construction and after each change of the span check or the border bar. The
// setters may re-enter the handlers, so the assistant must already hold the new value when this is
// called.
void TableForm::showState()
{
    m_border->setText(m_assistant.border());
    m_borderBar->setValue(m_assistant.border().toInt());
    // Radio buttons with the same parent exclude each other, and Qt ignores unchecking the checked
    // one. A switch from right to left therefore takes effect at the second call, which checks the
    // left button and thereby clears the right.
    m_right->setChecked(m_assistant.alignment() == TableAssistant::kRight);
    m_left->setChecked(m_assistant.alignment() == TableAssistant::kLeft);
    m_span->setChecked(m_assistant.span());
    m_colnum->setVisible(m_assistant.colnumVisible());
    // Compared first because setText moves the cursor to the end and drops the selection, even
    // when the text is the same.
    if (m_height->text() != m_assistant.height())
        m_height->setText(m_assistant.height());
    if (m_width->text() != m_assistant.width())
        m_width->setText(m_assistant.width());
    if (m_colnum->text() != m_assistant.colnum())
        m_colnum->setText(m_assistant.colnum());
}

} // namespace quorta
