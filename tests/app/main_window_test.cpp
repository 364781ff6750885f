/*
 * Drives a real MainWindow through start arguments, menu entries and simulated key presses, then
 * reads back the title, buffer, status bar and stored settings. Each test function and data row
 * gets its own window, and a test that needs a page calls load with /NEW first. The checks of
 * captions, shortcuts and handlers walk the menu table, so a row added there is covered without a
 * new test. Tests that send keys to the text area wait until the window is active, because focus
 * and shortcuts depend on it.
 */
#include "app/MainWindow.h"
#include "app/MenuTable.h"
#include "text/Buffer.h"
#include "files/DocumentFile.h"
#include "text/qt/TextArea.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace quorta;

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and each data row, so no row sees what another
    // one left behind. The end-of-program hook only counts, which lets a test trigger quit and go
    // on running.
    void init()
    {
        m_window = std::make_unique<MainWindow>();
        m_ended = 0;
        m_window->setEndProgram([this] { ++m_ended; });
    }
    void cleanup() { m_window.reset(); }

    void menuBarHoldsTheMenusInOrder()
    {
        // Object names are compared rather than captions, so a new wording or access key leaves
        // this test alone; a moved, added or dropped menu does not.
        QStringList names;
        for (QAction *a : m_window->menuBar()->actions())
            names << a->objectName();
        QCOMPARE(names, QStringList({"file", "edit", "display", "words", "effects", "prefs", "help"}));
        // The prefs entry sits in the bar as a plain action without a submenu: choosing it runs
        // its handler at once, which altEMovesBetweenInsertAndSettings counts on.
        QVERIFY(!m_window->entry("prefs")->menu());
    }

    void everyRowIsAnEntryWithItsCaptionShortcutAndPlace()
    {
        for (const MenuRow &row : menuRows()) {
            const QString name = QString::fromUtf8(row.name);
            QAction *a = m_window->entry(name);
            QVERIFY2(a, qPrintable(name));
            QCOMPARE(a->objectName(), name);
            if (row.kind == MenuRow::Separator) {
                QVERIFY(a->isSeparator());
            } else {
                QCOMPARE(a->text(), QString::fromUtf8(row.caption));
            }
            // A row without a shortcut has an empty string here. That gives an empty key sequence,
            // which equals the shortcut of an action that has none, so no special case is needed.
            QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
            QCOMPARE(a->isEnabled(), row.enabled);
            // A row with an empty parent belongs to no menu and has nothing to look up. For the
            // others, contains compares pointers: the menu must hold this very action, not just
            // one with the same name.
            if (*row.parent) {
                QMenu *parent = m_window->entry(QString::fromUtf8(row.parent))->menu();
                QVERIFY2(parent && parent->actions().contains(a), qPrintable(name));
            }
            if (row.kind == MenuRow::Menu)
                QCOMPARE(a->menu()->objectName(), name);
        }
        // The loop above compares the window with the table, so a wrong table would pass it. These
        // two values are fixed here instead, and the umlaut and sharp s also show that captions
        // are read as UTF-8.
        QCOMPARE(m_window->entry("h6")->text(), QString("Größe 6 (größste)"));
        QCOMPARE(m_window->entry("break")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    }

    // A command or check entry the table adds but nothing binds would do nothing when chosen.
    void everyCommandRowRunsSomething()
    {
        // The names are collected first and compared in one go, so a failure reports the list of
        // unbound entries instead of stopping at the first.
        QStringList unbound;
        for (const MenuRow &row : menuRows()) {
            const QString name = QString::fromUtf8(row.name);
            if ((row.kind == MenuRow::Command || row.kind == MenuRow::Toggle) && !m_window->hasHandler(name))
                unbound << name;
        }
        QCOMPARE(unbound, QStringList());
    }

    // A new page opens only when /NEW, in upper, lower or mixed case, is the sole argument. A file
    // name, a second argument after /NEW or a letter glued to it leaves the window without a page.
    void startsWithNoDocument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("newPage");
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("upper") << QStringList{"/NEW"} << true;
        QTest::newRow("lower") << QStringList{"/new"} << true;
        QTest::newRow("mixed") << QStringList{"/nEw"} << true;
        QTest::newRow("file name") << QStringList{"seite.htm"} << false;
        QTest::newRow("more text") << QStringList{"/NEW", "seite.htm"} << false;
        QTest::newRow("glued") << QStringList{"/NEWX"} << false;
    }
    void startsWithNoDocument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, newPage);
        m_window->load(arguments);
        QVERIFY(m_window->isMaximized() || m_window->windowState() & Qt::WindowMaximized);
        QCOMPARE(m_window->windowTitle(),
                 newPage ? QString("Quorta HTML Assistent (Unbenannt)") : QString("Quorta HTML Assistant"));
        QCOMPARE(m_window->buffer().isVisible(), newPage);
        // 88 is the length of the new page's text, counted as the buffer counts.
        // typingMarksTheDocumentChanged uses the same number as the offset of the page's end, so a
        // changed template means changing both.
        QCOMPARE(m_window->buffer().length(), newPage ? 88 : 0);
        // These entries work on an open page and follow newPage. The entries in the next loop stay
        // enabled with and without one.
        for (const char *name : {"edit", "display", "words", "effects", "prefs", "shut", "save", "saveas"})
            QCOMPARE(m_window->entry(name)->isEnabled(), newPage);
        for (const char *name : {"new", "open", "print", "printsel", "printall", "printersetup", "quit",
                                 "help", "content", "search", "about"})
            QVERIFY2(m_window->entry(name)->isEnabled(), name);
    }

    // Close has to undo what New did: hide and empty the buffer and disable again the entries that
    // need a page. Hiding the text alone would leave commands active with nothing to act on.
    void closeAfterNewRestoresTheStartState()
    {
        m_window->load({"/NEW"});
        m_window->entry("shut")->trigger();
        QCOMPARE(m_window->windowTitle(), QString("Quorta HTML Assistent"));
        QVERIFY(!m_window->buffer().isVisible());
        QCOMPARE(m_window->buffer().text(), QString());
        for (const char *name : {"edit", "display", "words", "effects", "prefs", "shut", "save", "saveas"})
            QVERIFY2(!m_window->entry(name)->isEnabled(), name);
    }

    void textAreaFillsTheAreaBelowTheBars()
    {
        m_window->load({"/NEW"});
        // load leaves the window maximized, and the size set next is meant for a normal window.
        m_window->showNormal();
        m_window->resize(700, 500);
        // The new size reaches the child widgets through the event loop, so the comparison is
        // repeated until it holds or times out.
        QTRY_COMPARE(m_window->textArea().size(), m_window->centralWidget()->size());
        QVERIFY(m_window->textArea().height() > 300);
        QCOMPARE(m_window->textArea().pos(), QPoint(0, 0));
        const QSize before = m_window->textArea().size();
        m_window->showMinimized();
        QTest::qWait(20);
        // Shrinks the central widget to nothing while the window is minimized. The text area must
        // keep its former size instead of following down to zero.
        m_window->centralWidget()->resize(0, 0);
        QCOMPARE(m_window->textArea().size(), before);
    }

    // One data row for each menu row that has a shortcut, named after the entry, so a failure
    // names the shortcut that did not win.
    void shortcutsWinOverTheTextAreasKeys_data()
    {
        QTest::addColumn<QString>("entry");
        for (const MenuRow &row : menuRows())
            if (*row.shortcut)
                QTest::newRow(row.name) << QString::fromUtf8(row.name);
    }
    void shortcutsWinOverTheTextAreasKeys()
    {
        QFETCH(QString, entry);
        m_window->load({"/NEW"});
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        int runs = 0;
        // The counter takes the place of the entry's real command. With that command out of the
        // way, a change of text or selection below could only come from the text area handling the
        // key itself.
        m_window->setHandler(entry, [&] { ++runs; });
        Buffer &buffer = m_window->buffer();
        // The selection covers positions 10 to 14. A key that the text area handled as well would
        // replace, move or drop it, and the checks at the end would notice.
        buffer.setSelStart(10);
        buffer.setSelLength(5);
        const QString before = buffer.text();
        m_window->textArea().setFocus();
        QVERIFY(m_window->textArea().hasFocus());

        // Takes the first combination of the shortcut and sends it to the text area, not to the
        // window, so the key takes the path it takes while typing.
        const QKeyCombination key = m_window->entry(entry)->shortcut()[0];
        QTest::keyClick(&m_window->textArea(), key.key(), key.keyboardModifiers());

        QCOMPARE(runs, 1);
        QCOMPARE(buffer.text(), before);
        QCOMPARE(buffer.selStart(), 10);
        QCOMPARE(buffer.selLength(), 5);
    }

    // The Text menu's keys run their commands on the real text area, not its own bindings.
    void textMenuKeysRunTheirCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("result");
        // Caret is the offset from the start of the replaced word to the end of what was inserted.
        // For bold that is 3 for the opening tag, 4 for the word and 4 for the closing tag, so 11.
        // The paragraph row replaces the word, leaving 3 for the tag and 2 for the line break, so
        // 5.
        QTest::addColumn<int>("caret");
        const int none = Qt::NoModifier;
        QTest::newRow("Ctrl+Z centres") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "<center>Hier</center> Seitenname" << 21;
        QTest::newRow("Ctrl+F bold") << int(Qt::Key_F) << int(Qt::ControlModifier) << "<b>Hier</b> Seitenname" << 11;
        QTest::newRow("Ctrl+D strikes") << int(Qt::Key_D) << int(Qt::ControlModifier) << "<strike>Hier</strike> Seitenname" << 21;
        QTest::newRow("Shift+Del paragraph") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "<p>\r\n Seitenname" << 5;
        QTest::newRow("F1 size 1") << int(Qt::Key_F1) << none << "<font size=1>Hier</font> Seitenname" << 24;
        QTest::newRow("Shift+F3 red") << int(Qt::Key_F3) << int(Qt::ShiftModifier)
                                      << "<font color=\"#FF0000\">Hier</font> Seitenname" << 33;
    }
    void textMenuKeysRunTheirCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, result);
        QFETCH(int, caret);
        m_window->load({"/NEW"});
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        Buffer &buffer = m_window->buffer();
        const int at = 13; // "Hier" in the new page's title
        buffer.setSelStart(at);
        buffer.setSelLength(4);
        m_window->textArea().setFocus();
        QCOMPARE(m_window->document().changed(), 0);
        QTest::keyClick(&m_window->textArea(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The range read is as long as the expected result, so the text after the word is compared
        // too and a tag inserted twice would show.
        QCOMPARE(buffer.textRange(at, int(result.size())), result);
        QCOMPARE(buffer.selStart(), at + caret);
        QCOMPARE(buffer.selLength(), 0);
        QCOMPARE(m_window->document().changed(), 1);
        // One undo takes the whole command back.
        m_window->textArea().undo();
        QCOMPARE(buffer.textRange(at, 15), QString("Hier Seitenname"));
    }

    void typingMarksTheDocumentChanged()
    {
        m_window->load({"/NEW"});
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QCOMPARE(m_window->document().changed(), 0);
        m_window->textArea().setFocus();
        QTest::keyClick(&m_window->textArea(), Qt::Key_A);
        QTest::keyClick(&m_window->textArea(), Qt::Key_Return);
        // The caret stands at the page's end after New, so the typed letter lands at offset 88 and
        // Return adds a carriage return and a line feed. Two key presses still leave changed at 1:
        // it is a flag, not a count of edits.
        QCOMPARE(m_window->buffer().textRange(88, 3), QString("a\r\n"));
        QCOMPARE(m_window->document().changed(), 1);
    }

    // Insert and Settings share the access key E: each press of Alt+E moves to the other one.
    void altEMovesBetweenInsertAndSettings()
    {
        m_window->load({"/NEW"});
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        int settings = 0;
        m_window->setHandler("prefs", [&] { ++settings; });
        QMenu *insert = m_window->entry("effects")->menu();
        // An open menu takes the keyboard, so the key goes to the popup while there is one and
        // otherwise to the widget with the focus. The target is looked up at each press because it
        // changes between them.
        const auto pressAltE = [] {
            QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                : QApplication::focusWidget();
            QTest::keyClick(target, Qt::Key_E, Qt::AltModifier);
        };

        pressAltE();
        QTRY_VERIFY(insert->isVisible());
        QCOMPARE(settings, 0);
        pressAltE();
        QTRY_VERIFY(!insert->isVisible());
        QCOMPARE(settings, 1);
        // The third press comes round to Insert again: the menu opens and the settings count stays
        // at 1.
        pressAltE();
        QTRY_VERIFY(insert->isVisible());
        QCOMPARE(settings, 1);
    }

    void aVeryLargePageIsShownWithoutWrapAndSaysSo()
    {
        m_window->load({"/NEW"});
        QTemporaryDir dir;
        QFile file(dir.filePath("gross.htm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The literal is split after the sharp s because a hex escape takes in as many hex digits
        // as follow, and the next letter, e, is one.
        const QByteArray line = "<p>Gr\xF6\xDF" "e Seite mit vielen Zeilen, eine wie die andere.</p>\r\n";
        QByteArray page;
        // Stops at the first whole number of lines above the limit, so the page is just large
        // enough and never ends inside a line.
        while (page.size() <= TextArea::kLargeDocumentBytes)
            page += line;
        file.write(page);
        file.close();

        QVERIFY(readDocument(file.fileName(), m_window->buffer()));
        QVERIFY(m_window->textArea().isLargeDocumentMode());
        QCOMPARE(m_window->textArea().wrapMode(), QsciScintilla::WrapNone);
        QVERIFY(m_window->statusBar()->isVisible());
        QVERIFY(m_window->statusBar()->currentMessage().contains("Zeilenumbruch"));
        // The file has one byte for each character, so the buffer's length equals the file's size.
        // A file read as UTF-8 would not bring back the umlaut and the sharp s compared next.
        QCOMPARE(m_window->buffer().length(), int(page.size()));
        QCOMPARE(m_window->buffer().textRange(0, 8), QString("<p>Gr\u00F6\u00DFe"));

        // What New and Close do to the text.
        m_window->buffer().setText(QString());
        QVERIFY(!m_window->textArea().isLargeDocumentMode());
        QCOMPARE(m_window->textArea().wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(m_window->statusBar()->currentMessage().isEmpty());
    }

    // Weitersuchen's note passes; the note about the page is there before it and comes back after.
    void theLargePageNoteStaysAfterANoteOfWeitersuchen()
    {
        m_window->load({"/NEW"});
        const QString large = QStringLiteral("Große Seite: Zeilenumbruch und Farben ausgeschaltet");
        m_window->textArea().setLargeDocumentMode(true);
        QCOMPARE(m_window->statusBar()->currentMessage(), large);

        // The search runs once from its window first. That sets the term which the menu's findnext
        // below repeats without asking, and that failed search must leave the status bar's note as
        // it was.
        m_window->entry("find")->trigger();
        auto *form = m_window->findChild<QWidget *>(QStringLiteral("findwindow"));
        QVERIFY(form);
        form->findChild<QComboBox *>(QStringLiteral("findwhat"))->setEditText(QStringLiteral("nirgends"));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("findnext")), Qt::LeftButton);
        form->hide();
        QCOMPARE(m_window->statusBar()->currentMessage(), large);

        m_window->entry("findnext")->trigger();
        QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("\u201Enirgends\u201C nicht gefunden."));
        QVERIFY(m_window->document().notes().passing());
        // Ends the passing note at once, as its timer would, so the test need not wait for it.
        m_window->document().notes().timeUp();
        QCOMPARE(m_window->statusBar()->currentMessage(), large);
    }

    // The status bar belongs to an open page: hidden at the start, shown with the encoding's name
    // after New, then emptied and hidden again by Close.
    void statusBarNamesThePagesEncodingWhileAPageIsOpen()
    {
        m_window->load({});
        QVERIFY(!m_window->statusBar()->isVisible());
        m_window->entry("new")->trigger();
        auto *label = m_window->statusBar()->findChild<QLabel *>("encoding");
        QVERIFY(label);
        QVERIFY(m_window->statusBar()->isVisible());
        QCOMPARE(label->text(), QString("Windows-1252"));
        m_window->entry("shut")->trigger();
        QCOMPARE(label->text(), QString());
        QVERIFY(!m_window->statusBar()->isVisible());
    }

    void exitWithAnUnchangedDocumentEnds()
    {
        m_window->load({"/NEW"});
        m_window->entry("quit")->trigger();
        QCOMPARE(m_ended, 1);
    }

    // A profile kept from earlier runs keeps its switches: each is read and written under the
    // section and key it always had.
    void storedSwitchesKeepTheirSectionsAndKeys()
    {
        QTemporaryDir config;
        QVERIFY(config.isValid());
        // Whether the variable was set is kept apart from its value, because qgetenv returns an
        // empty array both for an unset variable and for an empty one.
        const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // A failed QVERIFY returns from the function early. The guard still restores the
        // environment then, so later tests do not use a directory that has been removed.
        const auto restore = qScopeGuard([&] {
            if (hadConfig)
                qputenv("XDG_CONFIG_HOME", oldConfig);
            else
                qunsetenv("XDG_CONFIG_HOME");
        });
        const QString path = config.filePath(QStringLiteral("quorta.ini"));
        {
            QFile ini(path);
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Editor]\nTagsAutoClose=0\n[Quorta]\nSeiteLaufendPruefen=0\n[Rechtschreibung]\nPruefen=0\n");
        }
        const QStringList entries{QStringLiteral("autoclose"), QStringLiteral("checkrunning"), QStringLiteral("spelling")};
        {
            // The window from init was built before the variable changed, so the test makes its
            // own to read this file. The inner scope destroys that window before the file is read
            // back.
            MainWindow window;
            window.setEndProgram([] {});
            for (const QString &name : entries) {
                QVERIFY2(!window.entry(name)->isChecked(), qPrintable(name));
                window.entry(name)->trigger();
                QVERIFY2(window.entry(name)->isChecked(), qPrintable(name));
            }
        }
        QFile ini(path);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray stored = ini.readAll();
        // Each pattern holds the section header directly followed by its key, so a value stored
        // under another section fails even if key and value are right.
        for (const char *entry : {"[Editor]\nTagsAutoClose=1", "[Quorta]\nSeiteLaufendPruefen=1", "[Rechtschreibung]\nPruefen=1"})
            QVERIFY2(stored.contains(entry), stored.constData());
    }

private:
    std::unique_ptr<MainWindow> m_window;
    int m_ended = 0;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
