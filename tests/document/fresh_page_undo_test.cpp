// A page that was just made, opened or brought back is where undo starts: the template of
// New and the text read from a file are nothing the user typed. On the real text area, with
// undo's own key.
#include "document/DocumentCommands.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "support/Fakes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorta;

class FreshPageUndoTest : public QObject
{
    Q_OBJECT

    struct Program
    {
        Program()
        {
            area.resize(800, 600);
            area.show();
        }
        void undo() { QTest::keyClick(&area, Qt::Key_Backspace, Qt::AltModifier); }
        bool canUndo() { return area.SendScintilla(QsciScintillaBase::SCI_CANUNDO) != 0; }
        TextArea area;
        ScintillaBuffer buffer{area};
        testing::FakeFileChooser chooser;
        CommonDialog dialog{chooser};
        testing::FakeMessageBox messages;
        testing::FakeWindow window;
        DocumentCommands doc{buffer, dialog, messages, window};
    };

private slots:
    void nothingToUndoAfterTheFreshPage_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Empty for New; else the file opened.
        QTest::newRow("new") << QByteArray();
        QTest::newRow("open") << QByteArray("<html>\r\n<p>Gr\xf6\xdf" "e</p>\r\n</html>\r\n");
        // The page guard breaks a line too long to lay out: the program's doing, not the user's.
        QTest::newRow("open, line broken") << (QByteArray("<p>") + QByteArray("<b>x</b>").repeated(150000) + "</p>\r\n");
    }

    void nothingToUndoAfterTheFreshPage()
    {
        QFETCH(QByteArray, file);
        Program program;
        // Something typed on the page before, which the new page must not bring back either.
        program.doc.newdoc();
        program.buffer.setSelText(QStringLiteral("getippt"));
        program.messages.answers = {MessageBox::No}; // do not save it
        if (file.isEmpty()) {
            program.doc.newdoc();
        } else {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("seite.htm"));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
            out.close();
            program.chooser.answers = {path};
            program.doc.opendoc();
            QCOMPARE(program.doc.docpath(), path);
        }
        const QString text = program.buffer.text();
        const int caret = program.buffer.selStart();
        QVERIFY(!text.isEmpty());
        QVERIFY(!text.contains(QStringLiteral("getippt")));

        QVERIFY(!program.canUndo());
        program.undo();
        QCOMPARE(program.buffer.text(), text);
        QCOMPARE(program.buffer.selStart(), caret);

        // What is typed next is undone as usual, back to the fresh page.
        QTest::keyClicks(&program.area, QStringLiteral("ab"));
        QVERIFY(program.buffer.text() != text);
        program.undo();
        QCOMPARE(program.buffer.text(), text);
    }
};

QTEST_MAIN(FreshPageUndoTest)
#include "fresh_page_undo_test.moc"
