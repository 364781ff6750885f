#include "AboutBox.h"

#include "dialogs/qt/Form.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace quorta {

namespace artwork {

QPixmap informationIcon(int edge)
{
    QPixmap pixmap(edge, edge);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal e = edge;
    const QRectF disc(e * 0.03, e * 0.03, e * 0.94, e * 0.94);
    p.setPen(QPen(QColor(0x00, 0x00, 0x60), e / 32));
    p.setBrush(QColor(0x00, 0x00, 0x80));
    p.drawEllipse(disc);
    // The letter drawn as shapes: a font may lack a clear serif i.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(e * 0.5, e * 0.25), e * 0.085, e * 0.085);
    QPainterPath stem;
    stem.addRect(QRectF(e * 0.43, e * 0.41, e * 0.14, e * 0.34));  // the stroke
    stem.addRect(QRectF(e * 0.35, e * 0.41, e * 0.10, e * 0.07));  // left top serif
    stem.addRect(QRectF(e * 0.35, e * 0.70, e * 0.30, e * 0.08));  // foot
    stem.setFillRule(Qt::WindingFill);
    p.drawPath(stem.simplified());
    return pixmap;
}

} // namespace artwork

namespace {

constexpr int kBoxWidth = 4995;   // twips
constexpr int kBoxHeight = 3525;  // twips
constexpr int kGap = 2;           // pixels kept between a grown label and the box's edge

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, form::fixedDialogFlags())
{
    setObjectName(QStringLiteral("Info"));
    setWindowTitle(QStringLiteral("\u00DCber Quorta"));
    setFixedSize(twipsX(kBoxWidth), twipsY(kBoxHeight));

    auto *ico = new QLabel(this);
    ico->setObjectName(QStringLiteral("ico"));
    ico->setGeometry(twipsX(180), twipsY(120), twipsX(555), twipsY(555));
    ico->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // 32 pixels at 96 dpi, and as many more as the screen's dpi asks.
    const qreal ratio = devicePixelRatioF();
    QPixmap icon = artwork::informationIcon(qRound(twipsX(480) * ratio));
    icon.setDevicePixelRatio(ratio);
    ico->setPixmap(icon);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    addLabel("Label1", QStringLiteral("Quorta Version 1.0"), 960, 120, 3495, 555, 18, left);
    addLabel("Label5", QStringLiteral("Autoren:"), 2160, 780, 855, 255, 0, Qt::AlignHCenter | Qt::AlignTop);
    addLabel("Label6", QStringLiteral("Das Quorta-Team"), 1740, 1080, 1755, 315, 12, left);
    addLabel("Label7", QStringLiteral("Entwicklung und Gestaltung"), 2040, 1440, 1155, 255, 12, left);

    // The rule runs past the right edge in the design; the box clips it.
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, twipsY(1800) - 1, twipsX(5160), 3);

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(twipsX(4200), twipsY(3060), twipsX(735), twipsY(375));
    // Neither default nor cancel: Enter and Escape leave the box alone.
    ok->setAutoDefault(false);
    ok->setDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Load: the middle of the screen, once; later shows keep wherever the box was.
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
}

int AboutBox::twipsX(int twips) const
{
    return form::twipsX(this, twips);
}

int AboutBox::twipsY(int twips) const
{
    return form::twipsY(this, twips);
}

void AboutBox::showModal()
{
    exec();
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    // No cancel button, so Escape does not close the box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QLabel *AboutBox::addLabel(const char *name, const QString &text, int left, int top, int width,
                           int height, int pointSize, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment);
    if (pointSize > 0) {
        QFont f = label->font();
        f.setPointSize(pointSize);
        label->setFont(f);
    }
    QRect r(twipsX(left), twipsY(top), twipsX(width), twipsY(height));
    // The design sizes suit its own font; a wider platform font must not cut the text off.
    const QFontMetrics fm(label->font());
    const int needWidth = fm.horizontalAdvance(text) + 1;
    if (needWidth > r.width()) {
        // Grow about the centre: the design lines the names up on one middle axis.
        const int grown = std::min(needWidth, this->width() - 2 * kGap);
        const int centre = r.center().x();
        int x = centre - grown / 2;
        x = std::clamp(x, kGap, this->width() - kGap - grown);
        r.setLeft(x);
        r.setWidth(grown);
    }
    if (fm.height() > r.height())
        r.setHeight(fm.height());
    label->setGeometry(r);
    return label;
}

} // namespace quorta
