#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quorta::artwork {
namespace {

// A page with an angle bracket pair: the program edits the source of web pages.
void drawPageMark(QPainter &p, const QRectF &r)
{
    const qreal fold = r.width() * 0.28;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(QPen(QColor(0x20, 0x30, 0x60), r.width() / 24));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), r.width() / 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal cy = r.center().y() + r.height() * 0.08;
    const qreal dx = r.width() * 0.14;
    const qreal dy = r.height() * 0.16;
    const qreal lx = r.left() + r.width() * 0.16;
    const qreal rx = r.right() - r.width() * 0.16;
    p.drawPolyline(QPolygonF({QPointF(lx + dx, cy - dy), QPointF(lx, cy), QPointF(lx + dx, cy + dy)}));
    p.drawPolyline(QPolygonF({QPointF(rx - dx, cy - dy), QPointF(rx, cy), QPointF(rx - dx, cy + dy)}));
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        drawPageMark(p, QRectF(size * 0.12, size * 0.04, size * 0.76, size * 0.92));
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap splashPicture()
{
    QPixmap pixmap(400, 200);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(0x1E, 0x3A, 0x78));
    sky.setColorAt(1, QColor(0x4A, 0x7B, 0xC8));
    p.fillRect(pixmap.rect(), sky);
    drawPageMark(p, QRectF(28, 36, 96, 128));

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
