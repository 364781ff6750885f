/*
 * Measures a built form and returns its layout problems as readable strings, so a test can compare
 * the list with an empty one and print what is wrong. One check sets captions against the space
 * they have, the other compares sibling controls pairwise. Both walk the window's whole widget
 * tree and neither changes it.
 */
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace quorta::testing {

// Controls whose caption the platform font cuts off, or that lie outside their window.
// Empty when the form fits.
inline QStringList cutCaptions(QWidget *window)
{
    QStringList problems;
    // The title bar also holds the window's icon and buttons (about 100 pixels at 96 dpi).
    QFont titleFont = window->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() + 1);
    // The allowance grows with the resolution: 100 pixels at 96 dpi, 150 at 144. Multiplying
    // before dividing keeps the integer result exact enough.
    const int titleNeed = QFontMetrics(titleFont).horizontalAdvance(window->windowTitle())
                          + window->logicalDpiX() * 100 / 96;
    if (titleNeed > window->width())
        problems << QLatin1String("window caption wider than its title bar");
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // isVisibleTo asks whether the widget would show if the window did, so a form can be
        // checked before it is shown.
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                       : w->objectName();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // A wrapping label grows downwards, so its height at the present width counts; a plain
            // one needs its hint's width.
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    problems << name + QLatin1String(": wrapped text taller than the label");
            } else if (label->sizeHint().width() > label->width()) {
                problems << name + QLatin1String(": caption wider than the label");
            }
        } else if (qobject_cast<QAbstractButton *>(w) && w->sizeHint().width() > w->width()) {
            problems << name + QLatin1String(": caption wider than the control");
        }
        // Mapped to window coordinates, because a nested control's own position is relative to its
        // parent.
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(inWindow))
            problems << name + QLatin1String(": outside the window");
    }
    return problems;
}

// Pairs of visible controls of one parent that overlap. Empty when none do.
inline QStringList overlappingControls(QWidget *window)
{
    auto isControl = [](QWidget *w) {
        return qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w)
               || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
               || qobject_cast<QAbstractSlider *>(w) || qobject_cast<QAbstractScrollArea *>(w);
    };
    QStringList problems;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (qsizetype i = 0; i < all.size(); ++i) {
        QWidget *a = all[i];
        if (!isControl(a) || !a->isVisibleTo(window) || a->isWindow())
            continue;
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            QWidget *b = all[j];
            // Geometry is relative to the parent, so only siblings can be compared.
            if (!isControl(b) || !b->isVisibleTo(window) || b->parentWidget() != a->parentWidget())
                continue;
            // Touching edges pass: controls at x 0 and x 10, each 10 wide, share no pixel.
            if (a->geometry().intersects(b->geometry()))
                problems << a->objectName() + QLatin1String(" overlaps ") + b->objectName();
        }
    }
    return problems;
}

} // namespace quorta::testing
