// Bearbeiten › Lange Zeilen umbrechen in the main window: the entry breaks the page's long lines
// as one change and says in the status bar what it did, never in a box.
#include "app/MainWindow.h"
#include "text/Buffer.h"
#include "text/qt/TextArea.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QStatusBar>
#include <QTest>

using namespace quorta;

class BreakLinesMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void theEntryBreaksLongLinesAndSaysSoInTheStatusBar()
    {
        MainWindow window;
        window.setEndProgram([] {});
        QString line;
        // Each cell is 10 units long, so the loop stops at 2010 units, which is 201 cells with 200
        // places between them. The status message must therefore report 200.
        while (line.size() <= 2000)
            line += QStringLiteral("<td>ä</td>");
        window.buffer().setText(QStringLiteral("<p>\r\n") + line);
        window.buffer().setSelStart(2);
        QCOMPARE(window.document().changed(), 1);
        // Forgets the undo steps so far, so that the check at the end, nothing left after one
        // undo, speaks of the entry's edit alone.
        window.textArea().SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);

        QAction *entry = window.entry(QStringLiteral("breaklines"));
        QVERIFY(entry);
        entry->trigger();

        QString broken = line;
        // Within a cell ä separates the two tags, so this matches only between cells.
        broken.replace(QStringLiteral("><"), QStringLiteral(">\r\n<"));
        QCOMPARE(window.buffer().text(), QStringLiteral("<p>\r\n") + broken);
        // The caret at 2 lies before the first break and must not move.
        QCOMPARE(window.buffer().selStart(), 2);
        QCOMPARE(window.buffer().selLength(), 0);
        QCOMPARE(window.document().changed(), 1);
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("Lange Zeilen umgebrochen: %1 Zeilenwechsel eingefügt.").arg(line.size() / 10 - 1));
        QVERIFY(window.findChildren<QDialog *>().isEmpty());

        window.textArea().undo();
        QCOMPARE(window.buffer().text(), QStringLiteral("<p>\r\n") + line);
        // Had the breaks been separate steps, a single undo would have left more of them to take
        // back.
        QVERIFY(!window.textArea().isUndoAvailable());
    }
};

QTEST_MAIN(BreakLinesMenuTest)
#include "break_lines_menu_test.moc"
