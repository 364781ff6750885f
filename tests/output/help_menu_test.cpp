/*
 * Checks two things on a real MainWindow: that both help entries lead to one HelpWindow owned by
 * the main window, and that F1 belongs to the h1 command alone. helpWindows() collects the help
 * windows among the application's top-level widgets, so the first test can count them after each
 * entry is triggered.
 */
#include "app/MainWindow.h"
#include "output/Help.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>

using namespace quorta;

namespace {
// topLevelWidgets() lists hidden windows too, so a closed help window is still found; a second one
// made on reopening would show as an extra element.
QList<HelpWindow *> helpWindows()
{
    QList<HelpWindow *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *help = qobject_cast<HelpWindow *>(w))
            found << help;
    return found;
}
} // namespace

// The Help menu on the real main window: one help window, owned by the program.
class HelpMenuTest : public QObject
{
    Q_OBJECT
private slots:
    void contentsAndSearchOpenTheSameWindowOwnedByTheMainWindow()
    {
        MainWindow window;
        window.setEndProgram([] {});
        window.load({});
        QVERIFY(helpWindows().isEmpty());

        window.entry("content")->trigger();
        QCOMPARE(helpWindows().size(), 1);
        HelpWindow *help = helpWindows().first();
        QVERIFY(help->isVisible());
        QCOMPARE(help->parentWidget(), &window);
        QCOMPARE(help->windowTitle(), QStringLiteral("Quorta Hilfe"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        help->close();
        window.entry("search")->trigger();
        QCOMPARE(helpWindows(), QList<HelpWindow *>{help});
        QVERIFY(help->isVisible());
        // The window reads the collection that the program names beside itself.
        QCOMPARE(window.helpFilePath(), QCoreApplication::applicationDirPath() + "/quorta.qhc");
        // Holds whether or not the collection lies beside the test program; only without it must
        // the browser show the notice.
        QCOMPARE(help->isAvailable(), QFileInfo::exists(window.helpFilePath()));
        if (!help->isAvailable())
            QVERIFY(help->browser()->toPlainText().contains("wurde nicht gefunden"));
    }

    void f1StaysTheFontSizeCommand()
    {
        MainWindow window;
        window.setEndProgram([] {});
        const QList<QAction *> all = window.findChildren<QAction *>();
        QStringList withF1;
        for (QAction *a : all)
            if (a->shortcuts().contains(QKeySequence(Qt::Key_F1)))
                withF1 << a->objectName();
        // Two actions sharing F1 would make the shortcut ambiguous in Qt, and neither would be
        // triggered.
        QCOMPARE(withF1, QStringList{"h1"});
    }
};

QTEST_MAIN(HelpMenuTest)
#include "help_menu_test.moc"
