/*
 * Tests the table window together with its host, which creates it, shows and hides it and reports
 * the menu's check mark through a callback. Most tests call shown() first, then find controls by
 * object name and operate them with simulated input. They compare the widgets, the TableAssistant
 * behind them and the text in the MemoryBuffer. Hiding keeps the window and its settings, while
 * closing destroys it, so later lookups have to go through the host again.
 */
#include "dialogs/qt/Form.h"
#include "dialogs/qt/TableForm.h"
#include "dialogs/qt/TableWindowHost.h"
#include "text/MemoryBuffer.h"
#include "support/FormChecks.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <memory>
#include <optional>

using namespace quorta;

class TableFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsAToolWindowAboveTheMainWindow();
    void controlsCarryTheirNamesCaptionsAndLimits();
    void tabOrderRunsFromTheRowButtonToTheOptions();
    void captionsFitWithoutOverlap();
    void keyFilter_data();
    void keyFilter();
    void deleteAndArrowsWorkAsOnTheDesktop();
    void spanShowsAndHidesTheColumnCount();
    void controlsFeedTheButtonsMarkup();
    void enterInsertsNothing();
    void hostShowsAndHidesWithTheCheckMark();
    void hostPlacesTheNewWindowBesideTheMainWindow();
    void hidingKeepsTheSettingsClosingLosesThem();

private:
    // Searches the host's current window, so one must exist: call shown() first. After a close and
    // a new shown() the same name gives the new window's control, and pointers fetched earlier
    // must not be used.
    template<typename T> T *child(const char *name) const
    {
        T *w = m_host->window()->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    TableForm *shown();

    // The host is built from the buffer and the main window, so it is declared after them and
    // released before them.
    std::unique_ptr<MemoryBuffer> m_buffer;
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<TableWindowHost> m_host;
    // Empty until the host first reports, which separates "never told" from "told false".
    std::optional<bool> m_checked;
};

void TableFormTest::init()
{
    m_buffer = std::make_unique<MemoryBuffer>();
    m_buffer->setText(QStringLiteral("ab Name cd"));
    m_main = std::make_unique<QWidget>();
    // A fixed width, because the host derives the position of a new window from it.
    m_main->resize(900, 600);
    m_main->show();
    m_checked.reset();
    m_host = std::make_unique<TableWindowHost>(*m_buffer, m_main.get(), [this](bool on) { m_checked = on; });
}

// The form has the main window as its parent, so the host that still refers to the form is
// released first.
void TableFormTest::cleanup()
{
    m_host.reset();
    m_main.reset();
    m_buffer.reset();
}

// The menu entry clicked while unchecked.
TableForm *TableFormTest::shown()
{
    // The argument is the mark's state before the click: false asks the host to show the window,
    // true to hide it.
    m_host->toggle(false);
    TableForm *form = m_host->window();
    // Waits for the window system, so that callers get a form that can take clicks and keys.
    if (!form || !QTest::qWaitForWindowExposed(form))
        qFatal("the table assistant did not show");
    return form;
}

// As a tool window with the main window as parent it can stay open beside the editor. The close
// button has to be there because closing is a separate action from hiding, with its own effect on
// the settings.
void TableFormTest::windowIsAToolWindowAboveTheMainWindow()
{
    TableForm *form = shown();
    QCOMPARE(form->objectName(), QStringLiteral("tablemake"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Tabellen-Assistent"));
    QCOMPARE(form->windowType(), Qt::Tool);
    QCOMPARE(form->parentWidget(), m_main.get());
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Same minimum and maximum: the size is fixed.
    QCOMPARE(form->minimumSize(), form->maximumSize());
}

void TableFormTest::controlsCarryTheirNamesCaptionsAndLimits()
{
    shown();
    // Names and captions cross over: the button named col says Zeile and writes a table row, the
    // one named row says Spalte and writes a cell.
    const struct { const char *name; QString caption; } buttons[] = {
        {"Command1", QStringLiteral("&Tabelle beginnen")},
        {"Command2", QStringLiteral("Tabelle &beenden")},
        {"col", QStringLiteral("&Zeile")},
        {"row", QStringLiteral("&Spalte")},
    };
    for (const auto &b : buttons) {
        auto *button = child<QPushButton>(b.name);
        QCOMPARE(button->text(), b.caption);
        // autoDefault has to be off as well. A dialog can otherwise pick such a button as its
        // default, and Return in a text box would then insert markup.
        QVERIFY2(!button->isDefault() && !button->autoDefault(), b.name);
    }
    QCOMPARE(child<QRadioButton>("Option1")->text(), QStringLiteral("&Rechtsb\u00FCndig"));
    QCOMPARE(child<QRadioButton>("Option2")->text(), QStringLiteral("&Linksb\u00FCndig"));
    QVERIFY(child<QRadioButton>("Option1")->isChecked());
    QCOMPARE(child<QCheckBox>("span")->text(), QStringLiteral("Spalte strecken:"));
    QVERIFY(!child<QCheckBox>("span")->isChecked());
    QCOMPARE(child<QLabel>("Label5")->text(), QStringLiteral("Rahmenbreite:"));
    QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>("Label1")->text(),
             QStringLiteral("Hinweis: Jede Spalte der Tabelle mu\u00DF mit einer Zeile beginnen."));
    QVERIFY(child<QLabel>("Label4")->text().startsWith(QStringLiteral("Die Tabellenoptionen m\u00FCssen")));
    QVERIFY(child<QLabel>("Label4")->wordWrap());

    auto *height = child<form::LineBox>("tableheight");
    auto *width = child<form::LineBox>("widthtable");
    auto *colnum = child<form::LineBox>("colnum");
    QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("&H\u00F6he:"));
    // The buddy receives the focus when the label's Alt key is pressed, so each label must point
    // to its own box.
    QCOMPARE(child<QLabel>("Label2")->buddy(), height);
    QCOMPARE(child<QLabel>("tablewidth")->text(), QStringLiteral("&Breite:"));
    QCOMPARE(child<QLabel>("tablewidth")->buddy(), width);
    QCOMPARE(height->maxLength(), 3);
    QVERIFY(height->digitsOnly());
    QCOMPARE(width->maxLength(), 3);
    // Width differs from the other two boxes because it also takes a percent sign, as in 80%.
    QVERIFY(!width->digitsOnly());
    QCOMPARE(colnum->maxLength(), 2);
    QVERIFY(colnum->digitsOnly());
    QVERIFY(height->text().isEmpty() && width->text().isEmpty() && colnum->text().isEmpty());
    // Hidden until the span box is ticked.
    QVERIFY(!colnum->isVisible());

    auto *bar = child<QScrollBar>("borderbar");
    // The range 0 to 10 is what limits the border width here; the label beside it shows the bar's
    // value.
    QCOMPARE(bar->orientation(), Qt::Horizontal);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 10);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 2);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(child<QFrame>("Line1")->frameShape(), QFrame::HLine);

    // The first rows stand where they were designed; the platform font moves only what it must.
    TableForm *form = m_host->window();
    QCOMPARE(child<QPushButton>("Command1")->y(), form::twipsY(form, 120));
    QCOMPARE(child<QRadioButton>("Option1")->pos(), QPoint(form::twipsX(form, 1740), form::twipsY(form, 180)));
    QCOMPARE(child<QRadioButton>("Option2")->pos(), QPoint(form::twipsX(form, 1740), form::twipsY(form, 540)));
    QCOMPARE(height->y(), form::twipsY(form, 1200));
    QCOMPARE(width->y(), form::twipsY(form, 1620));
    // right() is the last column inside the rectangle, so a greater x means that the two do not
    // overlap.
    QVERIFY(child<QLabel>("Label3")->x() > child<QLabel>("Label5")->geometry().right());
    QVERIFY(child<QScrollBar>("borderbar")->x() > child<QLabel>("Label3")->geometry().right());
    QVERIFY(child<QPushButton>("row")->y() > child<QPushButton>("col")->geometry().bottom());
}

void TableFormTest::tabOrderRunsFromTheRowButtonToTheOptions()
{
    shown();
    const char *order[] = {"col", "row", "span", "colnum", "Command1", "Command2", "tableheight",
                           "widthtable", "borderbar", "Option1", "Option2"};
    // The next control that Tab reaches, past labels and the window itself.
    auto next = [](QWidget *w) {
        // Steps at least once, so the search never stops at the widget it started from.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    // The modulo closes the ring, so after Option2 the order must return to col. colnum is part of
    // it although it is hidden, because the chain and the focus policy do not depend on
    // visibility.
    for (size_t i = 0; i < std::size(order); ++i) {
        QWidget *from = child<QWidget>(order[i]);
        QWidget *to = child<QWidget>(order[(i + 1) % std::size(order)]);
        QVERIFY2(next(from) == to, qPrintable(QString::fromLatin1(order[i]) + " -> " + next(from)->objectName()));
    }
    // A QScrollBar has no keyboard focus by default, so the form must switch it on for Tab to stop
    // here.
    QVERIFY(child<QScrollBar>("borderbar")->focusPolicy() & Qt::TabFocus);
}

void TableFormTest::captionsFitWithoutOverlap()
{
    TableForm *form = shown();
    QCOMPARE(testing::cutCaptions(form), QStringList());
    QCOMPARE(testing::overlappingControls(form), QStringList());
    // Checked a second time with the column count visible, since that box takes up space the first
    // round could not see.
    QTest::mouseClick(child<QCheckBox>("span"), Qt::LeftButton);
    QVERIFY(child<QWidget>("colnum")->isVisible());
    QCOMPARE(testing::cutCaptions(form), QStringList());
    QCOMPARE(testing::overlappingControls(form), QStringList());
}

// Each row gives a box, the keys to send and the text that must remain. Limits and filter act
// together: 1a2. leaves 12, and a fourth character is refused even if it is a digit.
void TableFormTest::keyFilter_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");

    auto typed = [](const QString &s) {
        QTestEventList keys;
        keys.addKeyClicks(s);
        return keys;
    };
    // 12 becomes 1 after the backspace and 17 after the 7, so the filter must let editing keys
    // through.
    QTestEventList digitsBackspace = typed(QStringLiteral("12"));
    digitsBackspace.addKeyClick(Qt::Key_Backspace);
    digitsBackspace.addKeyClicks(QStringLiteral("7"));
    QTestEventList enterEsc = typed(QStringLiteral("5"));
    enterEsc.addKeyClick(Qt::Key_Return);
    enterEsc.addKeyClick(Qt::Key_Enter);
    enterEsc.addKeyClick(Qt::Key_Escape);

    QTest::newRow("height: letters dropped") << "tableheight" << typed(QStringLiteral("aZq")) << "";
    QTest::newRow("height: punctuation dropped") << "tableheight" << typed(QStringLiteral(".,-% ")) << "";
    QTest::newRow("height: digits and backspace") << "tableheight" << digitsBackspace << "17";
    QTest::newRow("height: enter and esc swallowed") << "tableheight" << enterEsc << "5";
    QTest::newRow("height: fourth digit refused") << "tableheight" << typed(QStringLiteral("1234")) << "123";
    QTest::newRow("height: digits among others") << "tableheight" << typed(QStringLiteral("1a2.")) << "12";
    QTest::newRow("colnum: letter dropped") << "colnum" << typed(QStringLiteral("x;")) << "";
    QTest::newRow("colnum: third digit refused") << "colnum" << typed(QStringLiteral("345")) << "34";
    QTest::newRow("colnum: digits and backspace") << "colnum" << digitsBackspace << "17";
    QTest::newRow("width: percent taken") << "widthtable" << typed(QStringLiteral("80%")) << "80%";
    QTest::newRow("width: fourth character refused") << "widthtable" << typed(QStringLiteral("abcd")) << "abc";
}

void TableFormTest::keyFilter()
{
    QFETCH(QString, box);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    TableForm *form = shown();
    // Makes colnum visible so that it can receive keys; the rows for the other boxes are not
    // affected.
    child<QCheckBox>("span")->setChecked(true);
    auto *edit = child<QLineEdit>(box.toLatin1().constData());
    keys.simulate(edit);
    QCOMPARE(edit->text(), text);
    TableAssistant &table = form->assistant();
    // The assistant must hold the same text as the box, as it is the assistant that writes the
    // markup. widthtable is the remaining case.
    const QString held = box == QLatin1String("tableheight") ? table.height()
                         : box == QLatin1String("colnum")    ? table.colnum()
                                                             : table.width();
    QCOMPARE(held, text);
    // Return and Enter were among the keys in one row, and none of them may have pressed a button.
    QCOMPARE(m_buffer->text(), QStringLiteral("ab Name cd"));
}

void TableFormTest::deleteAndArrowsWorkAsOnTheDesktop()
{
    shown();
    auto *height = child<QLineEdit>("tableheight");
    QTest::keyClicks(height, QStringLiteral("123"));
    QTest::keyClick(height, Qt::Key_Home);
    // X11 sends Delete with the text DEL; it edits, it types nothing.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    // Sent directly, because the test needs control over the text the event carries. A filter that
    // looked at the text alone would reject it as a non-digit. With the cursor at the start, 123
    // becomes 23.
    QApplication::sendEvent(height, &del);
    QCOMPARE(height->text(), QStringLiteral("23"));
    QCOMPARE(height->cursorPosition(), 0);

    auto *bar = child<QScrollBar>("borderbar");
    auto *label = child<QLabel>("Label3");
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(label->text(), QStringLiteral("2"));
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(label->text(), QStringLiteral("1"));
    // End jumps to the maximum, so the label must show 10 whatever the value was before.
    QTest::keyClick(bar, Qt::Key_End);
    QCOMPARE(label->text(), QStringLiteral("10"));
}

void TableFormTest::spanShowsAndHidesTheColumnCount()
{
    shown();
    auto *span = child<QCheckBox>("span");
    auto *colnum = child<QLineEdit>("colnum");
    QTest::mouseClick(span, Qt::LeftButton);
    QVERIFY(span->isChecked());
    QVERIFY(colnum->isVisible());
    // Typed while visible, then hidden: the 3 has to be there after each change of the tick.
    QTest::keyClicks(colnum, QStringLiteral("3"));
    QTest::mouseClick(span, Qt::LeftButton);
    QVERIFY(!colnum->isVisible());
    QCOMPARE(colnum->text(), QStringLiteral("3"));

    // Set from code, the check reacts at once as a click does.
    span->setChecked(true);
    QVERIFY(colnum->isVisible());
    QCOMPARE(colnum->text(), QStringLiteral("3"));
    span->setChecked(false);
    QVERIFY(!colnum->isVisible());
}

void TableFormTest::controlsFeedTheButtonsMarkup()
{
    shown();
    QTest::keyClicks(child<QLineEdit>("tableheight"), QStringLiteral("200"));
    QTest::keyClicks(child<QLineEdit>("widthtable"), QStringLiteral("80%"));
    auto *bar = child<QScrollBar>("borderbar");
    // A page step of 2 and a single step of 1 give the border 3.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("3"));
    QTest::mouseClick(child<QRadioButton>("Option2"), Qt::LeftButton);

    // The selection is made after the settings, so it is the one in force at the click. The tag
    // has 53 characters here and replaces four, which puts the caret at 3 + 53 = 56.
    m_buffer->setSelStart(3);
    m_buffer->setSelLength(4);
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    QCOMPARE(m_buffer->text(),
             QStringLiteral("ab <table height=200 width=80% border=3 align=\"left\"> \r\n cd"));
    QCOMPARE(m_buffer->selStart(), 56);
    QCOMPARE(m_buffer->selLength(), 0);

    // A row and a spanning cell around a selection that the editor kept while the window had focus.
    m_buffer->setText(QStringLiteral("Name"));
    // Just the length is set: after setText() the selection starts at 0, so the whole word is
    // wrapped.
    m_buffer->setSelLength(4);
    QTest::mouseClick(child<QPushButton>("row"), Qt::LeftButton);
    QCOMPARE(m_buffer->text(), QStringLiteral("<td>Name</td>\r\n"));
    m_buffer->setSelStart(0);
    // 15 covers the whole cell with its line end. That line end therefore stays inside the row,
    // and the caret ends at 4 + 15 + 7 = 26.
    m_buffer->setSelLength(15);
    QTest::mouseClick(child<QPushButton>("col"), Qt::LeftButton);
    QCOMPARE(m_buffer->text(), QStringLiteral("<tr><td>Name</td>\r\n</tr>\r\n"));
    QCOMPARE(m_buffer->selStart(), 26);

    m_buffer->setText(QStringLiteral("Name"));
    m_buffer->setSelLength(4);
    // The span applies to cells pressed from now on: the opening tag grows from 4 to 14 characters
    // and the caret moves to 25.
    QTest::mouseClick(child<QCheckBox>("span"), Qt::LeftButton);
    QTest::keyClicks(child<QLineEdit>("colnum"), QStringLiteral("3"));
    QTest::mouseClick(child<QPushButton>("row"), Qt::LeftButton);
    QCOMPARE(m_buffer->text(), QStringLiteral("<td colspan=3>Name</td>\r\n"));
    QCOMPARE(m_buffer->selStart(), 25);

    // Follows without moving the caret, so the closing tag of 8 characters lands at the end, at
    // 33.
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    QCOMPARE(m_buffer->text(), QStringLiteral("<td colspan=3>Name</td>\r\n</table>"));
    QCOMPARE(m_buffer->selStart(), 33);
}

// Keys go to both kinds of box and to the form itself, since a key that a box swallows never
// reaches the form. Escape must not close this window either, as that would cost the user the
// settings.
void TableFormTest::enterInsertsNothing()
{
    TableForm *form = shown();
    QTest::keyClick(child<QLineEdit>("widthtable"), Qt::Key_Return);
    QTest::keyClick(child<QLineEdit>("tableheight"), Qt::Key_Return);
    QTest::keyClick(form, Qt::Key_Return);
    QTest::keyClick(form, Qt::Key_Escape);
    QCOMPARE(m_buffer->text(), QStringLiteral("ab Name cd"));
    QVERIFY(form->isVisible());
}

void TableFormTest::hostShowsAndHidesWithTheCheckMark()
{
    // The host creates the window at the first showing and not earlier.
    QVERIFY(!m_host->window());
    TableForm *form = shown();
    QCOMPARE(m_checked, std::optional<bool>(true));
    QVERIFY(form->isVisible());

    m_host->toggle(true);
    QCOMPARE(m_checked, std::optional<bool>(false));
    // Hidden but the same object, which is how the settings survive.
    QCOMPARE(m_host->window(), form);
    QVERIFY(!form->isVisible());

    QCOMPARE(shown(), form);
    QCOMPARE(m_checked, std::optional<bool>(true));

    // The close button destroys the window and clears the mark; the next click makes a new one.
    QPointer<TableForm> closed = form;
    form->close();
    QCOMPARE(m_checked, std::optional<bool>(false));
    QVERIFY(!m_host->window());
    // A deferred deletion waits for an event loop; this delivers it now. The host has already let
    // go of the window by then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());

    // Not compared with the old pointer, because a new object may get the same address.
    TableForm *fresh = shown();
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    QCOMPARE(m_checked, std::optional<bool>(true));
}

// The position comes from the screen's corner and the main window's width, not from where the main
// window stands. At 96 dpi the 4125 twips are 275 pixels and the 1185 twips are 79, so on a screen
// starting at 0, 0 the window appears near x 618, y 79.
void TableFormTest::hostPlacesTheNewWindowBesideTheMainWindow()
{
    TableForm *form = shown();
    const QRect screen = m_main->screen()->geometry();
    const QPoint expected(screen.x() + m_main->width() - form::twipsX(form, 4125) - form::twipsX(form, 100),
                          screen.y() + form::twipsY(form, 1185));
    QCOMPARE(form->frameGeometry().topLeft(), expected);

    // A later showing keeps wherever the window was.
    const QPoint moved = expected + QPoint(-40, 30);
    form->move(moved);
    m_host->toggle(true);
    // If the host placed the window again, the new width would move it by 200 pixels, so this
    // makes a recalculation visible.
    m_main->resize(700, 500);
    QCOMPARE(shown()->frameGeometry().topLeft(), moved);
}

void TableFormTest::hidingKeepsTheSettingsClosingLosesThem()
{
    // Gives every setting a value other than its initial one, so that both keeping and losing them
    // can be seen.
    shown();
    QTest::mouseClick(child<QRadioButton>("Option2"), Qt::LeftButton);
    QTest::keyClicks(child<QLineEdit>("tableheight"), QStringLiteral("50"));
    QTest::keyClicks(child<QLineEdit>("widthtable"), QStringLiteral("90%"));
    child<QScrollBar>("borderbar")->setValue(4);
    QTest::mouseClick(child<QCheckBox>("span"), Qt::LeftButton);
    QTest::keyClicks(child<QLineEdit>("colnum"), QStringLiteral("2"));

    // Hide and show through the host, the same way the menu entry does it.
    m_host->toggle(true);
    shown();
    QVERIFY(child<QRadioButton>("Option2")->isChecked());
    QCOMPARE(child<QLineEdit>("tableheight")->text(), QStringLiteral("50"));
    QCOMPARE(child<QLineEdit>("widthtable")->text(), QStringLiteral("90%"));
    QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("4"));
    QVERIFY(child<QCheckBox>("span")->isChecked());
    QVERIFY(child<QLineEdit>("colnum")->isVisible());
    QCOMPARE(child<QLineEdit>("colnum")->text(), QStringLiteral("2"));
    m_buffer->setSelStart(0);
    // The tag proves that the assistant kept the values too, not just the widgets. It has 52
    // characters, and inserting at 0 leaves the caret there.
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    QCOMPARE(m_buffer->text(),
             QStringLiteral("<table height=50 width=90% border=4 align=\"left\"> \r\nab Name cd"));
    QCOMPARE(m_buffer->selStart(), 52);

    // From here the lookups reach a new window, with a new set of values behind it.
    m_host->window()->close();
    shown();
    QVERIFY(child<QRadioButton>("Option1")->isChecked());
    QVERIFY(!child<QRadioButton>("Option2")->isChecked());
    QVERIFY(child<QLineEdit>("tableheight")->text().isEmpty());
    QVERIFY(child<QLineEdit>("widthtable")->text().isEmpty());
    QCOMPARE(child<QScrollBar>("borderbar")->value(), 0);
    QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("0"));
    QVERIFY(!child<QCheckBox>("span")->isChecked());
    QVERIFY(!child<QLineEdit>("colnum")->isVisible());
    QVERIFY(child<QLineEdit>("colnum")->text().isEmpty());
    // An empty buffer leaves the tag as the whole text: 48 characters with empty height and width,
    // border 0 and right.
    m_buffer->setText(QString());
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    QCOMPARE(m_buffer->text(), QStringLiteral("<table height= width= border=0 align=\"right\"> \r\n"));
    QCOMPARE(m_buffer->selStart(), 48);
}

QTEST_MAIN(TableFormTest)
#include "table_form_test.moc"
