// Ansicht › Barrierefreiheit prüfen and Seite laufend auf Barrierefreiheit prüfen in the main
// window, with axe-core in the preview's helper as the program runs it: the findings in the
// Fehlerliste at their lines, counted apart in the status bar's label, while the preview stays
// hidden; the running check off by default and kept in the profile.
#include "app/MainWindow.h"
#include "check/qt/CheckHost.h"
#include "check/qt/CheckWindow.h"
#include "preview/qt/PreviewHost.h"
#include "previewwire/qt/PreviewPane.h"
#include "text/Buffer.h"
#include "text/qt/TextArea.h"
#include "wcag/qt/AccessibilityHost.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace quorta;

// Each test drives a whole MainWindow through its menu entries and reads back the list, the label
// and the buffer. The findings arrive later, from the event loop, so the tests poll for them with
// a limit instead of reading them straight after the trigger.
class AccessibilityMenuTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test, and the profile test calls it once more to get a second
    // window.
    void init()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->setEndProgram([] {});
        m_window->load({QStringLiteral("/NEW")});
        // Setting the focus takes effect only in an active window, which the profile test relies
        // on before it sends a key.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void theCommandListsTheFindingsAtTheirLinesWithThePreviewHidden()
    {
        QAction *running = m_window->entry(QStringLiteral("a11yrunning"));
        // This holds only while the profile has the running check off, so a test that turns it on
        // must turn it off again.
        QVERIFY(running->isCheckable() && !running->isChecked());
        m_window->buffer().setText(QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<title>T</title>\n<main>\n<h1>T</h1>\n"
                                                  "<p style=\"color:#777777;background:#999999\">grau</p>\n<img src=\"a.png\">\n</main>\n"));
        m_window->entry(QStringLiteral("a11ycheck"))->trigger();
        CheckWindow *list = m_window->pageCheck()->window();
        QVERIFY(list && list->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(m_window->pageCheck()->accessibility().size() == 2, 30000);
        QVERIFY(!m_window->preview().window()->isVisible());
        QStringList rows;
        for (int i = 0; i < list->list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->list()->topLevelItem(i);
            // Rows from other checks may stand in the same list, so only those with this source in
            // column 2 are compared, as line number and text.
            if (item->text(2) == u"Barrierefreiheit")
                rows << item->text(0) + u' ' + item->text(3);
        }
        QCOMPARE(rows.size(), 2);
        // The colours give a ratio of about 1.57, which is shown cut to 1,5.
        QCOMPARE(rows[0], QStringLiteral("6 Elemente müssen einen ausreichenden Farbkontrast haben. – Kontrast 1,5:1, nötig 4,5:1: "
                                         "Schrift #777777 auf #999999 – WCAG 1.4.3 Kontrast (Minimum)"));
        QCOMPARE(rows[1], QStringLiteral("7 Abbildungen müssen einen Alternativtext besitzen. – WCAG 1.1.1 Nicht-Text-Inhalt"));
        QTRY_VERIFY(m_window->pageCheck()->label()->text().endsWith(QStringLiteral(", 2 Barrierefreiheit")));
        // Only them, and Enter on a row jumps to its start tag.
        list->accessibilityOnlyBox()->setChecked(true);
        QCOMPARE(list->list()->topLevelItemCount(), 2);
        // Row 1 is sure to be the picture only because the filter has left just the two
        // accessibility rows.
        list->list()->setCurrentItem(list->list()->topLevelItem(1));
        QTest::keyClick(list->list(), Qt::Key_Return);
        QCOMPARE(m_window->buffer().selStart(), int(m_window->buffer().text().indexOf(QStringLiteral("<img"))));
    }

    void theRunningCheckFollowsTheTextAndIsKeptInTheProfile()
    {
        m_window->buffer().setText(QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<title>T</title>\n<main>\n<h1>T</h1>\n"
                                                  "<img src=\"a.png\" alt=\"Bild\">\n</main>\n"));
        m_window->entry(QStringLiteral("a11yrunning"))->trigger();
        QVERIFY(m_window->entry(QStringLiteral("a11yrunning"))->isChecked());
        // An empty result is true from the start, so polling for it would pass at once; the fixed
        // wait gives a wrong finding time to appear.
        QTest::qWait(1500);
        QVERIFY(m_window->pageCheck()->accessibility().empty());
        m_window->textArea().setFocus();
        m_window->buffer().setSelStart(int(m_window->buffer().text().indexOf(QStringLiteral(" alt"))));
        // The 11 characters are the space, alt, the equals sign and the quoted word (1 + 3 + 1 +
        // 6), so the tag stays well formed without its alt text.
        m_window->buffer().setSelLength(11);
        QTest::keyClick(&m_window->textArea(), Qt::Key_Delete);
        QVERIFY(!m_window->buffer().text().contains(QStringLiteral("alt")));
        // No command is triggered here: the edit alone has to bring the new finding.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->pageCheck()->accessibility().size() == 1, 30000);
        QCOMPARE(m_window->pageCheck()->accessibility()[0].line, 6);
        QVERIFY(!m_window->preview().window()->isVisible());
        // Kept in the profile: the next window starts with it on.
        m_window.reset();
        // The old window is destroyed first, since assigning the new one directly would construct
        // it while the old one still lived.
        init();
        QVERIFY(m_window->entry(QStringLiteral("a11yrunning"))->isChecked());
        // Switching it off clears the findings and also leaves the profile as the other test
        // expects it.
        m_window->entry(QStringLiteral("a11yrunning"))->trigger();
        QVERIFY(!m_window->entry(QStringLiteral("a11yrunning"))->isChecked());
        QVERIFY(m_window->pageCheck()->accessibility().empty());
    }

private:
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(AccessibilityMenuTest)
#include "accessibility_menu_test.moc"
