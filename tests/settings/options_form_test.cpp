/*
 * Drives the real settings dialog with Qt's simulated keys and mouse. Each test gets a fresh
 * Program, whose host builds the form on load and shares buffer, dialog and bgstate with it. Tests
 * that need a modal showing go through runModal, which performs their steps from a timer while
 * showModal blocks; what they saw is collected in locals and compared afterwards. OK, Esc and the
 * close box are told apart by their traces in the buffer, in the controls and in whether the form
 * still exists.
 */
#include "dialogs/qt/Form.h"
#include "text/MemoryBuffer.h"
#include "settings/qt/OptionsHost.h"
#include "support/Fakes.h"
#include "support/FormChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

using namespace quorta;

namespace {

// 88 characters long, so the caret that init sets to 88 stands at the end of the page.
const QString kTemplate = QStringLiteral("<html><title>Hier Seitenname eingeben</title>\r\n"
                                         "<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">\r\n");

// What the main window owns and hands to the dialog.
struct Program
{
    // Members are built in this order and destroyed in reverse. The host comes last because it
    // refers to the others, and its callbacks hold a pointer to this object, so a Program must not
    // be copied or moved.
    MemoryBuffer buffer;
    testing::FakeFileChooser files;
    CommonDialog dialog{files};
    PictureChooser pictures{buffer, dialog, [] { return QStringLiteral("/home/anna/seite.htm"); }};
    int bgstate = 0;
    QString browserpath = QStringLiteral("/usr/bin/firefox");
    std::deque<std::optional<QString>> browseAnswers;
    int browseCalls = 0;
    OptionsHost host{buffer,
                     pictures,
                     dialog,
                     bgstate,
                     [this] { return browserpath; },
                     [this]() -> std::optional<QString> {
                         ++browseCalls;
                         // An empty queue acts as a cancelled choice, so tests that do not browse
                         // need not prepare anything.
                         if (browseAnswers.empty())
                             return std::nullopt;
                         auto answer = browseAnswers.front();
                         browseAnswers.pop_front();
                         return answer;
                     },
                     nullptr};
};

} // namespace

class OptionsFormTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // what another one changed. After load the form exists but is not shown, and no activation has
    // been asked for yet.
    void init()
    {
        m_p = std::make_unique<Program>();
        m_p->buffer.setText(kTemplate);
        m_p->buffer.setSelStart(88);
        m_p->host.load();
    }
    // Destroys the host, and then the objects it refers to, before the next test builds its own.
    void cleanup() { m_p.reset(); }

    // The captions include the & that marks the access key, as text() returns it. The combo boxes
    // are listed with the entry selected after load.
    void controlsNamesAndCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("page");  // -1: on the dialog itself
        QTest::newRow("Label1") << "Label1" << "&Hintergrundfarbe:" << 0;
        QTest::newRow("Check1") << "Check1" << "Hintergrund ist eine &Grafik" << 0;
        QTest::newRow("Label4") << "Label4"
                                << "Hinweis: Wenn Sie eine Grafik als Hintergrund verwenden, muß Sie sich im "
                                   "selben Verzeichnis wie das HTML Dokument befinden."
                                << 0;
        QTest::newRow("Label2") << "Label2" << "&Linkfarbe:" << 0;
        QTest::newRow("Combo0") << "Combo0" << "Standard (Grau)" << 0;
        QTest::newRow("Combo1") << "Combo1" << "Standard (Blau)" << 0;
        QTest::newRow("Label3") << "Label3"
                                << "Geben Sie den vollen Dateinamen des Browsers an, mit dem Sie das Dokument "
                                   "anzeigen möchten."
                                << 1;
        QTest::newRow("browsename") << "browsename" << "/usr/bin/firefox" << 1;
        QTest::newRow("Command1") << "Command1" << "&Durchsuchen..." << 1;
        QTest::newRow("okbutton") << "okbutton" << "&OK" << -1;
        QTest::newRow("forgetbutton") << "forgetbutton" << "&Abbrechen" << -1;
    }

    void controlsNamesAndCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, page);
        OptionsForm *f = form();
        QWidget *w = f->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // Stays empty if the control is of none of these kinds, so the comparison then fails. The
        // check box and the push buttons both go through QAbstractButton.
        QString shown;
        if (auto *l = qobject_cast<QLabel *>(w))
            shown = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            shown = b->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            shown = c->currentText();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            shown = e->text();
        QCOMPARE(shown, caption);
        // Checks the direct parent, so a control that sits on the wrong page or in an extra
        // container is found even when its caption is right.
        QWidget *expectedParent = page < 0 ? f : tabs()->widget(page);
        QCOMPARE(w->parentWidget(), expectedParent);
    }

    void windowTabsAndLists()
    {
        OptionsForm *f = form();
        QCOMPARE(f->objectName(), QStringLiteral("options"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Einstellungen"));
        QVERIFY(f->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal limits mean that the user cannot resize the window.
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QVERIFY(!f->isVisible());

        QCOMPARE(tabs()->count(), 2);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Seiteneinstellungen"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("Programmeinstellungen"));
        QVERIFY(tabs()->tabBar()->font().bold());
        QCOMPARE(tabs()->currentIndex(), 0);

        for (const char *name : {"Combo0", "Combo1"}) {
            QComboBox *c = combo(name);
            QVERIFY(!c->isEditable());
            QCOMPARE(c->count(), 9);
        }
        QCOMPARE(combo("Combo0")->itemText(2), QStringLiteral("Weiß"));
        QCOMPARE(combo("Combo1")->itemText(0), QStringLiteral("Grau"));
        QVERIFY(combo("Combo0")->isEnabled());
        QVERIFY(!check()->isChecked());
        QVERIFY(f->findChild<QLabel *>("Label4")->wordWrap());
        QVERIFY(f->findChild<QLabel *>("Label3")->wordWrap());
        // The buddy is what makes the access key in a label move the focus to its list.
        QCOMPARE(f->findChild<QLabel *>("Label1")->buddy(), combo("Combo0"));
        QCOMPARE(f->findChild<QLabel *>("Label2")->buddy(), combo("Combo1"));

        // A QLineEdit takes 32767 characters unless told otherwise. With 40000 the text comes back
        // whole only if the form raises that limit.
        const QString longPath = QString(40000, QLatin1Char('p'));
        box()->setText(longPath);
        QCOMPARE(m_p->host.browserBox(), longPath);
    }

    void placedRelativeToTheTabControl()
    {
        OptionsForm *f = form();
        f->show();
        // Positions are measured only once the window is on screen, when the tab control has laid
        // out its pages.
        QVERIFY(QTest::qWaitForWindowExposed(f));
        auto designed = [&](int left, int top, int width, int height) {
            return QRect(form::twipsX(f, left), form::twipsY(f, top), form::twipsX(f, width),
                         form::twipsY(f, height));
        };
        // The controls belong to a page that starts below the tab bar, while the design counts
        // from the corner of the tab control. Mapping to the tab control makes the two comparable.
        auto inTabs = [&](const char *name) {
            QWidget *w = f->findChild<QWidget *>(name);
            return QRect(w->mapTo(tabs(), QPoint(0, 0)), w->size());
        };
        QCOMPARE(tabs()->geometry(), designed(120, 60, 5415, 2715));
        QCOMPARE(inTabs("Combo0"), designed(180, 900, 2115, 315));
        QCOMPARE(inTabs("Combo1"), designed(180, 1920, 2115, 315));
        // Only the corner is compared for the label and the check box; their sizes are left open,
        // hence the zero width and height.
        QCOMPARE(inTabs("Label1").topLeft(), designed(180, 540, 0, 0).topLeft());
        QCOMPARE(inTabs("Check1").topLeft(), designed(2520, 900, 0, 0).topLeft());
        tabs()->setCurrentIndex(1);
        QCOMPARE(inTabs("browsename"), designed(120, 1200, 2655, 315));
        // Buttons grow about their middle where the platform font needs it.
        auto aroundMiddle = [](const QRect &actual, const QRect &design) {
            return actual.top() == design.top() && actual.height() == design.height()
                   && qAbs(actual.center().x() - design.center().x()) <= 1 && actual.width() >= design.width();
        };
        QVERIFY(aroundMiddle(inTabs("Command1"), designed(2940, 1200, 1395, 315)));
        QVERIFY(aroundMiddle(button("okbutton")->geometry(), designed(3060, 2880, 1095, 375)));
        QVERIFY(aroundMiddle(button("forgetbutton")->geometry(), designed(4380, 2880, 1095, 375)));
    }

    // The first row uses a long picture name, so that the list has to show more than the built-in
    // colour names.
    void captionsFitWithoutOverlapOnBothTabs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("page");
        QTest::newRow("page settings") << 0 << QStringLiteral("<body background=\"Ein langer Name.GIF\">");
        QTest::newRow("program settings") << 1 << kTemplate;
    }

    void captionsFitWithoutOverlapOnBothTabs()
    {
        QFETCH(int, tab);
        QFETCH(QString, page);
        m_p->buffer.setText(page);
        // The form is shown here without showModal, so the new page has to be activated and passed
        // to the controls by hand before the window appears.
        m_p->host.settings()->activate();
        OptionsForm *f = form();
        f->showState();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        tabs()->setCurrentIndex(tab);
        QCOMPARE(testing::cutCaptions(f), QStringList());
        QCOMPARE(testing::overlappingControls(f), QStringList());
        QWidget *shown = tabs()->widget(tab);
        for (QWidget *w : shown->findChildren<QWidget *>())
            QVERIFY2(shown->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

    void tabKeyWalksTheDesignedOrder()
    {
        QStringList visited;
        runModal([&] {
            QWidget *w = QApplication::focusWidget();
            for (int i = 0; i < 6 && w; ++i) {
                // The focus lies on the tab bar inside the tab control, not on the control itself,
                // so the designed name is put in for it.
                visited << (qobject_cast<QTabBar *>(w) ? QStringLiteral("SSTab1") : w->objectName());
                QTest::keyClick(w, Qt::Key_Tab);
                w = QApplication::focusWidget();
            }
            // Once Combo1 lies on the hidden page, the next Tab must go to the first control of
            // the visible page. The three steps that follow end at okbutton, which closes the
            // circle.
            tabs()->setCurrentIndex(1);
            combo("Combo1")->setFocus();
            QTest::keyClick(combo("Combo1"), Qt::Key_Tab);  // on the other tab now: skipped
            for (int i = 0; i < 3; ++i) {
                w = QApplication::focusWidget();
                visited << (w ? w->objectName() : QString());
                QTest::keyClick(w, Qt::Key_Tab);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // Compared after the showing: a failed check inside the steps would leave only the lambda,
        // not the test.
        QCOMPARE(visited, QStringList({"okbutton", "forgetbutton", "SSTab1", "Combo0", "Check1", "Combo1",
                                       "browsename", "Command1", "okbutton"}));
    }

    void enterIsOkAndWritesTheChosenColours()
    {
        QPushButton *ok = button("okbutton");
        QVERIFY(ok->isDefault());
        runModal([&] {
            // If this fails, the steps end here with the dialog still open, and runModal then
            // closes it.
            QCOMPARE(QApplication::focusWidget(), ok);
            QComboBox *background = combo("Combo0");
            background->setFocus();
            // From entry 0 three steps lead to entry 3, whose value FF0000 appears in the text
            // below.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(background, Qt::Key_Down);  // to "Rot"
            // The closed list does not use the Return key, so it reaches the default button of the
            // dialog.
            QTest::keyClick(background, Qt::Key_Return);
        });
        QVERIFY(!form()->isVisible());
        QCOMPARE(m_p->buffer.text(), QStringLiteral("<html><title>Hier Seitenname eingeben</title>\r\n"
                                                    "<body bgcolor=\"#FF0000\" link=\"#6633FF\">\r\n"));
        // The old and the new colour code are equally long, so 88 is still the end of the page.
        QCOMPARE(m_p->buffer.selStart(), 88);
        QCOMPARE(m_p->buffer.selLength(), 0);
        QCOMPARE(combo("Combo0")->currentText(), QStringLiteral("Rot"));
    }

    void escIsAbbrechenAndTakesThePictureBack()
    {
        // Queued before the click, because the chooser asks for its answer as soon as the box is
        // checked.
        m_p->files.answers.push_back(QStringLiteral("C:/Bilder/Wolken.JPG"));
        QStringList during;
        runModal([&] {
            QTest::mouseClick(check(), Qt::LeftButton);
            // This state exists only while the dialog is open: the picture's name without its
            // folder is a tenth entry, and the list is locked.
            during << combo("Combo0")->currentText() << QString::number(combo("Combo0")->count())
                   << (combo("Combo0")->isEnabled() ? "enabled" : "disabled")
                   << (check()->isChecked() ? "checked" : "unchecked");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(during, QStringList({"Wolken.JPG", "10", "disabled", "checked"}));
        // Esc only hides the form. The same object remains, with the picture entry taken out and
        // the first colour selected again.
        QVERIFY(form());
        QVERIFY(!form()->isVisible());
        QVERIFY(!check()->isChecked());
        QCOMPARE(combo("Combo0")->count(), 9);
        QCOMPARE(combo("Combo0")->currentIndex(), 0);
        QVERIFY(combo("Combo0")->isEnabled());
        QCOMPARE(m_p->buffer.text(), kTemplate);
        // Abbrechen takes back the controls but not this value: it ends at 2, although the Program
        // began with 0.
        QCOMPARE(m_p->bgstate, 2);
    }

    void cancelledPictureChooserLeavesTheBoxUnchecked()
    {
        runModal([&] {
            // The click itself checks the box, so the form has to uncheck it again when the
            // chooser brings nothing.
            QTest::mouseClick(check(), Qt::LeftButton);  // the chooser is cancelled
            QTest::mouseClick(button("forgetbutton"), Qt::LeftButton);
        });
        QCOMPARE(m_p->files.requests.size(), 1);
        QVERIFY(!check()->isChecked());
        QCOMPARE(combo("Combo0")->count(), 9);
        QVERIFY(combo("Combo0")->isEnabled());
    }

    void controlsKeepTheirStateBetweenShowings()
    {
        // A page without a body tag: the activation finds nothing to select.
        const QString page = QStringLiteral("<p>Hallo</p>");
        m_p->buffer.setText(page);
        runModal([&] {
            QComboBox *link = combo("Combo1");
            link->setFocus();
            // One step from entry 5, "Standard (Blau)", to entry 6.
            QTest::keyClick(link, Qt::Key_Down);  // "Gelb"
            QTest::mouseClick(tabs()->tabBar(), Qt::LeftButton, {},
                              tabs()->tabBar()->tabRect(1).center());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        bool stillShown = false;
        // The second showing activates the same page again. As no tag is found, the list keeps its
        // choice, and the open tab is kept as well.
        runModal([&] {
            stillShown = tabs()->currentIndex() == 1 && combo("Combo1")->currentText() == QStringLiteral("Gelb");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(stillShown);
        QCOMPARE(m_p->buffer.text(), page);
    }

    void durchsuchenPutsTheChosenPathIntoTheBox()
    {
        // Two answers for two clicks: the first must replace the text, the second, a cancel, must
        // leave it alone. The form is not shown for this.
        m_p->browseAnswers = {QStringLiteral("/opt/mein browser/bin/browse"), std::nullopt};
        QPushButton *browse = button("Command1");
        tabs()->setCurrentIndex(1);
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(box()->text(), QStringLiteral("/opt/mein browser/bin/browse"));
        QTest::mouseClick(browse, Qt::LeftButton);  // cancelled: the box keeps its text
        QCOMPARE(m_p->browseCalls, 2);
        QCOMPARE(m_p->host.browserBox(), QStringLiteral("/opt/mein browser/bin/browse"));
    }

    void typedPathSurvivesAbbrechen()
    {
        runModal([&] {
            tabs()->setCurrentIndex(1);
            box()->setFocus();
            // Selects the old path so that typing replaces it instead of adding to it.
            box()->selectAll();
            QTest::keyClicks(box(), QStringLiteral("/usr/bin/chromium"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // Unlike the picture, the path in the box is not taken back by Abbrechen; the host returns
        // what was typed.
        QCOMPARE(m_p->host.browserBox(), QStringLiteral("/usr/bin/chromium"));
        QCOMPARE(m_p->buffer.text(), kTemplate);
    }

    void closeBoxDiscardsTheDialogAndTheNextUseReloads()
    {
        m_p->buffer.setText(QStringLiteral("<body background=\"Sky.GIF\">"));
        // Turns null by itself when the form is destroyed, which shows that closing deletes the
        // form and does not merely hide it.
        QPointer<OptionsForm> first = form();
        runModal([&] {
            tabs()->setCurrentIndex(1);
            box()->setText(QStringLiteral("/usr/bin/getippt"));
            form()->close();
        });
        QVERIFY(first.isNull());
        QVERIFY(!m_p->host.form());
        QCOMPARE(m_p->buffer.text(), QStringLiteral("<body background=\"Sky.GIF\">"));
        QCOMPARE(m_p->bgstate, 2);

        m_p->browserpath = QStringLiteral("/usr/bin/gelesen");
        // Asking for the box builds a new form, which fetches the path again: "gelesen" appears
        // and the typed "getippt" is lost.
        QCOMPARE(m_p->host.browserBox(), QStringLiteral("/usr/bin/gelesen"));
        QVERIFY(form());
        QCOMPARE(tabs()->currentIndex(), 0);
        // The page has a picture, yet the new form starts unchecked with nine entries. Only the
        // next showing reads the tag and adds the tenth.
        QVERIFY(!check()->isChecked());
        QCOMPARE(combo("Combo0")->count(), 9);

        bool pictureShown = false;
        runModal([&] {
            pictureShown = check()->isChecked() && combo("Combo0")->currentText() == QStringLiteral("Sky.GIF")
                           && combo("Combo0")->count() == 10;
            form()->close();
        });
        QVERIFY(pictureShown);
        QCOMPARE(m_p->bgstate, 2);
        QVERIFY(!m_p->host.form());
    }

private:
    // Runs the Settings command with the given steps inside the modal showing; a showing that the
    // steps leave open is ended, and reported, so that no test waits forever.
    void runModal(const std::function<void()> &inside)
    {
        bool leftOpen = false;
        // Must be set before showModal, which returns only when the dialog ends. The timer fires
        // in the dialog's own event loop, while the locals captured by reference are still alive.
        QTimer::singleShot(0, [&] {
            if (QWidget *f = m_p->host.form())
                QVERIFY(QTest::qWaitForWindowActive(f));
            inside();
            // The form is fetched anew because the steps may have destroyed it, as closing does.
            if (OptionsForm *f = m_p->host.form(); f && f->isVisible()) {
                leftOpen = true;
                f->done(QDialog::Rejected);
            }
        });
        m_p->host.showModal();
        QVERIFY2(!leftOpen, "the dialog stayed open");
    }

    // Asked from the host each time, since closing replaces the form. The helpers below need a
    // loaded form, and pointers they return must not be used after a close.
    OptionsForm *form() const { return m_p->host.form(); }
    QTabWidget *tabs() const { return form()->findChild<QTabWidget *>(QStringLiteral("SSTab1")); }
    QComboBox *combo(const char *name) const { return form()->findChild<QComboBox *>(QString::fromLatin1(name)); }
    QCheckBox *check() const { return form()->findChild<QCheckBox *>(QStringLiteral("Check1")); }
    QLineEdit *box() const { return form()->findChild<QLineEdit *>(QStringLiteral("browsename")); }
    QPushButton *button(const char *name) const
    {
        return form()->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    std::unique_ptr<Program> m_p;
};

// Provides main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(OptionsFormTest)
#include "options_form_test.moc"
