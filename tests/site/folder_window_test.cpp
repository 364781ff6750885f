// Datei › Ordner prüfen in the main window: the list grouped by page with its counts, the open
// page checked as it stands unsaved, and Enter on a finding opening its page at the address.
#include "app/MainWindow.h"
#include "check/qt/CheckHost.h"
#include "check/qt/CheckWindow.h"
#include "site/SiteRules.h"
#include "site/qt/FolderHost.h"
#include "site/qt/FolderWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace quorta;

namespace {

// Makes the parent folders first, so sub/allein.htm can go into an empty directory. The file is
// closed on return, which puts the bytes on disk before a check reads them. QVERIFY returns from
// this helper only: after a failed open the test is marked as failed, but the caller goes on.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QByteArray kHead = "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"><title>T</title></head>\n";

} // namespace

// Each test builds its own MainWindow and reads the real widgets. Results arrive while the event
// loop runs, so the tests wait with QTRY_VERIFY_WITH_TIMEOUT before they read them. The compared
// texts are the German ones on display, so a change of wording or of singular and plural forms has
// to be made here too.
class FolderWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void theListGroupsByPageAndEnterOpensThePlace()
    {
        QTemporaryDir dir;
        // The second link asks for an anchor that b.htm lacks, which gives this page its one
        // warning. No page links to sub/allein.htm, which gives the one hint.
        write(dir.filePath(QStringLiteral("index.htm")),
              kHead + "<body><p><a href=\"b.htm\">b</a> <a href=\"b.htm#weg\">w</a></p></body></html>\n");
        write(dir.filePath(QStringLiteral("b.htm")), kHead + "<body><p><img src=\"fehlt.png\" alt=\"\"></p></body></html>\n");
        write(dir.filePath(QStringLiteral("sub/allein.htm")), kHead + "<body><p>x</p></body></html>\n");
        MainWindow window;
        window.setEndProgram([] {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.entry(QStringLiteral("checkfolder"))->text(), QStringLiteral("&Ordner prüfen..."));
        // The open page with a change not saved: its text is what the folder check reads.
        QVERIFY(window.document().openPath(dir.filePath(QStringLiteral("sub/allein.htm"))));
        // Puts an image into the buffer only: the file on disk never names neu.png, so a finding
        // about it proves that the unsaved text was read.
        window.buffer().setSelStart(int(window.buffer().text().indexOf(QStringLiteral("x</p>"))));
        window.buffer().setSelText(QStringLiteral("<img src=\"neu.png\" alt=\"\">"));

        window.folderCheck()->check(dir.path());
        site::FolderWindow *shown = window.folderCheck()->window();
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->windowTitle(), QStringLiteral("Ordnerprüfung"));
        // The progress bar hides when the run is over; the summary and the rows are read only
        // after that.
        QTRY_VERIFY_WITH_TIMEOUT(!shown->progress()->isVisible(), 20000);
        QCOMPARE(shown->state()->text(), QStringLiteral("3 Seiten geprüft: keine Fehler, 3 Warnungen, 1 Hinweis"));
        QTreeWidget *list = shown->list();
        // The indexes below rely on the row order b.htm, index.htm, sub/allein.htm, which is not
        // the order of writing.
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(site::FolderWindow::rowText(list->topLevelItem(0)),
                 QStringLiteral("b.htm |  |  | keine Fehler, 1 Warnung, 0 Hinweise"));
        // rowText() joins the columns page, line, kind and message. A finding leaves the page
        // column empty, since its parent row names the page.
        QCOMPARE(site::FolderWindow::rowText(list->topLevelItem(0)->child(0)),
                 QStringLiteral(" | 3 | Warnung | Datei nicht gefunden: fehlt.png"));
        QCOMPARE(site::FolderWindow::rowText(list->topLevelItem(1)->child(0)),
                 QStringLiteral(" | 3 | Warnung | Sprungziel #weg gibt es in b.htm nicht"));
        QCOMPARE(site::FolderWindow::rowText(list->topLevelItem(2)),
                 QStringLiteral("sub/allein.htm |  |  | keine Fehler, 1 Warnung, 1 Hinweis"));
        QCOMPARE(site::FolderWindow::rowText(list->topLevelItem(2)->child(0)),
                 QStringLiteral(" |  | Hinweis | Keine Seite verweist auf sub/allein.htm"));
        QCOMPARE(site::FolderWindow::rowText(list->topLevelItem(2)->child(1)),
                 QStringLiteral(" | 3 | Warnung | Datei nicht gefunden: neu.png"));

        // The unsaved page stays as it is; the finding is on it.
        list->setCurrentItem(list->topLevelItem(2)->child(1));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(window.document().docpath(), dir.filePath(QStringLiteral("sub/allein.htm")));
        // This address exists only in the buffer, so finding it selected also shows that the page
        // was not loaded again from disk.
        QCOMPARE(window.buffer().selText(), QStringLiteral("neu.png"));

        // Another page, once the change is saved (Open would ask about it first).
        window.buffer().setText(QString::fromUtf8(kHead));
        window.document().savedoc();
        // The list still holds the findings of the first run. b.htm has not changed since, so its
        // address is still in the same place.
        list->setCurrentItem(list->topLevelItem(0)->child(0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(window.document().docpath(), dir.filePath(QStringLiteral("b.htm")));
        QCOMPARE(window.buffer().selText(), QStringLiteral("fehlt.png"));
    }

    // A new page has no folder: the list says why its files wait, though notes are not listed.
    void theListOfAnUnsavedPageSaysWhyItsFilesWait()
    {
        MainWindow window;
        window.setEndProgram([] {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.document().newdoc();
        // The image needs a folder to be looked up in, while #weg can be judged from the page's
        // own text. So one finding is listed and the image only shows up in the note line.
        window.buffer().setSelText(QStringLiteral("<img src=\"bild.png\" alt=\"\"><a href=\"#weg\">w</a>"));
        window.pageCheck()->openList();
        CheckWindow *list = window.pageCheck()->window();
        QTRY_VERIFY_WITH_TIMEOUT(list->noteLine()->text().contains(site::SiteRules::unsavedText()), 10000);
        QVERIFY(!list->notesBox()->isChecked());
        QCOMPARE(list->list()->topLevelItemCount(), 1);
        QCOMPARE(list->list()->topLevelItem(0)->text(3), QStringLiteral("Sprungziel #weg gibt es auf dieser Seite nicht"));
    }

    void cancelStopsTheRun()
    {
        QTemporaryDir dir;
        // Two hundred pages of 200 body lines each make it likely that the run is still going when
        // the button is clicked.
        for (int i = 0; i < 200; ++i)
            write(dir.filePath(QStringLiteral("s%1.htm").arg(i)), kHead + QByteArray("<body><p>x</p></body></html>\n").repeated(200));
        MainWindow window;
        window.setEndProgram([] {});
        window.folderCheck()->check(dir.path());
        site::FolderWindow *shown = window.folderCheck()->window();
        QVERIFY(shown->cancelButton()->isVisible());
        shown->cancelButton()->click();
        // The click need not end the run at once, so the state text is read only after isRunning()
        // turns false.
        QTRY_VERIFY_WITH_TIMEOUT(!window.folderCheck()->run().isRunning(), 20000);
        // The run may also have finished before the cancel took hold; then the usual summary
        // stands here. None of these pages links to another, so its hints are many and the text
        // ends in the plural.
        QVERIFY(shown->state()->text() == QStringLiteral("Die Prüfung wurde abgebrochen.")
                || shown->state()->text().endsWith(QStringLiteral("Hinweise")));
    }
};

QTEST_MAIN(FolderWindowTest)
#include "folder_window_test.moc"
