/*
 * Drives a real ListForm with simulated keys and mouse clicks and compares its widgets, its
 * builder, the MemoryBuffer and the recorded messages. Each test gets a fresh form from init().
 * Tests that need focus show the form with showAndActivate(); tests of the modal run queue their
 * clicks on a zero timer first, because showModal() does not come back until the form is hidden.
 * Controls are looked up by object name, so those names are part of what the form must keep.
 */
#include "dialogs/qt/Form.h"
#include "dialogs/qt/ListForm.h"
#include "text/MemoryBuffer.h"
#include "support/Fakes.h"
#include "support/FormChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quorta;
using quorta::testing::FakeMessageBox;

// Qt Test finds the tests by running the private slots. init() and cleanup() surround every test
// and every data row, and a slot ending in _data fills the rows for the slot of the same name.
class ListFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The form is built from the other two objects, so they come first here and are released
        // after it in cleanup().
        buffer = std::make_unique<MemoryBuffer>();
        messages = std::make_unique<FakeMessageBox>();
        form = std::make_unique<ListForm>(*buffer, *messages);
    }

    void cleanup()
    {
        form.reset();
        messages.reset();
        buffer.reset();
    }

    void namesCaptionsAndRoles()
    {
        QCOMPARE(form->objectName(), QStringLiteral("list_make"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Liste einf\u00FCgen"));
        // Equal minimum and maximum mean that the user cannot resize the window.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        // None of the four may be set, which leaves the form's own buttons and Esc as the ways
        // out.
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                         | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));

        QCOMPARE(button("Command1")->text(), QStringLiteral("&Hinzuf\u00FCgen"));
        QCOMPARE(button("Command2")->text(), QStringLiteral("&Entfernen"));
        QCOMPARE(button("Command3")->text(), QStringLiteral("&Fertig"));
        QCOMPARE(button("Command4")->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(check()->text(), QStringLiteral("Listeneintrag ist ein &Link"));
        QVERIFY(!check()->isChecked());
        auto *label = form->findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Wenn der Eintrag ein link ist, lassen Sie bei der Eingabe "
                                               "der Adresse das Pr\u00E4fic (z.B. Http://) aus."));
        QVERIFY(label->wordWrap());
        // A failed cast gives null, so this proves the box is the project's own LineBox and not a
        // plain QLineEdit.
        QVERIFY(qobject_cast<form::LineBox *>(text()));
        QVERIFY(text()->text().isEmpty());
        // Sorting would break the link between a row in the widget and the same index in the
        // builder, and the order in which entries are inserted.
        QVERIFY(!list()->isSortingEnabled());
        QCOMPARE(list()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list()->count(), 0);

        // Being the default button is what lets Return in the text box add an entry. A second
        // default would compete for that key.
        QVERIFY(button("Command1")->isDefault());
        for (const char *name : {"Command2", "Command3", "Command4"})
            QVERIFY2(!button(name)->isDefault(), name);
        QVERIFY(!button("Command3")->isEnabled());
        for (QWidget *w : form->findChildren<QWidget *>())
            QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->objectName()));

        // Tab positions 0 to 6, then round again.
        const QStringList order{"Text1", "Command1", "Command2", "Check1", "Command3", "Command4", "List1", "Text1"};
        // Follows Qt's focus chain and skips widgets that Tab does not stop at, such as labels.
        // The list has eight names for seven controls, so the last step must arrive back at Text1.
        QWidget *w = text();
        for (qsizetype i = 1; i < order.size(); ++i) {
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), order[i]);
        }
    }

    // Positions are given in twips, 1/1440 inch, and converted for this form. At 96 dpi, 120 twips
    // make 8 pixels.
    void designedPlacesWhereTheCaptionsAllow()
    {
        // Controls keep their designed left and top edges unless a caption made them grow.
        QCOMPARE(list()->pos(), QPoint(tx(60), ty(120)));
        QCOMPARE(list()->width(), tx(2415));
        // A lower limit instead of an exact height, because the list grows with the bottom row
        // when the hint needs more lines.
        QVERIFY(list()->height() >= ty(2595));
        // A hint wrapped onto more lines pushes the bottom row down; the list still ends with it.
        QCOMPARE(list()->geometry().bottom(), button("Command3")->geometry().bottom());
        QCOMPARE(button("Command4")->geometry().bottom(), button("Command3")->geometry().bottom());
        QCOMPARE(text()->geometry(), QRect(tx(2580), ty(120), tx(3015), ty(315)));
        QCOMPARE(check()->pos(), QPoint(tx(2580), ty(1200)));
        QCOMPARE(button("Command1")->y(), ty(600));
        QVERIFY(button("Command4")->y() >= ty(2400));
    }

    void captionsFitWithoutOverlaps()
    {
        // Both helpers return the offenders they found, so an empty list means that nothing is cut
        // off or covered.
        QCOMPARE(testing::cutCaptions(form.get()), QStringList());
        QCOMPARE(testing::overlappingControls(form.get()), QStringList());
    }

    // The second column is how many characters are selected after the add. The selection stops at
    // 99: with 120 characters typed, the first 99 are marked and the last 21 are not.
    void enterAddsTheEntryAndSelectsTheBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("selected");
        QTest::newRow("short") << QStringLiteral("Punkt") << 5;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("longer than 99") << QString(120, QLatin1Char('x')) << 99;
    }

    void enterAddsTheEntryAndSelectsTheBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, selected);
        // Focus needs an active window; without it the hasFocus() check below could not hold.
        showAndActivate();
        text()->setFocus();
        QTest::keyClicks(text(), typed);
        QTest::keyClick(text(), Qt::Key_Return);

        QCOMPARE(list()->count(), 1);
        QCOMPARE(list()->item(0)->text(), typed);
        QCOMPARE(form->builder().entries(), QStringList{typed});
        QVERIFY(button("Command3")->isEnabled());
        // The text stays in the box and is selected from the start, so typing the next entry
        // overwrites it, up to the selection limit.
        QCOMPARE(text()->text(), typed);
        QVERIFY(text()->hasFocus());
        // QLineEdit reports -1 as the start when nothing is selected, which is the case for the
        // empty entry.
        QCOMPARE(text()->selectionStart(), selected ? 0 : -1);
        QCOMPARE(text()->selectedText().size(), selected);
        QVERIFY(form->isVisible());
    }

    void linkEntryUnchecksTheBox()
    {
        showAndActivate();
        // Clicks near the left edge, on the box itself. The middle of the widget may lie beyond
        // the caption, where a QCheckBox does not react.
        QTest::mouseClick(check(), Qt::LeftButton, {}, QPoint(4, check()->height() / 2));
        // The click has to reach the builder, and further down the builder's own unchecking has to
        // reach the widget, so both directions are tested.
        QVERIFY(form->builder().isChecked());
        text()->setFocus();
        QTest::keyClicks(text(), QStringLiteral("seite.htm"));
        QTest::mouseClick(button("Command1"), Qt::LeftButton);

        QCOMPARE(list()->item(0)->text(), QStringLiteral("<a href=\"seite.htm\">Hier Text eingeben</a>"));
        QVERIFY(!check()->isChecked());
        QVERIFY(!form->builder().isChecked());
    }

    void entfernenRemovesTheClickedEntryThenAsks()
    {
        showAndActivate();
        addByMouse(QStringLiteral("A"));
        addByMouse(QStringLiteral("B"));
        addByMouse(QStringLiteral("C"));
        // An item view takes its mouse events on the viewport, and visualItemRect() is in viewport
        // coordinates too.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(list()->item(1)).center());
        QCOMPARE(form->builder().selected(), 1);

        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QCOMPARE(items(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        // Widget and builder must both lose the selection. If the widget moved it to a neighbour,
        // the next press would delete an entry the user never picked.
        QVERIFY(list()->selectedItems().isEmpty());
        QCOMPARE(form->builder().selected(), -1);
        QVERIFY(messages->shown.isEmpty());

        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.front().text,
                 QStringLiteral("Bitte w\u00E4hlen Sie erst einen Eintrag aus der Liste aus."));
        QCOMPARE(messages->shown.front().style, 16);
        QCOMPARE(messages->shown.front().title, QStringLiteral("Eintrag entfernen"));
        QCOMPARE(items(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    }

    // Two gestures that must not clear a selection. In a QListWidget with single selection, a
    // Ctrl+click on the selected item would normally deselect it.
    void aPickedEntryStaysPickedUntilAnotherIsPicked_data()
    {
        QTest::addColumn<bool>("belowTheEntries");
        QTest::newRow("click below the entries") << true;
        QTest::newRow("ctrl+click on the picked entry") << false;
    }
    void aPickedEntryStaysPickedUntilAnotherIsPicked()
    {
        QFETCH(bool, belowTheEntries);
        showAndActivate();
        addByMouse(QStringLiteral("A"));
        addByMouse(QStringLiteral("B"));
        // B is at index 1. The point is also reused for its x when clicking below the entries, two
        // pixels above the viewport's lower edge.
        const QPoint onB = list()->visualItemRect(list()->item(1)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, onB);
        QCOMPARE(form->builder().selected(), 1);

        if (belowTheEntries)
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                              QPoint(onB.x(), list()->viewport()->height() - 2));
        else
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier, onB);
        QCOMPARE(form->builder().selected(), 1);
        QCOMPARE(list()->selectedItems().size(), 1);

        // Proves that the kept selection is usable: B goes, and no message appears.
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QCOMPARE(items(), QStringList{QStringLiteral("A")});
        QVERIFY(messages->shown.isEmpty());
    }

    void fertigInsertsHidesAndKeepsTheEntriesForNextTime()
    {
        buffer->setText(QStringLiteral("<p>weg</p>"));
        buffer->setSelStart(3);
        buffer->setSelLength(3);
        const QString block = QStringLiteral("<list>\r\n<li>A</li><br>\r\n<li>B</li><br>\r\n</list>\r\n");

        // Queued before showModal(), since nothing after that call runs while the form is open.
        // The timer fires in the modal event loop and its last click ends it.
        QTimer::singleShot(0, form.get(), [this] {
            addByMouse(QStringLiteral("A"));
            addByMouse(QStringLiteral("B"));
            QTest::mouseClick(button("Command3"), Qt::LeftButton);
        });
        form->showModal();
        QVERIFY(!form->isVisible());
        QCOMPARE(buffer->text(), QStringLiteral("<p>") + block + QStringLiteral("</p>"));
        // The block has 49 characters and replaced "weg" at 3, so the caret is at 52. The second
        // round inserts there and ends at 101.
        QCOMPARE(buffer->selStart(), 3 + block.size());
        QCOMPARE(buffer->selLength(), 0);

        // Values are carried out of the lambda and compared later. A failing QCOMPARE inside it
        // would return from the lambda before the closing click and leave showModal() waiting.
        QStringList listedAgain;
        bool fertigEnabled = false;
        QTimer::singleShot(0, form.get(), [&] {
            listedAgain = items();
            fertigEnabled = button("Command3")->isEnabled();
            QTest::mouseClick(button("Command3"), Qt::LeftButton);
        });
        form->showModal();
        QCOMPARE(listedAgain, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QVERIFY(fertigEnabled);
        QCOMPARE(buffer->text(), QStringLiteral("<p>") + block + block + QStringLiteral("</p>"));
        QCOMPARE(buffer->selStart(), 3 + 2 * block.size());
    }

    void escapeAndAbbrechenHideWithoutInserting_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("Abbrechen") << false;
    }

    // Esc is sent to the text box, not to the form, so this also checks that the box passes the
    // key on. Either way the added entry stays listed for the next opening.
    void escapeAndAbbrechenHideWithoutInserting()
    {
        QFETCH(bool, escape);
        buffer->setText(QStringLiteral("Seite"));
        buffer->setSelStart(2);
        buffer->setSelLength(1);
        QTimer::singleShot(0, form.get(), [&] {
            addByMouse(QStringLiteral("A"));
            if (escape)
                QTest::keyClick(text(), Qt::Key_Escape);
            else
                QTest::mouseClick(button("Command4"), Qt::LeftButton);
        });
        form->showModal();

        QVERIFY(!form->isVisible());
        QCOMPARE(buffer->text(), QStringLiteral("Seite"));
        QCOMPARE(buffer->selStart(), 2);
        QCOMPARE(buffer->selLength(), 1);
        QCOMPARE(items(), QStringList{QStringLiteral("A")});
        QVERIFY(messages->shown.isEmpty());
    }

    void firstShowingStartsInTheTextBox()
    {
        showAndActivate();
        // With no focused widget at all this compares an empty name, so the test fails normally
        // instead of dereferencing null.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                 QStringLiteral("Text1"));
    }

    void centredOnceThenBackWhereTheUserLeftIt()
    {
        showAndActivate();
        const QRect s = form->screen()->geometry();
        // Small tolerances, since rounding and the window frame can shift the centre by a few
        // pixels.
        QVERIFY(qAbs(form->frameGeometry().center().x() - s.center().x()) <= 8);
        QVERIFY(qAbs(form->frameGeometry().center().y() - s.center().y()) <= 16);

        // The shift is larger than both tolerances above, so a form that centred itself again
        // would be noticed. The second showModal() is the one that starts from a hidden form.
        const QPoint moved = form->pos() + QPoint(-41, 27);
        form->move(moved);
        QTimer::singleShot(0, form.get(), [this] { QTest::mouseClick(button("Command4"), Qt::LeftButton); });
        form->showModal();
        QTimer::singleShot(0, form.get(), [this] { QTest::mouseClick(button("Command4"), Qt::LeftButton); });
        form->showModal();
        QCOMPARE(form->pos(), moved);
    }

private:
    void showAndActivate()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void addByMouse(const QString &entry)
    {
        // setText() replaces whatever the previous add left in the box.
        text()->setText(entry);
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
    }

    // Reads the widget and not the builder, so it shows what the user sees.
    QStringList items() const
    {
        QStringList all;
        for (int i = 0; i < list()->count(); ++i)
            all << list()->item(i)->text();
        return all;
    }

    int tx(int twips) const { return form::twipsX(form.get(), twips); }
    int ty(int twips) const { return form::twipsY(form.get(), twips); }

    template <typename W>
    W *child(const char *name) const
    {
        // Matches both name and type. qFatal() ends the run with the control's name, so callers
        // can use the pointer without a check.
        W *w = form->findChild<W *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    QCheckBox *check() const { return child<QCheckBox>("Check1"); }
    QLineEdit *text() const { return child<QLineEdit>("Text1"); }
    QListWidget *list() const { return child<QListWidget>("List1"); }

    std::unique_ptr<MemoryBuffer> buffer;
    std::unique_ptr<FakeMessageBox> messages;
    std::unique_ptr<ListForm> form;
};

// Supplies main() with a QApplication. The moc include has to follow because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(ListFormTest)
#include "list_form_test.moc"
