// Bearbeiten's find entries on the real main window: the keys, the window and the page's state.
#include "app/MainWindow.h"
#include "text/Buffer.h"
#include "text/qt/TextArea.h"
#include "find/qt/FindForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <memory>

using namespace quorta;

// Goes through the main window's own keys and menu entries, so it covers the wiring between menu,
// find window, text area and page state. Each test gets a new window and must create a page
// itself.
class FindMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_window = std::make_unique<MainWindow>();
        // Ending the program is replaced by nothing, so that a test cannot take the whole run down
        // with it.
        m_window->setEndProgram([] {});
        m_window->load({});
        // Keys and scrolling need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void keysOpenTheWindowAndRepeatTheSearch()
    {
        m_window->document().newdoc();
        Buffer &buffer = m_window->buffer();
        // The search starts at the caret, so the order of the matches below depends on this.
        buffer.setSelStart(0);
        // Weitersuchen before any search opens the window.
        QTest::keyClick(m_window.get(), Qt::Key_G, Qt::ControlModifier);
        auto *form = m_window->findChild<FindForm *>(QStringLiteral("findwindow"));
        QVERIFY(form && form->isVisible());
        // Capitals find the page's lower-case "title", so a new window does not match case.
        form->findChild<QComboBox *>(QStringLiteral("findwhat"))->setEditText(QStringLiteral("TITLE"));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("findnext")), Qt::LeftButton);
        QCOMPARE(buffer.selText(), QStringLiteral("title"));
        const int first = buffer.selStart();
        // Hidden from here on, the window cannot be what answers the next keys.
        form->hide();

        m_window->activateWindow();
        QTest::keyClick(m_window.get(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(buffer.selText(), QStringLiteral("title"));
        QVERIFY(buffer.selStart() > first);
        QTest::keyClick(m_window.get(), Qt::Key_G, Qt::ControlModifier);
        // The new page holds "title" twice: the second Ctrl+G passes the last match and comes back
        // to the first.
        QCOMPARE(buffer.selStart(), first);
        // With the find window hidden, the note about starting over goes to the main window's
        // status bar.
        QCOMPARE(m_window->statusBar()->currentMessage(), Finder::wrappedAtEnd());
        // Searching moves only the selection, so the page must not count as changed.
        QCOMPARE(m_window->document().changed(), 0);

        QTest::keyClick(m_window.get(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(form->isVisible());
    }

    void theMatchIsScrolledIntoView()
    {
        m_window->document().newdoc();
        QString page;
        for (int i = 0; i < 2000; ++i)
            page += QStringLiteral("<p>Zeile %1</p>\r\n").arg(i);
        Buffer &buffer = m_window->buffer();
        // The target stands alone in the last line, behind 2000 others, far below what fits on the
        // screen.
        buffer.setText(page + QStringLiteral("Ziel"));
        QCoreApplication::processEvents();
        TextArea &area = m_window->textArea();
        // Makes sure the view starts at the top, or the target might be visible without any
        // scrolling.
        QCOMPARE(area.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0L);
        m_window->entry(QStringLiteral("find"))->trigger();
        auto *form = m_window->findChild<FindForm *>(QStringLiteral("findwindow"));
        QVERIFY(form);
        form->findChild<QComboBox *>(QStringLiteral("findwhat"))->setEditText(QStringLiteral("ziel"));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("findnext")), Qt::LeftButton);
        QCOMPARE(buffer.selText(), QStringLiteral("Ziel"));
        // The caret's line counts from 0 in the document, while the first visible line counts
        // lines as displayed. The two can be compared as long as no line is wrapped or folded.
        const long line = area.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                             area.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        const long top = area.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        const long shown = area.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        // The last visible line is top + shown - 1, hence the strict comparison at the lower edge.
        QVERIFY2(top <= line && line < top + shown, qPrintable(QStringLiteral("line %1, shown %2 + %3").arg(line).arg(top).arg(shown)));
    }

    void closingThePageDisablesTheWindow()
    {
        m_window->document().newdoc();
        m_window->entry(QStringLiteral("find"))->trigger();
        auto *form = m_window->findChild<FindForm *>(QStringLiteral("findwindow"));
        QVERIFY(form && form->isVisible());
        auto *box = form->findChild<QComboBox *>(QStringLiteral("findwhat"));
        // With a text to search for, the controls can only be disabled because the page is gone.
        box->setEditText(QStringLiteral("body"));
        QVERIFY(box->isEnabled());
        m_window->document().closedoc();
        QVERIFY(!m_window->entry(QStringLiteral("edit"))->isEnabled());
        QVERIFY(!box->isEnabled());
        QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("replaceall"))->isEnabled());
        // The window must still be closable when there is no page.
        QVERIFY(form->findChild<QPushButton *>(QStringLiteral("close"))->isEnabled());
        m_window->document().newdoc();
        QVERIFY(box->isEnabled());
        // "body" is still in the box, so the button comes back without new typing.
        QVERIFY(form->findChild<QPushButton *>(QStringLiteral("replaceall"))->isEnabled());
    }

    void altKeysReachTheWindowsOwnControls()
    {
        m_window->document().newdoc();
        m_window->entry(QStringLiteral("find"))->trigger();
        auto *form = m_window->findChild<FindForm *>(QStringLiteral("findwindow"));
        QVERIFY(form && QTest::qWaitForWindowExposed(form));
        // Alt keys are matched to the controls of the active window, so the find window must be
        // that one.
        QApplication::setActiveWindow(form);
        auto *box = form->findChild<QComboBox *>(QStringLiteral("findwhat"));
        box->setEditText(QStringLiteral("title"));
        // The replacement does not contain "title", so the page can be checked for leftovers
        // afterwards.
        form->findChild<QComboBox *>(QStringLiteral("replacewith"))->setEditText(QStringLiteral("x"));
        // Alt+A is also the Ansicht menu's key, Alt+E that of Einfügen and Einstellungen.
        QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
        // Both matches of the new page are replaced; the check polls because the key may take
        // effect only after some events.
        QTRY_COMPARE(form->note(), QStringLiteral("2 Stellen ersetzt."));
        QVERIFY(!m_window->entry(QStringLiteral("display"))->menu()->isVisible());
        QVERIFY(!m_window->buffer().text().contains(QStringLiteral("title")));
        // Shows that Alt keys toggle a check box too, not only press a button.
        QTest::keyClick(box, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(form->findChild<QCheckBox *>(QStringLiteral("backwards"))->isChecked());
    }

private:
    std::unique_ptr<MainWindow> m_window;
};

// The class is declared in this source, so its moc output is included below to supply the code
// behind Q_OBJECT.
QTEST_MAIN(FindMenuTest)
#include "find_menu_test.moc"
