/*
 * Drives the help window against the built help collection, and against a missing and an empty
 * one. Some cases construct HelpWindow directly on a collection path; others go through
 * HelpAccess, which gets the path from a callback and keeps one window for contents and search.
 * The help engine fills its contents and index models in the background, so cases that read those
 * models poll with a timeout first.
 */
#include "output/Help.h"

#include <QApplication>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpFilterEngine>
#include <QHelpIndexWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using quorta::HelpAccess;
using quorta::HelpWindow;

namespace {
// The build must define the macro as a string literal, because QStringLiteral accepts nothing
// else.
const QString kCollection = QStringLiteral(QUORTA_HELP_COLLECTION);

// Hidden windows are top-level widgets too, so a second help window that was created but not shown
// still raises the count.
int helpWindowCount()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<HelpWindow *>(w) != nullptr;
    return n;
}

// Reads the rows from the widget's own model, so the result is the list after filtering, in
// display order.
QStringList listed(QHelpIndexWidget *index)
{
    QStringList rows;
    for (int r = 0; r < index->model()->rowCount(); ++r)
        rows << index->model()->index(r, 0).data().toString();
    return rows;
}
} // namespace

// QTest runs each private slot as one test, in the order of declaration.
class HelpTest : public QObject
{
    Q_OBJECT
private slots:
    void builtCollectionHasKeywordsForCommandsAndDialogs()
    {
        QVERIFY2(QFileInfo::exists(kCollection), qPrintable(kCollection));
        // The collection names the compressed help by a relative path, so it must sit beside it.
        QVERIFY(QFileInfo::exists(QFileInfo(kCollection).absolutePath() + "/quorta.qch"));

        HelpWindow w(kCollection);
        QVERIFY(w.isAvailable());
        QVERIFY(w.engine()->registeredDocumentations().contains("org.quorta.help"));
        const QStringList keywords = w.engine()->filterEngine()->indices();
        // The names are UTF-8 bytes: fromUtf8 is needed for "Schriftgröße", while the raw pointer
        // serves as the failure message.
        for (const char *k : {"Tabelle", "Tabellen-Assistent", "Fett", "Schriftgröße", "Link",
                              "Speichern", "Drucken", "Grafik", "Liste", "Linie", "Einstellungen",
                              "Hintergrundfarbe", "Linkfarbe", "Browser", "Info", "Werkzeugleiste",
                              "Suchen und Ersetzen", "Weitersuchen"})
            QVERIFY2(keywords.contains(QString::fromUtf8(k)), k);
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorta Hilfe"));
    }

    void contentsShowsTheStartPageFromTheCollection()
    {
        HelpWindow w(kCollection);
        w.showContents();
        QVERIFY(w.isVisible());
        QCOMPARE(w.tabs()->currentIndex(), 0);
        QCOMPARE(w.browser()->source(), QUrl(HelpWindow::startPage()));
        QVERIFY(w.browser()->toPlainText().contains("So fangen Sie an"));
        // The start page is there at once, but the contents tree is not, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(w.contentWidget()->model()->rowCount() > 0, 20000);
    }

    void partOfAKeywordFindsTheTableAssistant()
    {
        HelpWindow w(kCollection);
        // showSearch() empties the search field, so it has to come before the typing.
        w.showSearch();
        QTest::keyClicks(w.searchField(), "Tab");
        QHelpIndexWidget *index = w.indexWidget();
        // The index is read in the background; wait until it arrived and the filter applied.
        QTRY_VERIFY_WITH_TIMEOUT(!w.engine()->indexModel()->isCreatingIndex()
                                     && listed(index).contains("Tabellen-Assistent"),
                                 20000);
        const QStringList rows = listed(index);
        QVERIFY(rows.contains("Tabelle"));
        QVERIFY(!rows.contains("Fett"));
        // The word may match anywhere and in either case, so a row need not begin with "Tab".
        for (const QString &row : rows)
            QVERIFY2(row.contains("tab", Qt::CaseInsensitive), qPrintable(row));

        // Once the index is there, every change of the search word narrows the list at once.
        w.searchField()->clear();
        QVERIFY(listed(index).contains("Fett"));
        // No waiting here: the filter must act within the key event. "ellen-ass" sits in the
        // middle of "Tabellen-Assistent" and differs from it in case.
        QTest::keyClicks(w.searchField(), "ellen-ass");
        QCOMPARE(listed(index), QStringList{"Tabellen-Assistent"});
        w.searchField()->clear();
        QTest::keyClicks(w.searchField(), "Tab");
        QCOMPARE(listed(index), rows);

        // A row number taken from the saved list fits the model only because the comparison just
        // before proved both equal. Return, pressed in the search field, then opens the current
        // row.
        index->setCurrentIndex(index->model()->index(rows.indexOf("Tabellen-Assistent"), 0));
        QTest::keyClick(w.searchField(), Qt::Key_Return);
        QCOMPARE(w.browser()->source().fileName(), QStringLiteral("dlg-tabelle.html"));
        QVERIFY(w.browser()->toPlainText().contains("Tabelle beginnen"));
    }

    void contentsAndSearchShareOneWindow()
    {
        // The owner is declared before the access object, so it is destroyed after it.
        QWidget owner;
        HelpAccess help(&owner, [] { return kCollection; });
        help.showContents();
        HelpWindow *first = help.window();
        // Leaves a word in the field so that the switch to search can be seen to clear it.
        QTest::keyClicks(first->searchField(), "Fett");
        help.showSearch();
        QCOMPARE(help.window(), first);
        // Also relies on earlier cases leaving no window behind; theirs are locals that end with
        // the slot.
        QCOMPARE(helpWindowCount(), 1);
        QVERIFY(first->isVisible());
        QCOMPARE(first->tabs()->currentIndex(), 1);
        QVERIFY(first->searchField()->text().isEmpty());
        // focusWidget() is asked of the window itself, so the check holds even if the window is
        // not the active one.
        QCOMPARE(first->focusWidget(), first->searchField());
        help.showContents();
        QCOMPARE(help.window(), first);
        QCOMPARE(first->tabs()->currentIndex(), 0);
        QCOMPARE(helpWindowCount(), 1);
    }

    void missingCollectionSaysSoInTheWindow()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("quorta.qhc");
        QWidget owner;
        // The callback captures the path by reference; the string is declared earlier and outlives
        // the access object.
        HelpAccess help(&owner, [&] { return missing; });
        help.showContents();
        help.showSearch();
        HelpWindow *w = help.window();
        QVERIFY(!w->isAvailable());
        QVERIFY(w->isVisible());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(w->browser()->toPlainText().contains("Die Hilfedatei quorta.qhc wurde nicht gefunden."));
        // Reading help must never create a collection where there was none.
        QVERIFY(!QFileInfo::exists(missing));
    }

    void emptyCollectionSaysSoInTheWindow()
    {
        QTemporaryDir dir;
        const QString empty = dir.filePath("quorta.qhc");
        // Opening for writing creates the file with zero bytes, so this collection exists but
        // holds no help.
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        HelpWindow w(empty);
        w.showSearch();
        QVERIFY(!w.isAvailable());
        // Only the start of the message is compared, which leaves the stated reason open.
        QVERIFY(w.browser()->toPlainText().contains("Die Hilfedatei quorta.qhc"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(HelpTest)
#include "help_test.moc"
