/*
 * Drives the real Qt form with simulated keys and clicks and compares the widgets, the logic
 * behind them and the text buffer. Every test slot gets a new set of objects from init(), which
 * cleanup() takes down in reverse. Some slots inspect the form without showing it; the others pass
 * their steps to runModal(), which runs them inside the modal loop and closes the form if they
 * left it open. Controls are looked up by object name, so those names are part of what the form
 * must keep.
 */
#include "dialogs/qt/Form.h"
#include "dialogs/qt/LinkForm.h"
#include "text/MemoryBuffer.h"
#include "support/Fakes.h"
#include "support/FormChecks.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quorta;
using quorta::testing::FakeFileChooser;

namespace {

const QString kPage = QStringLiteral("<p>Hallo Welt</p>");

} // namespace

class LinkFormTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test slot. The objects are built from the bottom up, because
    // the form refers to the buffer and chooser, and the chooser to the buffer and file dialog.
    void init()
    {
        buffer = std::make_unique<MemoryBuffer>();
        buffer->setText(kPage);
        buffer->setSelStart(3);
        // "Hallo" is selected, which lets a test tell a replaced selection from an untouched one.
        buffer->setSelLength(5);
        files = std::make_unique<FakeFileChooser>();
        fileDialog = std::make_unique<CommonDialog>(*files);
        chooser = std::make_unique<PictureChooser>(*buffer, *fileDialog, [] { return QString(); });
        bgstate = 0;
        form = std::make_unique<LinkForm>(*buffer, *chooser, [this] { return bgstate; });
    }

    // Runs after each slot, users before the things they use. Without it the next init() would
    // replace the buffer first, while the old form still referred to it.
    void cleanup()
    {
        form.reset();
        chooser.reset();
        fileDialog.reset();
        files.reset();
        buffer.reset();
    }

    void namesCaptionsAndStartingState()
    {
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Link einfügen"));
        // Equal minimum and maximum sizes mean that the window can't be resized.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                         | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));

        QCOMPARE(child<QLabel>("Label1")->text(),
                 QStringLiteral("Geben Sie bei der Eingabe einer Adresse das Präfix (z.B. http://) nicht mit ein."));
        QCOMPARE(child<QLabel>("Label2")->text(),
                 QStringLiteral("Wenn der Link als Grafik erscheinen soll, wählen Sie das untenstehende Kontrollkästchen."));
        QVERIFY(child<QLabel>("Label1")->wordWrap());
        QVERIFY(child<QLabel>("Label2")->wordWrap());
        QCOMPARE(child<QCheckBox>("Check1")->text(), QStringLiteral("Link ist eine &Grafik"));
        QCOMPARE(child<QRadioButton>("page")->text(), QStringLiteral("&Web Seiten-Adresse"));
        QCOMPARE(child<QRadioButton>("email")->text(), QStringLiteral("&E-mail-Adresse"));
        QCOMPARE(child<QPushButton>("Command1")->text(), QStringLiteral("&OK"));
        QCOMPARE(child<QPushButton>("Command2")->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(child<QFrame>("Line1")->frameShape(), QFrame::HLine);
        // The lookup is the real check: child() ends the run if the control is missing or of
        // another type.
        QVERIFY(child<form::LineBox>("linkname"));
        QVERIFY(child<form::LineBox>("linktext"));

        // Made once: empty boxes, unchecked, web addresses, OK disabled, no default button.
        QCOMPARE(child<QLineEdit>("linkname")->text(), QString());
        QCOMPARE(child<QLineEdit>("linktext")->text(), QString());
        QVERIFY(!child<QCheckBox>("Check1")->isChecked());
        QVERIFY(child<QRadioButton>("page")->isChecked());
        QVERIFY(!child<QRadioButton>("email")->isChecked());
        // The prompts arrive only with a showing, so until then both boxes are empty and OK has to
        // be off.
        QVERIFY(!child<QPushButton>("Command1")->isEnabled());
        for (QPushButton *b : form->findChildren<QPushButton *>()) {
            // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter would
            // then press one. The message names the offending button.
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
            QVERIFY2(b->toolTip().isEmpty(), qPrintable(b->objectName()));
        }
    }

    void tabOrderFollowsTheDesign()
    {
        QStringList order;
        QWidget *w = child<QWidget>("linkname");
        // The focus chain is a ring that also holds widgets Tab never stops at, so those are
        // filtered out and the walk ends on returning to linkname. The test comes last because the
        // start is also the end.
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != child<QWidget>("linkname"));
        QCOMPARE(order, (QStringList{"linkname", "linktext", "Check1", "page", "email", "Command1",
                                     "Command2"}));
    }

    void captionsFitWithoutOverlap()
    {
        QCOMPARE(testing::cutCaptions(form.get()), QStringList());
        QCOMPARE(testing::overlappingControls(form.get()), QStringList());
        // The design's columns hold; a label that wraps further pushes the rows below it down.
        const QRect name = child<QWidget>("linkname")->geometry();
        // x and width must match the design exactly, while the vertical positions below are only
        // lower limits, since wrapped labels may push rows down.
        QCOMPARE(name.x(), form::twipsX(form.get(), 60));
        QCOMPARE(name.width(), form::twipsX(form.get(), 4335));
        QVERIFY(name.y() >= form::twipsY(form.get(), 660));
        QCOMPARE(child<QWidget>("linktext")->geometry().size(), name.size());
        QVERIFY(child<QWidget>("Command1")->y() >= form::twipsY(form.get(), 2880));
        QCOMPARE(child<QWidget>("Command2")->y(), child<QWidget>("Command1")->y());
        QCOMPARE(child<QWidget>("email")->y(), child<QWidget>("page")->y());
        // The separator spans the window between the check box and the option buttons.
        const QRect line = child<QWidget>("Line1")->geometry();
        QCOMPARE(line.x(), 0);
        QCOMPARE(line.width(), form->width());
        // QRect::bottom() is the last row inside the rectangle, so the strict comparisons mean
        // that no pixel row is shared.
        QVERIFY(line.top() > child<QWidget>("Check1")->geometry().bottom());
        QVERIFY(line.bottom() < child<QWidget>("page")->y());
    }

    void firstShowingSelectsThePromptSoTypingReplacesIt()
    {
        runModal([&] {
            QLineEdit *name = child<QLineEdit>("linkname");
            QCOMPARE(QApplication::focusWidget(), name);
            // The selected prompt is what lets the typing below replace it instead of adding to
            // it.
            QCOMPARE(name->selectedText(), QStringLiteral("Hier Link-Adresse eingeben"));
            QCOMPARE(child<QLineEdit>("linktext")->text(),
                     QStringLiteral("Beschreibung für den Link hier eingeben"));
            QVERIFY(child<QPushButton>("Command1")->isEnabled());

            QTest::keyClicks(name, QStringLiteral("www.quorta.de"));
            QTest::keyClick(form.get(), Qt::Key_Tab);
            // Typing goes to whichever control Tab reached, so the anchor expected below also
            // proves that linktext comes next and has its prompt selected.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Quorta"));
            QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        });
        QVERIFY(!form->isVisible());
        const QString anchor = QStringLiteral("<a href=\"http://www.quorta.de\">Quorta</a>");
        QCOMPARE(buffer->text(), QStringLiteral("<p>") + anchor + QStringLiteral(" Welt</p>"));
        QCOMPARE(buffer->selStart(), 3 + int(anchor.size()));
        QCOMPARE(buffer->selLength(), 0);
    }

    void escapeHidesWithoutInsertingAndEnterDoesNothing()
    {
        // Noted inside the loop, since the form is hidden by the time runModal() returns. Starting
        // from false also makes the test fail if the body never ran.
        bool enterLeftItOpen = false;
        runModal([&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Even sent straight to the cancel button, Return must not press it.
            QTest::keyClick(child<QPushButton>("Command2"), Qt::Key_Return);
            enterLeftItOpen = form->isVisible();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(enterLeftItOpen);
        QVERIFY(!form->isVisible());
        // The logic keeps its own shown state, which has to follow when Escape closes the window.
        QVERIFY(!form->logic().isShown());
        QCOMPARE(buffer->text(), kPage);
        QCOMPARE(buffer->selStart(), 3);
        QCOMPARE(buffer->selLength(), 5);

        // "&Abbrechen" does the same by click.
        runModal([&] { QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton); });
        QVERIFY(!form->isVisible());
        QCOMPARE(buffer->text(), kPage);
    }

    void focusSelectsTheFirst99Characters()
    {
        runModal([&] {
            const QString longText(120, QLatin1Char('x'));
            QLineEdit *text = child<QLineEdit>("linktext");
            text->setText(longText);
            QCOMPARE(form->logic().linktext(), longText);
            // Selecting happens when the box gains focus, so focus is parked elsewhere first to
            // make the next call a real change.
            child<QWidget>("Command1")->setFocus(Qt::TabFocusReason);
            text->setFocus(Qt::TabFocusReason);
            QCOMPARE(text->selectionStart(), 0);
            // Of the 120 characters, the last 21 stay unselected.
            QCOMPARE(text->selectedText(), longText.left(99));
            QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
        });
    }

    void typingInTheMiddleKeepsTheCursor()
    {
        runModal([&] {
            QLineEdit *name = child<QLineEdit>("linkname");
            name->setText(QStringLiteral("abcdef"));
            // Between "c" and "d": the typed x gives "abcxdef" with the cursor at 4. If the form
            // wrote the text back with setText() after each key, the cursor would jump to the end,
            // at 7.
            name->setCursorPosition(3);
            QTest::keyClick(name, Qt::Key_X);
            QCOMPARE(name->text(), QStringLiteral("abcxdef"));
            QCOMPARE(name->cursorPosition(), 4);
            QCOMPARE(form->logic().linkname(), QStringLiteral("abcxdef"));

            // Emptying a box disables OK at once.
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Delete);
            QVERIFY(!child<QPushButton>("Command1")->isEnabled());
            QTest::keyClick(name, Qt::Key_A);
            // One character is enough, because linktext still holds its prompt.
            QVERIFY(child<QPushButton>("Command1")->isEnabled());
            QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
        });
    }

    void pictureCheckFillsTheTextBoxAndTheNextShowingEmptiesIt()
    {
        // Queued before the form opens, as clicking Check1 asks for the file immediately.
        files->answers.push_back(QStringLiteral("/bilder/Logo.GIF"));
        runModal([&] {
            QTest::mouseClick(child<QRadioButton>("email"), Qt::LeftButton);
            QTest::mouseClick(child<QCheckBox>("Check1"), Qt::LeftButton);
            QCOMPARE(files->requests.size(), 1);
            QVERIFY(child<QCheckBox>("Check1")->isChecked());
            QCOMPARE(child<QLineEdit>("linktext")->text(), QStringLiteral("logo.gif"));
            QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        });
        // The address was never touched, so its prompt goes in behind "mailto:", and the anchor
        // takes the place of the selected "Hallo".
        QCOMPARE(buffer->text(), QStringLiteral(
            "<p><a href=\"mailto:Hier Link-Adresse eingeben\"><img src=\"logo.gif\"></a> Welt</p>"));
        QCOMPARE(chooser->picmode(), int(PictureChooser::InsertTag));

        runModal([&] {
            QVERIFY(!child<QCheckBox>("Check1")->isChecked());
            QCOMPARE(child<QLineEdit>("linktext")->text(), QString());
            QCOMPARE(child<QLineEdit>("linkname")->text(), QStringLiteral("Hier Link-Adresse eingeben"));
            QVERIFY(!child<QPushButton>("Command1")->isEnabled());
            // Unlike the check mark and the boxes, the e-mail option survives from the previous
            // showing.
            QVERIFY(child<QRadioButton>("email")->isChecked());
            QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
        });
        // Still one request in total: clearing the check mark for the second showing didn't open
        // the file chooser.
        QCOMPARE(files->requests.size(), 1);
    }

    void centredAtEveryShowing()
    {
        // Compares the centre of the window, frame included, with that of its screen, allowing 8
        // pixels across and 16 down.
        auto centred = [&] {
            const QRect s = form->screen()->geometry();
            return qAbs(form->frameGeometry().center().x() - s.center().x()) <= 8
                   && qAbs(form->frameGeometry().center().y() - s.center().y()) <= 16;
        };
        bool first = false;
        runModal([&] {
            first = centred();
            // 50 and 40 pixels are well beyond the tolerances of 8 and 16, so the second showing
            // can pass only if the form is centred anew.
            form->move(form->pos() + QPoint(-50, 40));  // as the user's drag does
            QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
        });
        QVERIFY(first);
        bool second = false;
        runModal([&] {
            second = centred();
            QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
        });
        QVERIFY(second);
    }

private:
    // Finds a control by object name and type at any depth. It never returns null, since qFatal()
    // ends the run, and callers therefore use the result unchecked.
    template<typename T>
    T *child(const char *name)
    {
        T *w = form->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    // Runs the dialog modally with body inside; a body that fails leaves the dialog open, so it
    // is taken down afterwards rather than blocking the test.
    void runModal(const std::function<void()> &body)
    {
        // Queued before showModal(), because that call blocks; the timer fires once the modal
        // event loop is running. The captured references stay valid as this function is still
        // waiting then.
        QTimer::singleShot(0, form.get(), [&] {
            // If the window never becomes active the body is skipped without a failure here, so
            // only checks made after runModal() can notice it.
            if (QTest::qWaitForWindowActive(form.get()))
                body();
            // A failed QVERIFY or QCOMPARE in the body returns from the lambda alone, before its
            // closing click, and the modal loop would otherwise go on waiting.
            if (form->isVisible())
                form->reject();
        });
        form->showModal();
    }

    // Declared in the order init() fills them, so plain destruction would also take the form down
    // first.
    std::unique_ptr<MemoryBuffer> buffer;
    std::unique_ptr<FakeFileChooser> files;
    std::unique_ptr<CommonDialog> fileDialog;
    std::unique_ptr<PictureChooser> chooser;
    int bgstate = 0;
    std::unique_ptr<LinkForm> form;
};

// Supplies main() with an application object, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(LinkFormTest)
#include "link_form_test.moc"
