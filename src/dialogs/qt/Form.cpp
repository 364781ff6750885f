/*
 * Turns layouts designed in twips into pixel geometry and then corrects them for the platform's
 * font. A dialog first sets its outer size and places its controls, then calls fitCaptions, which
 * widens the window for its title, enlarges controls that are too small and finally grows the
 * window around them. Centring comes last, since it depends on the final size. The line box and
 * the scroll bar adjust how Qt's own widgets treat focus and keys.
 */
#include "Form.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quorta::form {

int twipsX(const QWidget *widget, int twips)
{
    // At 96 dpi one pixel is 15 twips, so 4335 twips become 289 pixels.
    return qRound(twips * widget->logicalDpiX() / 1440.0);
}

int twipsY(const QWidget *widget, int twips)
{
    return qRound(twips * widget->logicalDpiY() / 1440.0);
}

void place(QWidget *child, int left, int top, int width, int height)
{
    child->setGeometry(twipsX(child, left), twipsY(child, top), twipsX(child, width),
                       twipsY(child, height));
}

void setOuterSize(QWidget *window, int width, int height)
{
    // A dialog frame of the original's kind: about 4 pixels each side, a 19 pixel title bar at
    // 96 dpi. The window manager draws the real one; the inner area is what the controls need.
    const int frameX = twipsX(window, 2 * 60);
    const int frameY = twipsY(window, 2 * 60 + 285);
    // At 96 dpi an outer size of 3000 by 2160 twips is 200 by 144 pixels; less 8 and 27 for the
    // frame, the inner area is 192 by 117. Fixing the size makes minimum and maximum equal, which
    // fitTitle() and fitCaptions() later test to tell a fixed window from a resizable one.
    window->setFixedSize(std::max(1, twipsX(window, width) - frameX),
                         std::max(1, twipsY(window, height) - frameY));
}

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QSize outer = window->frameGeometry().size().expandedTo(window->size());
    // The screen's own origin is added because on a desktop of several screens it need not be 0,
    // 0.
    window->move(s.x() + (s.width() - outer.width()) / 2, s.y() + (s.height() - outer.height()) / 2);
}

namespace {

constexpr int kMargin = 4;  // pixels kept between a control and the window's edge

void fitOne(QWidget *w)
{
    QRect r = w->geometry();
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->wordWrap()) {
            // The width stays as designed and decides the line breaks; only the height follows
            // from it.
            const int need = label->heightForWidth(r.width());
            if (need > r.height())
                r.setHeight(need);
        } else {
            const QSize hint = label->sizeHint();
            if (hint.width() > r.width())
                r.setWidth(hint.width());
            if (hint.height() > r.height())
                r.setHeight(hint.height());
        }
    } else if (qobject_cast<QAbstractButton *>(w)) {
        const QSize hint = w->sizeHint();
        if (hint.width() > r.width()) {
            // Push buttons grow about their middle, so that a row of them keeps its look.
            if (qobject_cast<QPushButton *>(w))
                r.moveLeft(std::max(0, r.left() - (hint.width() - r.width()) / 2));
            // The width must change after the move, because the shift is worked out from the old
            // width. A push button at 100, 60 wide with a hint of 80, moves to 90 and then becomes
            // 80 wide; near the left edge it stops at 0 and grows to the right instead.
            r.setWidth(hint.width());
        }
        // Push buttons keep their designed height even when the hint is taller; check boxes and
        // option buttons grow.
        if (hint.height() > r.height() && !qobject_cast<QPushButton *>(w))
            r.setHeight(hint.height());
    }
    w->setGeometry(r);
}

} // namespace

namespace {

// The window manager's title bar holds an icon and up to three buttons beside the caption; a
// narrow dialog would have its caption elided. Widen it, spreading the controls in proportion.
void fitTitle(QWidget *window)
{
    // The title bar's real font is not asked for: bold and one point larger than the window's font
    // serves as an estimate, and 1500 twips (100 pixels at 96 dpi) are added for the icon and
    // buttons.
    QFont titleFont = window->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() + 1);
    const int need = QFontMetrics(titleFont).horizontalAdvance(window->windowTitle())
                     + twipsX(window, 1500);
    if (window->windowTitle().isEmpty() || need <= window->width())
        return;
    // If 300 pixels are needed and the window has 200, the factor is 1.5: a control at x 20, 60
    // wide, goes to 30 and becomes 90 wide. Heights and vertical positions stay.
    const double f = double(need) / window->width();
    for (QWidget *w : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        const QRect r = w->geometry();
        w->setGeometry(qRound(r.x() * f), r.y(), qRound(r.width() * f), r.height());
    }
    // A fixed window would not follow a plain resize beyond its limits, so the fixed width itself
    // is replaced.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedWidth(need);
    else
        window->resize(need, window->height());
}

} // namespace

void fitCaptions(QWidget *window)
{
    // Comes first because it moves and stretches the controls; the fitting below has to work on
    // their final places.
    fitTitle(window);
    QRect all;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (w->isWindow())
            continue;
        fitOne(w);
        // Nested children are fitted too, but their geometry is relative to their own parent, so
        // it must not enter a rectangle in window coordinates.
        if (w->parentWidget() == window)
            all |= w->geometry();
    }
    // QRect::right() is the last pixel inside, hence the 1: a control at 10, 90 wide, has right 99
    // and needs a window 104 wide.
    const QSize need(all.right() + 1 + kMargin, all.bottom() + 1 + kMargin);
    if (need.width() > window->width() || need.height() > window->height()) {
        const QSize grown = window->size().expandedTo(need);
        if (window->minimumSize() == window->maximumSize())
            window->setFixedSize(grown);
        else
            window->resize(grown);
    }
}

Qt::WindowFlags fixedDialogFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
           | Qt::MSWindowsFixedSizeDialogHint;
}

LineBox::LineBox(QWidget *parent) : QLineEdit(parent) {}

void LineBox::focusInEvent(QFocusEvent *event)
{
    // The base class runs first, as it may set a selection of its own on focus, which the next
    // line then replaces.
    QLineEdit::focusInEvent(event);
    setSelection(0, std::min<int>(99, text().size()));
}

void LineBox::keyPressEvent(QKeyEvent *event)
{
    if (m_digitsOnly) {
        const QString typed = event->text();
        // Combinations with Ctrl or Alt pass the character filter, so the line edit's own
        // shortcuts keep working.
        const bool control = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // X11 gives Delete the text DEL, but it types nothing: it edits like the arrow keys.
        const bool editingKey = event->key() == Qt::Key_Delete;
        if (!typed.isEmpty() && !control && !editingKey) {
            const QChar c = typed.front();
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (!digit && c != QChar(8)) {
                event->accept();
                return;
            }
        }
        // Catches Enter and Escape when they carry no text or come with Ctrl or Alt, which the
        // filter above lets through. Accepting the event keeps it from travelling on to the
        // dialog.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace quorta::form

namespace quorta::form {

HScrollBar::HScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    setTracking(false);
    setFocusPolicy(Qt::StrongFocus);
}

void HScrollBar::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys may arrive marked as keypad keys, so that modifier is disregarded; with Shift,
    // Ctrl or Alt the base class decides.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
        triggerAction(event->key() == Qt::Key_Right ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

} // namespace quorta::form
