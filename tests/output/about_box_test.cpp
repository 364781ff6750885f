/*
 * Checks the about box as built and as shown: names, captions and fixed layout first, then
 * centring, closing and the position kept between shows. Each test makes its own AboutBox and
 * reaches most widgets by object name through label() and button(). Tests that need a position or
 * a click first wait until the window is exposed, because its geometry is not settled before that.
 */
#include "output/AboutBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace quorta;

class AboutBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void namesCaptionsAndFixedSize()
    {
        AboutBox box;
        QCOMPARE(box.objectName(), QStringLiteral("Info"));
        QCOMPARE(box.windowTitle(), QStringLiteral("\u00DCber Quorta"));
        QCOMPARE(box.size(), QSize(box.twipsX(4995), box.twipsY(3525)));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                       | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));

        QVERIFY(box.findChild<QLabel *>("ico"));
        QVERIFY(!box.findChild<QLabel *>("ico")->pixmap().isNull());
        QCOMPARE(label(box, "Label1")->text(), QStringLiteral("Quorta Version 1.0"));
        QCOMPARE(label(box, "Label5")->text(), QStringLiteral("Autoren:"));
        QVERIFY(label(box, "Label5")->alignment() & Qt::AlignHCenter);
        QVERIFY(!label(box, "Label6")->text().isEmpty());
        QVERIFY(!label(box, "Label7")->text().isEmpty());
        QCOMPARE(label(box, "Label1")->font().pointSize(), 18);
        QCOMPARE(label(box, "Label6")->font().pointSize(), 12);
        QCOMPARE(label(box, "Label7")->font().pointSize(), 12);
        auto *line = box.findChild<QFrame *>("Line1");
        QVERIFY(line);
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->x(), 0);
        // QRect::right() is left + width - 1, so the last pixel column of the box is width() - 1,
        // and the line has to reach it.
        QVERIFY(line->geometry().right() >= box.width() - 1);

        QPushButton *ok = button(box);
        QCOMPARE(ok->text(), QStringLiteral("Ok"));
        QCOMPARE(ok->geometry(), QRect(box.twipsX(4200), box.twipsY(3060), box.twipsX(735), box.twipsY(375)));
        // With both flags off, Return does not press Ok; the modal test sends Return and expects
        // the box to stay open.
        QVERIFY(!ok->isDefault());
        QVERIFY(!ok->autoDefault());
    }

    void everyCaptionFitsInsideTheBoxWithoutOverlap()
    {
        AboutBox box;
        const QList<QLabel *> labels = box.findChildren<QLabel *>();
        // These are the icon and the four captions; a further label makes this fail until the
        // number is raised.
        QCOMPARE(labels.size(), 5);
        for (QLabel *l : labels) {
            QVERIFY2(box.rect().contains(l->geometry()), qPrintable(l->objectName()));
            // The icon has no text to measure. Its place is still compared, as the other label,
            // when the loop reaches the captions.
            if (l->text().isEmpty())
                continue;
            const QFontMetrics fm(l->font());
            QVERIFY2(fm.horizontalAdvance(l->text()) <= l->width(), qPrintable(l->objectName()));
            QVERIFY2(fm.height() <= l->height(), qPrintable(l->objectName()));
            for (QLabel *other : labels)
                QVERIFY2(other == l || !other->geometry().intersects(l->geometry()),
                         qPrintable(l->objectName() + " / " + other->objectName()));
            QVERIFY2(!button(box)->geometry().intersects(l->geometry()), qPrintable(l->objectName()));
        }
    }

    void firstShowIsCentredOnTheScreen()
    {
        AboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QRect s = box.screen()->geometry();
        // frameGeometry() includes title bar and borders, so the whole window is measured, within
        // 8 pixels across and 16 down.
        QVERIFY(qAbs(box.frameGeometry().center().x() - s.center().x()) <= 8);
        QVERIFY(qAbs(box.frameGeometry().center().y() - s.center().y()) <= 16);
    }

    void okHidesTheBoxAndEndsTheModalShow()
    {
        AboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(button(box), Qt::LeftButton);
        QVERIFY(!box.isVisible());

        // The modal show returns once "Ok" is clicked; Escape beforehand changes nothing.
        bool escapeLeftItOpen = false;
        // Queued before showModal(), which does not return while the box is open; the timer fires
        // inside its event loop. The result goes into a flag because QVERIFY in the lambda would
        // leave only the lambda.
        QTimer::singleShot(0, &box, [&] {
            QTest::keyClick(&box, Qt::Key_Escape);
            QTest::keyClick(&box, Qt::Key_Return);
            escapeLeftItOpen = box.isVisible();
            QTest::mouseClick(button(box), Qt::LeftButton);
        });
        box.showModal();
        QVERIFY(escapeLeftItOpen);
        QVERIFY(!box.isVisible());
    }

    void aSecondShowKeepsWhereTheUserMovedIt()
    {
        AboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Far enough from the centre that centring the box again on the second show would fail the
        // exact comparison below.
        const QPoint moved = box.pos() + QPoint(-37, 23);
        box.move(moved);  // as the user's drag of the title bar does
        QCOMPARE(box.pos(), moved);
        QTest::mouseClick(button(box), Qt::LeftButton);
        QVERIFY(!box.isVisible());

        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.pos(), moved);
        QTest::mouseClick(button(box), Qt::LeftButton);
        QVERIFY(!box.isVisible());
    }

private:
    // Outside the slots section, so QTest does not run it as a test. A missing label ends the
    // whole program through qFatal, which lets callers use the pointer unchecked.
    static QLabel *label(AboutBox &box, const char *name)
    {
        QLabel *l = box.findChild<QLabel *>(QString::fromLatin1(name));
        if (!l)
            qFatal("no label %s", name);
        return l;
    }
    static QPushButton *button(AboutBox &box)
    {
        QPushButton *b = box.findChild<QPushButton *>(QStringLiteral("Command1"));
        if (!b)
            qFatal("no button Command1");
        return b;
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
