/*
 * Loads the program icon from the built-in resource and paints the start-up picture around it,
 * with the caption text placed to its right.
 */
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

// The icon lives in a static library, where nothing else would pull its resource in.
static void initAppIcon()
{
    // The macro declares a function at global scope, so it must not be used inside a namespace;
    // hence this helper stands outside.
    Q_INIT_RESOURCE(appicon);
}

namespace quorta::artwork {

QIcon appIcon()
{
    initAppIcon();
    return QIcon(QStringLiteral(":/app/quorta.svg"));
}

QPixmap splashPicture()
{
    // A new pixmap has undefined content, so the gradient must cover it before icon and text are
    // drawn.
    QPixmap pixmap(400, 200);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(0x1E, 0x3A, 0x78));
    sky.setColorAt(1, QColor(0x4A, 0x7B, 0xC8));
    p.fillRect(pixmap.rect(), sky);
    // 128 pixels high from y 36 leaves 36 below as well: 200 - 36 - 128.
    appIcon().paint(&p, QRect(12, 36, 128, 128));

    p.setPen(Qt::white);
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(146, 52, 240, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorta"));
    QFont sub = title;
    sub.setPixelSize(20);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRectF(146, 98, 240, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("HTML Assistant"));
    QFont note = sub;
    note.setPixelSize(12);
    p.setFont(note);
    p.drawText(QRectF(146, 140, 240, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Wird gestartet \u2026"));
    return pixmap;
}

} // namespace quorta::artwork
