/*
 * Checks the tag entries of the real main window from end to end: the auto-close switch with its
 * stored setting, and Ctrl+M from key press to caret or status message. The windows share one
 * temporary profile, which is how a later window sees what an earlier one stored.
 */
#include "app/MainWindow.h"
#include "tags/qt/TagAssist.h"
#include "text/Buffer.h"
#include "text/qt/TextArea.h"

#include <QAction>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace quorta;

// The Bearbeiten menu's tag entries in the main window.
class TagsMenuTest : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The profile goes to a folder of its own, not the user's.
        static QTemporaryDir config;
        // The folder is static so that it lasts as long as the program. The variable must be set
        // before the first MainWindow reads its settings.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

private slots:
    void autoCloseIsOnAndRemembered();
    void ctrlMGoesToThePartner();
};

void TagsMenuTest::autoCloseIsOnAndRemembered()
{
    {
        MainWindow window;
        QAction *toggle = window.entry(QStringLiteral("autoclose"));
        QVERIFY(toggle);
        QCOMPARE(toggle->text(), QStringLiteral("&Tags automatisch schließen"));
        QVERIFY(toggle->isCheckable());
        QVERIFY(toggle->isChecked());
        QVERIFY(window.tags().autoClose());
        toggle->trigger();
        QVERIFY(!window.tags().autoClose());
    }
    {
        // The first window is gone by now, so the switched-off state can only come from the
        // profile.
        MainWindow window;
        QVERIFY(!window.entry(QStringLiteral("autoclose"))->isChecked());
        QVERIFY(!window.tags().autoClose());
        // Switched on again, which the third window must find and which also leaves the profile as
        // it began.
        window.entry(QStringLiteral("autoclose"))->trigger();
    }
    MainWindow window;
    QVERIFY(window.tags().autoClose());
}

void TagsMenuTest::ctrlMGoesToThePartner()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Buffer &buffer = window.buffer();
    buffer.setVisible(true);
    buffer.setText(QStringLiteral("<ul><li>a</li></ul>"));
    buffer.setSelStart(2);
    window.textArea().setFocus();
    QCOMPARE(window.entry(QStringLiteral("partner"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    // Sent to the text area, not the window, so the shortcut has to work while the editor has the
    // focus.
    QTest::keyClick(&window.textArea(), Qt::Key_M, Qt::ControlModifier);
    // "</ul>" starts at 14, so its name is at 16.
    QCOMPARE(buffer.selStart(), 16);
    QCOMPARE(buffer.text(), QStringLiteral("<ul><li>a</li></ul>"));
    // Between the '<' at 9 and the '/' of "</li>", which is outside the name, so the message
    // appears.
    buffer.setSelStart(10);
    QTest::keyClick(&window.textArea(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(window.statusBar()->currentMessage(), TagAssist::kNoPartner);
}

QTEST_MAIN(TagsMenuTest)
#include "tags_menu_test.moc"
