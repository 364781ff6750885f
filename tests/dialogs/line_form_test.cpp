/*
 * Tests the LineForm window: its captions and places, the two scroll bars, keyboard and mouse use,
 * and what its buttons do to the text. Each test gets a new buffer and a form built on it. A bar's
 * value runs through the form's logic into the captions, and from there into the tag that the OK
 * button inserts. Controls are looked up by object name, so these names are part of what is
 * tested. Tests that need focus must first show and activate the window; tests of the modal
 * showing queue their clicks before it starts, because it blocks.
 */
#include "dialogs/qt/Form.h"
#include "dialogs/qt/LineForm.h"
#include "text/MemoryBuffer.h"
#include "support/FormChecks.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quorta;

// Qt Test runs the private slots as tests, apart from init, cleanup and those ending in _data; the
// helpers therefore stand under plain private.
class LineFormTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and before each data row, so both bars start at 0 and the buffer holds
    // the same 17 characters with the caret where setText leaves it.
    void init()
    {
        m_buffer = std::make_unique<MemoryBuffer>();
        m_buffer->setText(QStringLiteral("<p>Hallo Welt</p>"));
        m_form = std::make_unique<LineForm>(*m_buffer);
    }

    // The form goes first, because it was built on the buffer and writes into it.
    void cleanup()
    {
        m_form.reset();
        m_buffer.reset();
    }

    void namesCaptionsAndWindow()
    {
        LineForm &f = *m_form;
        QCOMPARE(f.objectName(), QStringLiteral("linedraw"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Linie zeichnen"));
        QCOMPARE(f.windowFlags(), form::fixedDialogFlags());
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(f.minimumSize(), f.maximumSize());

        QCOMPARE(label("Label1")->text(), QStringLiteral("Linienst\u00E4rke:"));
        QCOMPARE(label("Label2")->text(), QStringLiteral("0%"));
        QCOMPARE(label("Label3")->text(), QStringLiteral("Liniengr\u00F6\u00DFe:"));
        QCOMPARE(label("Label4")->text(), QStringLiteral("0"));
        QCOMPARE(button("Command1")->text(), QStringLiteral("&OK"));
        QCOMPARE(button("Command2")->text(), QStringLiteral("&Abbrechen"));
        // A push button that is default or autoDefault is pressed by Enter. Both must be off, or
        // Enter could insert the tag; escapeAndEnterLeaveItOpen depends on this.
        for (const char *name : {"Command1", "Command2"}) {
            QVERIFY2(!button(name)->isDefault(), name);
            QVERIFY2(!button(name)->autoDefault(), name);
        }

        // The designed places; captions may have grown to the right, never moved.
        QCOMPARE(label("Label1")->pos(), QPoint(form::twipsX(&f, 60), form::twipsY(&f, 60)));
        QCOMPARE(label("Label3")->pos(), QPoint(form::twipsX(&f, 60), form::twipsY(&f, 840)));
        // Only a lower bound, since a wide caption to the left may push this label to the right.
        // The next line demands that both value labels share one column, wherever that is.
        QVERIFY(label("Label2")->x() >= form::twipsX(&f, 1020));
        QCOMPARE(label("Label4")->x(), label("Label2")->x());
        QCOMPARE(label("Label2")->y(), form::twipsY(&f, 60));
        QCOMPARE(label("Label4")->y(), form::twipsY(&f, 840));
        // Turns a rectangle in twips into pixels of this form, so that the expected values follow
        // the screen's resolution.
        const auto designed = [&f](int left, int top, int width, int height) {
            return QRect(form::twipsX(&f, left), form::twipsY(&f, top), form::twipsX(&f, width),
                         form::twipsY(&f, height));
        };
        // The bars may be spread wider with the window, so that its caption fits the title bar.
        for (const auto &[name, top] : {std::pair{"HScroll1", 420}, std::pair{"HScroll2", 1260}}) {
            const QRect r = bar(name)->geometry();
            const QRect d = designed(60, top, 2775, 255);
            QCOMPARE(r.topLeft(), d.topLeft());
            QCOMPARE(r.height(), d.height());
            QVERIFY2(r.width() >= d.width(), name);
        }
        QCOMPARE(button("Command1")->y(), form::twipsY(&f, 1680));
        QCOMPARE(button("Command2")->y(), form::twipsY(&f, 1680));
    }

    // Qt Test calls this before the test of the same name without _data and then runs that test
    // once for each row. Column names and types must match its QFETCH lines.
    void scrollBarRangesAndSteps_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("smallStep");
        QTest::addColumn<int>("largeStep");
        QTest::newRow("width") << QStringLiteral("HScroll1") << 100 << 1 << 10;
        QTest::newRow("size") << QStringLiteral("HScroll2") << 10 << 1 << 2;
    }

    void scrollBarRangesAndSteps()
    {
        QFETCH(QString, name);
        QFETCH(int, maximum);
        QFETCH(int, smallStep);
        QFETCH(int, largeStep);
        QScrollBar *b = bar(qPrintable(name));
        QCOMPARE(b->orientation(), Qt::Horizontal);
        QCOMPARE(b->minimum(), 0);
        QCOMPARE(b->maximum(), maximum);
        QCOMPARE(b->singleStep(), smallStep);
        QCOMPARE(b->pageStep(), largeStep);
        QCOMPARE(b->value(), 0);
        // Tested as a bit, because wider policies such as StrongFocus contain it. Without it the
        // bars would drop out of the tab order.
        QVERIFY(b->focusPolicy() & Qt::TabFocus);
    }

    // Arrows, track clicks and keys move the value by the bar's steps; the label follows.
    void valueChangesShowInTheLabels_data()
    {
        QTest::addColumn<QString>("name");
        // The action is an enum value carried as an int; the test casts it back before it triggers
        // it.
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("widthCaption");
        QTest::addColumn<QString>("sizeCaption");
        const int arrow = QAbstractSlider::SliderSingleStepAdd;
        const int track = QAbstractSlider::SliderPageStepAdd;
        QTest::newRow("width arrow") << QStringLiteral("HScroll1") << arrow << 3
                                     << QStringLiteral("3%") << QStringLiteral("0");
        QTest::newRow("width track") << QStringLiteral("HScroll1") << track << 2
                                     << QStringLiteral("20%") << QStringLiteral("0");
        // Twelve steps of 10 would be 120, so this row shows that the value stops at 100.
        QTest::newRow("width past the end") << QStringLiteral("HScroll1") << track << 12
                                            << QStringLiteral("100%") << QStringLiteral("0");
        QTest::newRow("size arrow") << QStringLiteral("HScroll2") << arrow << 1
                                    << QStringLiteral("0%") << QStringLiteral("1");
        // Six steps of 2 would be 12; the bar stops at 10.
        QTest::newRow("size track to the end") << QStringLiteral("HScroll2") << track << 6
                                               << QStringLiteral("0%") << QStringLiteral("10");
    }

    // Compares the labels and the form's logic with the same captions, so a label that changes
    // without the logic, or the other way round, is noticed. The caption of the bar that was not
    // moved must stay as it was.
    void valueChangesShowInTheLabels()
    {
        QFETCH(QString, name);
        QFETCH(int, action);
        QFETCH(int, times);
        QFETCH(QString, widthCaption);
        QFETCH(QString, sizeCaption);
        for (int i = 0; i < times; ++i)
            bar(qPrintable(name))->triggerAction(QAbstractSlider::SliderAction(action));
        QCOMPARE(label("Label2")->text(), widthCaption);
        QCOMPARE(label("Label4")->text(), sizeCaption);
        QCOMPARE(m_form->logic().widthCaption(), widthCaption);
        QCOMPARE(m_form->logic().sizeCaption(), sizeCaption);
    }

    // The keys of a focused scroll bar: arrows by the small step, page keys by the large one.
    void keysMoveAFocusedBar_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("caption");
        // The rows count from the value 50 that the test sets: 50 + 1 = 51 for an arrow, 50 + 10 =
        // 60 for a page key. Down raises the value and Up lowers it, although the bar is
        // horizontal.
        QTest::newRow("right") << int(Qt::Key_Right) << QStringLiteral("51%");
        QTest::newRow("left") << int(Qt::Key_Left) << QStringLiteral("49%");
        QTest::newRow("down") << int(Qt::Key_Down) << QStringLiteral("51%");
        QTest::newRow("up") << int(Qt::Key_Up) << QStringLiteral("49%");
        QTest::newRow("page down") << int(Qt::Key_PageDown) << QStringLiteral("60%");
        QTest::newRow("page up") << int(Qt::Key_PageUp) << QStringLiteral("40%");
        QTest::newRow("end") << int(Qt::Key_End) << QStringLiteral("100%");
        QTest::newRow("home") << int(Qt::Key_Home) << QStringLiteral("0%");
    }

    void keysMoveAFocusedBar()
    {
        QFETCH(int, key);
        QFETCH(QString, caption);
        // A widget has the focus only in an active window, so this must come before setFocus().
        showAndActivate();
        QScrollBar *b = bar("HScroll1");
        b->setValue(50);
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        QTest::keyClick(b, Qt::Key(key));
        QCOMPARE(label("Label2")->text(), caption);
    }

    // Presses on the middle of the thumb, moves it to the place of 40 and lets go. The value and
    // the label may follow only on release.
    void draggingTheThumbShowsTheValueWhereItIsLetGo()
    {
        showAndActivate();
        QScrollBar *b = bar("HScroll1");
        const QPoint from = thumbCentre(b);
        // The press was at the thumb's centre, so moving the pointer by the thumb's own travel
        // brings the thumb exactly to that value.
        const QPoint to = from + QPoint(thumbOffsetFor(b, 40), 0);
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(b, to);
        // Shows that the press hit the thumb; a press on the track would page the value instead.
        QVERIFY(b->isSliderDown());
        QCOMPARE(b->sliderPosition(), 40);
        // Not yet: the value changes when the thumb is let go.
        QCOMPARE(label("Label2")->text(), QStringLiteral("0%"));
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(b->value(), 40);
        QCOMPARE(label("Label2")->text(), QStringLiteral("40%"));
        QCOMPARE(m_form->logic().widthValue(), 40);
    }

    void tabOrderRunsThroughTheBarsThenTheButtons()
    {
        showAndActivate();
        // The first tab stop has the focus when the dialog opens.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(bar("HScroll1")));
        // Starts with the second bar because the first has the focus already, and ends with the
        // first to show that the order closes into a ring.
        const QStringList expected{QStringLiteral("HScroll2"), QStringLiteral("Command1"),
                                   QStringLiteral("Command2"), QStringLiteral("HScroll1")};
        for (const QString &next : expected) {
            // The key goes to whichever control has the focus at that moment, so each step builds
            // on the one before.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
    }

    void okInsertsTheTagHidesAndEndsTheModalShow()
    {
        m_buffer->setSelStart(3);
        m_buffer->setSelLength(5);
        bar("HScroll1")->setValue(100);
        bar("HScroll2")->setValue(10);
        // Queued before showModal(), which returns only when the form is hidden: the timer fires
        // inside that showing and clicks there. Clicking after the call would come too late, and
        // the test would hang.
        QTimer::singleShot(0, m_form.get(), [this] { click("Command1"); });
        m_form->showModal();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_buffer->text(), QStringLiteral("<p><hr width=100% size=10>\r\n Welt</p>"));
        // The tag is 23 characters long, its line end 2, and it replaces the selection at 3, so
        // the caret is at 28.
        QCOMPARE(m_buffer->selStart(), 28);
        QCOMPARE(m_buffer->selLength(), 0);
    }

    void cancelInsertsNothingAndTheNextShowingKeepsTheValues()
    {
        m_buffer->setSelStart(17);
        bar("HScroll1")->setValue(30);
        bar("HScroll2")->setValue(6);
        QTimer::singleShot(0, m_form.get(), [this] { click("Command2"); });
        m_form->showModal();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_buffer->text(), QStringLiteral("<p>Hallo Welt</p>"));
        QCOMPARE(m_buffer->selStart(), 17);

        QString shownWidth, shownSize;
        // The labels are read while the form is shown again and before OK is clicked, so they
        // prove what the user would see on opening.
        QTimer::singleShot(0, m_form.get(), [&] {
            shownWidth = label("Label2")->text();
            shownSize = label("Label4")->text();
            click("Command1");
        });
        m_form->showModal();
        QCOMPARE(shownWidth, QStringLiteral("30%"));
        QCOMPARE(shownSize, QStringLiteral("6"));
        QCOMPARE(bar("HScroll1")->value(), 30);
        QCOMPARE(m_buffer->text(), QStringLiteral("<p>Hallo Welt</p><hr width=30% size=6>\r\n"));
        // Inserted at 17, the end of the text, with 21 characters and the line end of 2.
        QCOMPARE(m_buffer->selStart(), 40);
    }

    void escapeAndEnterLeaveItOpen()
    {
        // Recorded during the modal showing, because the form is hidden by the time showModal()
        // returns, whatever the keys did.
        bool stillOpen = false;
        QTimer::singleShot(0, m_form.get(), [&] {
            // The keys go to the form itself, a bar and both buttons, as each of them could react
            // to a key on its own.
            const QList<QWidget *> targets{m_form.get(), bar("HScroll1"), button("Command1"),
                                           button("Command2")};
            for (QWidget *target : targets) {
                target->setFocus();
                for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
                    QTest::keyClick(target, key);
            }
            stillOpen = m_form->isVisible();
            // Ends the modal showing; without this click showModal() would not return when the
            // keys rightly do nothing.
            click("Command2");
        });
        m_form->showModal();
        QVERIFY(stillOpen);
        // The unchanged text shows as well that Enter on the focused OK button did not press it.
        QCOMPARE(m_buffer->text(), QStringLiteral("<p>Hallo Welt</p>"));
    }

    void captionsFitWithoutOverlapAtEveryValue_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("size");
        // The rows are the ends of both ranges; "100%" and "10" are the longest captions the bars
        // can produce.
        QTest::newRow("start") << 0 << 0;
        QTest::newRow("widest") << 100 << 10;
    }

    void captionsFitWithoutOverlapAtEveryValue()
    {
        QFETCH(int, width);
        QFETCH(int, size);
        bar("HScroll1")->setValue(width);
        bar("HScroll2")->setValue(size);
        QCOMPARE(testing::cutCaptions(m_form.get()), QStringList());
        QCOMPARE(testing::overlappingControls(m_form.get()), QStringList());
    }

    void firstShowIsCentredAndLaterShowsKeepThePlace()
    {
        showAndActivate();
        const QRect s = m_form->screen()->geometry();
        // Measures the frame with its title bar, not just the inner area, and allows 8 pixels
        // across and 16 down.
        QVERIFY(qAbs(m_form->frameGeometry().center().x() - s.center().x()) <= 8);
        QVERIFY(qAbs(m_form->frameGeometry().center().y() - s.center().y()) <= 16);

        // Moves the form off the centre by more than these allowances, so a form that centred
        // itself again on the second show would not pass.
        const QPoint moved = m_form->pos() + QPoint(-41, 17);
        m_form->move(moved);
        click("Command2");
        QVERIFY(!m_form->isVisible());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QCOMPARE(m_form->pos(), moved);
    }

private:
    // Waits until the window is really active, since focus and key tests depend on it and a window
    // system may activate it late.
    void showAndActivate()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    // Without a position the click lands in the middle of the button.
    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    QLabel *label(const char *name) const { return child<QLabel>(name); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    QScrollBar *bar(const char *name) const { return child<QScrollBar>(name); }

    // Finds a control by object name and type. A name that does not exist ends the whole run with
    // a message, so callers use the result without testing for null.
    template<class T>
    T *child(const char *name) const
    {
        T *w = m_form->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    // Fills the style option by hand from the bar's public state, as QScrollBar's own function for
    // this is protected. It uses sliderPosition as well as value, because the two differ during a
    // drag.
    static QStyleOptionSlider sliderOption(QScrollBar *b)
    {
        QStyleOptionSlider opt;
        opt.initFrom(b);
        opt.subControls = QStyle::SC_All;
        opt.orientation = b->orientation();
        opt.minimum = b->minimum();
        opt.maximum = b->maximum();
        opt.sliderPosition = b->sliderPosition();
        opt.sliderValue = b->value();
        opt.singleStep = b->singleStep();
        opt.pageStep = b->pageStep();
        opt.upsideDown = b->invertedAppearance();
        // Styles read the direction from this state flag too, not just from the orientation.
        if (b->orientation() == Qt::Horizontal)
            opt.state |= QStyle::State_Horizontal;
        return opt;
    }

    // Asks the style where it draws the thumb, so that the press hits it under any style and size.
    static QPoint thumbCentre(QScrollBar *b)
    {
        const QStyleOptionSlider opt = sliderOption(b);
        return b->style()
            ->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, b)
            .center();
    }

    // How far the thumb travels from its place now to the place of value.
    static int thumbOffsetFor(QScrollBar *b, int value)
    {
        const QStyleOptionSlider opt = sliderOption(b);
        const QStyle *style = b->style();
        const QRect groove =
            style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, b);
        const QRect thumb =
            style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, b);
        // The thumb's left edge can travel the groove's width less its own. With a span of 200
        // pixels and a range of 0 to 100, value 40 lies at 80, so a thumb at 0 must move by 80.
        // With fewer pixels than values, several values would share a pixel and a drag could not
        // hit each one.
        const int span = groove.width() - thumb.width();
        const auto at = [&](int v) {
            return QStyle::sliderPositionFromValue(b->minimum(), b->maximum(), v, span);
        };
        return at(value) - at(b->sliderPosition());
    }

    // Declared before the form so that it is destroyed after it, in the same order as in
    // cleanup().
    std::unique_ptr<MemoryBuffer> m_buffer;
    std::unique_ptr<LineForm> m_form;
};

// Makes the QApplication that the widgets need. The moc file is included below because the class
// with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(LineFormTest)
#include "line_form_test.moc"
