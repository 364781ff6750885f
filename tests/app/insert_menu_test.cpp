/*
 * Triggers the main window's menu entries and toolbar buttons and checks what they leave behind:
 * page text, dialog state, started programs and the settings file. A command with a modal dialog
 * returns only once that dialog is closed, so such a test first arms onNextModal and then triggers
 * the command; the check runs from a timer inside the dialog's event loop. Each test gets a fresh
 * MainWindow with a new document and starts without a settings file.
 */
#include "app/DialogCommands.h"
#include "app/MainWindow.h"
#include "app/ToolbarTable.h"
#include "dialogs/qt/TableForm.h"
#include "dialogs/qt/TableWindowHost.h"
#include "text/Buffer.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

using namespace quorta;

namespace {

// Runs check on the modal window that the next command opens (waiting for it to appear), then
// the check closes it. A window that never comes fails the test instead of blocking it.
void onNextModal(std::function<void(QWidget *)> check, int triesLeft = 500)
{
    // Looks every 10 ms and arms itself again with one try less, so the default of 500 gives up
    // after about five seconds. The check is captured by copy, because this function has long
    // returned when it runs.
    QTimer::singleShot(10, [check, triesLeft] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            check(modal);
            return;
        }
        if (triesLeft > 0)
            onNextModal(check, triesLeft - 1);
    });
}

// Chooses path in the file dialog. selectFile() leaves the name field alone once that field has
// the focus, which the shown dialog gives it at a moment of its own: the name is typed there too.
void chooseFile(QFileDialog *chooser, const QString &path)
{
    chooser->selectFile(path);
    if (auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    // QFileDialog's own accept() is protected; called through QDialog it is public, and being
    // virtual it still runs the file dialog's version.
    static_cast<QDialog *>(chooser)->accept();
}

// Records what the preview would start.
struct RecordingStarter final : ProgramStarter
{
    bool start(const QString &program, const QStringList &arguments) override
    {
        // Program and arguments become one list, so that a test can compare whole starts. True
        // reports success without running anything.
        started.append(QStringList{program} + arguments);
        return true;
    }
    QList<QStringList> started;
};

QAction *toolbarAction(MainWindow &window, const QString &key)
{
    // Searches the toolbar's own actions by object name, not those of widgets inside it; null if
    // there is none.
    return window.toolbar()->findChild<QAction *>(key, Qt::FindDirectChildrenOnly);
}

} // namespace

// The Insert and Settings menus and the toolbar on the real main window.
class InsertMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // The profile of the tests' own, never the user's.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void init()
    {
        // A settings file left by an earlier test has to go before the MainWindow is built, or its
        // browser path would carry over.
        QFile::remove(m_config.filePath("quorta.ini"));
        m_window = std::make_unique<MainWindow>();
        // Ending the program does nothing here: the last test calls quit() and then goes on to
        // read the settings file.
        m_window->setEndProgram([] {});
        m_window->load({});
        m_window->document().newdoc();
    }
    void cleanup() { m_window.reset(); }

    void eachEntryOpensItsDialog_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        // An empty window name skips the name check; the caption is still compared.
        QTest::newRow("graphic") << "graphic" << "" << "Grafik einfügen";
        QTest::newRow("link") << "link" << "Form1" << "Link einfügen";
        QTest::newRow("list") << "list" << "list_make" << "Liste einfügen";
        QTest::newRow("line") << "line" << "linedraw" << "Linie zeichnen";
        QTest::newRow("prefs") << "prefs" << "options" << "Einstellungen";
    }
    void eachEntryOpensItsDialog()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        const QString before = m_window->buffer().text();
        QString seenName, seenCaption;
        // Capturing locals by reference works because trigger() below does not return before the
        // dialog has been rejected.
        onNextModal([&](QWidget *modal) {
            seenName = modal->objectName();
            seenCaption = modal->windowTitle();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        m_window->entry(entry)->trigger();
        if (!window.isEmpty())
            QCOMPARE(seenName, window);
        QCOMPARE(seenCaption, caption);
        QCOMPARE(m_window->buffer().text(), before);
        QCOMPARE(m_window->dialogs().pictures().picmode(), 0);
        QCOMPARE(m_window->fileDialog().fileName(), m_window->document().docpath());
    }

    // Hiding and closing differ: a second trigger keeps the window and only hides it, while
    // close() makes window() null after a while. The check mark has to be off in both cases, and
    // the next trigger must show a window again.
    void tableEntrysCheckMarkFollowsTheToolWindow()
    {
        QAction *table = m_window->entry("table");
        TableWindowHost &host = m_window->dialogs().tableHost();
        QVERIFY(!table->isChecked());

        table->trigger();
        QVERIFY(host.window() && host.window()->isVisible());
        QVERIFY(table->isChecked());
        QVERIFY(host.window()->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(host.window()->parentWidget(), m_window.get());

        table->trigger();
        QVERIFY(host.window() && !host.window()->isVisible());
        QVERIFY(!table->isChecked());

        // The toolbar's button runs the same command.
        toolbarAction(*m_window, "table")->trigger();
        QVERIFY(host.window()->isVisible());
        QVERIFY(table->isChecked());

        host.window()->close();
        QTRY_VERIFY(!host.window());
        QVERIFY(!table->isChecked());

        table->trigger();
        QVERIFY(host.window() && host.window()->isVisible());
        QVERIFY(table->isChecked());
    }

    void toolbarHoldsItsEntriesAllEnabledInBothStates()
    {
        const QList<QAction *> actions = m_window->toolbar()->actions();
        QCOMPARE(actions.size(), 18);
        // The document from init() is open, so true has to come first; the second round closes it
        // and checks the same actions again.
        for (bool open : {true, false}) {
            if (!open)
                m_window->document().closedoc();
            QCOMPARE(m_window->buffer().isVisible(), open);
            for (QAction *a : actions) {
                QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
                QVERIFY(a->isVisible());
            }
        }
        int i = 0;
        for (const ToolbarEntry &e : toolbarEntries()) {
            // Entries with an empty key have no tip to compare, but they hold a place in the
            // toolbar, so i counts them too.
            if (*e.key)
                QCOMPARE(actions[i]->toolTip(), QString::fromUtf8(e.tip));
            ++i;
        }
        QCOMPARE(toolbarAction(*m_window, "view")->toolTip(), QStringLiteral("Zeigt das fertige Dokument an"));
    }

    void tableButtonTwiceShowsAndHidesTheAssistant()
    {
        QAction *button = toolbarAction(*m_window, "table");
        button->trigger();
        QVERIFY(m_window->dialogs().tableHost().window()->isVisible());
        QVERIFY(m_window->entry("table")->isChecked());
        button->trigger();
        QVERIFY(!m_window->dialogs().tableHost().window()->isVisible());
        QVERIFY(!m_window->entry("table")->isChecked());
    }

    // With no document open, the save button still asks for a name and writes the hidden buffer,
    // two CR LF here. Saving must not show the text area or enable the effects entry.
    void saveButtonWithoutADocumentWritesTheHiddenContent()
    {
        m_window->document().closedoc();
        QTemporaryDir dir;
        const QString path = dir.filePath("leer.htm");
        QString title;
        onNextModal([&](QWidget *modal) {
            auto *chooser = qobject_cast<QFileDialog *>(modal);
            QVERIFY(chooser);
            title = chooser->windowTitle();
            chooseFile(chooser, path);
        });
        toolbarAction(*m_window, "save")->trigger();
        QCOMPARE(title, QStringLiteral("Speichern unter..."));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("\r\n\r\n"));
        QVERIFY(m_window->windowTitle().contains("leer.htm"));
        QVERIFY(!m_window->buffer().isVisible());
        QVERIFY(!m_window->entry("effects")->isEnabled());
    }

    // Accepting the settings leaves bgstate at 2, and the link button has to start from 0 again.
    // With the caret at 1 in "ab", the link must then land between a and b, with nothing left
    // selected.
    void linkButtonResetsTheBackgroundStateSoOkInserts()
    {
        // The settings dialog on a page with a background picture leaves the state at 2.
        m_window->buffer().setText(QStringLiteral("<body background=\"sky.gif\">"));
        onNextModal([](QWidget *modal) { modal->findChild<QPushButton *>("okbutton")->click(); });
        m_window->entry("prefs")->trigger();
        QCOMPARE(m_window->dialogs().bgstate(), 2);

        m_window->buffer().setText(QStringLiteral("ab"));
        m_window->buffer().setSelStart(1);
        onNextModal([](QWidget *modal) { modal->findChild<QPushButton *>("Command1")->click(); });
        toolbarAction(*m_window, "link")->trigger();
        QCOMPARE(m_window->buffer().text(),
                 QStringLiteral("a<a href=\"http://Hier Link-Adresse eingeben\">"
                                "Beschreibung für den Link hier eingeben</a>b"));
        QCOMPARE(m_window->buffer().selLength(), 0);
        QCOMPARE(m_window->dialogs().bgstate(), 0);
    }

    void viewWithoutABrowserSaysSoAndChangesNothing()
    {
        const QString before = m_window->buffer().text();
        QString text, title;
        onNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            QCOMPARE(box->icon(), QMessageBox::Critical);
            box->accept();
        });
        toolbarAction(*m_window, "view")->trigger();
        QCOMPARE(text, QStringLiteral("Konnte Datei nicht finden"));
        QCOMPARE(title, QStringLiteral("Fehler"));
        QCOMPARE(m_window->buffer().text(), before);
    }

    // An unsaved page starts the browser without an argument, a saved one with its path. Program
    // and page both contain a space, so the comparison also shows that neither is split up.
    void viewStartsTheBrowserOfTheBoxOnTheSavedPage()
    {
        RecordingStarter starter;
        m_window->dialogs().setStarter(&starter);
        onNextModal([](QWidget *modal) {
            modal->findChild<QLineEdit *>("browsename")->setText(QStringLiteral("/opt/mein browser/run"));
            modal->findChild<QPushButton *>("okbutton")->click();
        });
        m_window->entry("prefs")->trigger();

        toolbarAction(*m_window, "view")->trigger();
        QTemporaryDir dir;
        const QString page = dir.filePath("meine seite.htm");
        onNextModal([&](QWidget *modal) {
            auto *chooser = qobject_cast<QFileDialog *>(modal);
            QVERIFY(chooser);
            chooseFile(chooser, page);
        });
        m_window->entry("saveas")->trigger();
        toolbarAction(*m_window, "view")->trigger();

        QCOMPARE(starter.started, (QList<QStringList>{{"/opt/mein browser/run"},
                                                      {"/opt/mein browser/run", page}}));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The path is typed and the dialog left by forgetbutton, not okbutton; quit() must store it
    // all the same, with its space and without quotes.
    void exitStoresTheBrowserBoxEvenAfterAbbrechen()
    {
        onNextModal([](QWidget *modal) {
            modal->findChild<QLineEdit *>("browsename")->setText(QStringLiteral("/opt/mein browser/run"));
            modal->findChild<QPushButton *>("forgetbutton")->click();
        });
        m_window->entry("prefs")->trigger();
        m_window->document().closedoc();
        m_window->document().quit();

        QFile ini(m_config.filePath("quorta.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray stored = ini.readAll();
        QVERIFY2(stored.contains("[Quorta]"), stored.constData());
        QVERIFY2(stored.contains("BrowserPath=/opt/mein browser/run"), stored.constData());
    }

private:
    // Lives as long as the test object, so all tests share one profile directory; it is removed
    // after m_window, which is declared later, has gone.
    QTemporaryDir m_config;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(InsertMenuTest)
#include "insert_menu_test.moc"
