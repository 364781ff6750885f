// The page check in the main window: its two Ansicht entries, F8, and the label beside the
// encoding, which opens the list when clicked.
#include "app/MainWindow.h"
#include "check/qt/CheckHost.h"
#include "check/qt/CheckWindow.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

using namespace quorta;

class CheckMainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void theLabelSitsBesideTheEncodingAndOpensTheList()
    {
        MainWindow window;
        window.setEndProgram([] {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.document().newdoc();
        window.buffer().setSelText(QStringLiteral("<blub>"));
        auto *label = window.statusBar()->findChild<QLabel *>(QStringLiteral("check"));
        QVERIFY(label);
        // The new page's missing doctype is a note of the classic markup, not a warning.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("1 Fehler"), 10000);
        QVERIFY(label->isVisible());
        auto *encoding = window.statusBar()->findChild<QLabel *>(QStringLiteral("encoding"));
        QVERIFY(label->geometry().right() <= encoding->geometry().left());

        QCOMPARE(window.entry(QStringLiteral("checklist"))->shortcut(), QKeySequence(Qt::Key_F8));
        QVERIFY(window.entry(QStringLiteral("checkrunning"))->isChecked());
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(window.pageCheck()->window() && window.pageCheck()->window()->isVisible());
        QCOMPARE(window.pageCheck()->window()->list()->topLevelItemCount(), 1);
    }
};

QTEST_MAIN(CheckMainWindowTest)
#include "check_main_window_test.moc"
