/*
 * Holds the program's artwork against the desktop icon file that the build names in
 * QUORTA_DESKTOP_ICON. The icon is drawn from both sources by one helper and compared pixel by
 * pixel at five sizes, also as the main window carries it; the splash is checked by its size and
 * the colour of one point.
 */
#include "app/Artwork.h"
#include "app/MainWindow.h"

#include <QImage>
#include <QTest>

using namespace quorta;

namespace {

QImage picture(const QIcon &icon, int side)
{
    // QImage's comparison fails on differing formats, so both sides are converted to one; the
    // ratio 1.0 asks for side x side real pixels.
    return icon.pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class ArtworkTest : public QObject
{
    Q_OBJECT

private:
    const QIcon m_desktop{QStringLiteral(QUORTA_DESKTOP_ICON)};

private slots:
    void theWindowIconIsTheDesktopIcon_data()
    {
        QTest::addColumn<int>("side");
        for (const int side : {16, 32, 48, 64, 256})
            QTest::addRow("%d", side) << side;
    }

    void theWindowIconIsTheDesktopIcon()
    {
        QFETCH(int, side);
        const QImage expected = picture(m_desktop, side);
        QCOMPARE(expected.size(), QSize(side, side));  // the SVG icon engine is present
        QCOMPARE(picture(artwork::appIcon(), side), expected);
        MainWindow window;
        QCOMPARE(picture(window.windowIcon(), side), expected);
    }

    void theSplashShowsTheSameIcon()
    {
        const QImage splash = artwork::splashPicture().toImage();
        QCOMPARE(splash.size(), QSize(400, 200));
        // The icon's left bracket, drawn 128 pixels large at (12, 36): its corner at (12, 28) of
        // the icon's 48 x 48 lies at (44, 111), in the icon's blue.
        const QColor corner = splash.pixelColor(44, 111);
        const QColor blue(0x1f, 0x5f, 0xc4);
        QVERIFY2(qAbs(corner.red() - blue.red()) + qAbs(corner.green() - blue.green())
                     + qAbs(corner.blue() - blue.blue()) < 40,
                 qPrintable(corner.name()));
    }
};

QTEST_MAIN(ArtworkTest)
#include "artwork_test.moc"
