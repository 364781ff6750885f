// Without Qt's and QScintilla's German translations the program still starts, and our own
// boxes say the same German words as with them.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "platform/qt/QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace quorta;

namespace {

// The texts of the box's buttons, by standard button, and its default; then presses key.
struct Seen
{
    QMap<int, QString> texts;
    int defaultButton = 0;
};

// Has to be called before the box is shown: a modal box blocks its caller, and only the timer,
// fired by the box's own event loop, can still reach it. Each miss arms a new timer with one try
// less; after 501 looks, some five seconds, it stops and presses nothing.
void answerNextBox(Qt::Key key, Seen &seen, int triesLeft = 500)
{
    // seen is held by reference and written to later, so the caller's object must outlive the box;
    // key and triesLeft are copies.
    QTimer::singleShot(10, [key, &seen, triesLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (triesLeft > 0)
                answerNextBox(key, seen, triesLeft - 1);
            return;
        }
        // Read before the key is pressed, since the key closes the box.
        for (QAbstractButton *button : box->buttons())
            seen.texts[box->standardButton(button)] = button->text();
        if (box->defaultButton())
            seen.defaultButton = box->standardButton(box->defaultButton());
        // Sent to the box and not to a button, so the box's own rules for default and escape
        // button decide the answer.
        QTest::keyClick(box, key);
    });
}

// Finds the translators as children of the application, so it relies on their having been given
// that parent. Deleting one also takes it out of the application's translators, and the list from
// findChildren is a copy that deleting does not disturb.
void removeTranslators()
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>())
        delete translator;
}

} // namespace

class MissingTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row, failed ones too, so translators from a translated
    // row can't help a row that needs them missing.
    void cleanup() { removeTranslators(); }

    void theProgramStartsWithoutTheTranslations()
    {
        QTemporaryDir empty;
        // The returned names are those that could not be loaded: both here, as the folder holds
        // nothing.
        QCOMPARE(installGermanTranslations(*qApp, empty.path()),
                 QStringList({"qtbase_de", "qscintilla_de"}));
        QVERIFY(qApp->findChildren<QTranslator *>().isEmpty());

        MainWindow window;
        window.setEndProgram([] {});
        window.load({QStringLiteral("/NEW")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Quorta HTML Assistent (Unbenannt)"));
    }

    // The build machine has both: scripts/setup.sh installs them, and the package depends on them.
    void theInstalledTranslationsAreAllFound()
    {
        QCOMPARE(installGermanTranslations(*qApp), QStringList());
        QCOMPARE(qApp->findChildren<QTranslator *>().size(), 2);
    }

    // Six styles, each with and without translations, give twelve rows. The expected values don't
    // depend on translated, which is the claim under test.
    void boxesSayGermanWithAndWithoutTheTranslations_data()
    {
        QTest::addColumn<bool>("translated");
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("texts");  // in the order OK, Ja, Nein, Abbrechen
        // A QMessageBox value read from the box, while the next two are the MessageBox values that
        // show() returns.
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("onReturn");
        QTest::addColumn<int>("onEscape");
        const QStringList ok{"OK"}, yesNo{"&Ja", "&Nein"}, yesNoCancel{"&Ja", "&Nein", "Abbrechen"};
        for (const bool translated : {false, true}) {
            const char *with = translated ? "translated" : "missing";
            QTest::addRow("%s: OK only", with)
                << translated << 0 << ok << int(QMessageBox::Ok) << int(MessageBox::Ok)
                << int(MessageBox::Ok);
            QTest::addRow("%s: stop, OK", with)
                << translated << int(MessageBox::StopIcon) << ok << int(QMessageBox::Ok)
                << int(MessageBox::Ok) << int(MessageBox::Ok);
            QTest::addRow("%s: yes no", with)
                << translated << int(MessageBox::YesNo) << yesNo << int(QMessageBox::Yes)
                << int(MessageBox::Yes) << int(MessageBox::No);
            QTest::addRow("%s: yes no, second default", with)
                << translated << int(MessageBox::YesNo | MessageBox::SecondButtonDefault) << yesNo
                << int(QMessageBox::No) << int(MessageBox::No) << int(MessageBox::No);
            QTest::addRow("%s: yes no cancel", with)
                << translated << int(MessageBox::YesNoCancel | MessageBox::ExclamationIcon)
                << yesNoCancel << int(QMessageBox::Yes) << int(MessageBox::Yes)
                << int(MessageBox::Cancel);
            QTest::addRow("%s: yes no cancel, second default", with)
                << translated << int(MessageBox::YesNoCancel | MessageBox::SecondButtonDefault)
                << yesNoCancel << int(QMessageBox::No) << int(MessageBox::No)
                << int(MessageBox::Cancel);
        }
    }

    void boxesSayGermanWithAndWithoutTheTranslations()
    {
        QFETCH(bool, translated);
        QFETCH(int, style);
        QFETCH(QStringList, texts);
        QFETCH(int, defaultButton);
        QFETCH(int, onReturn);
        QFETCH(int, onEscape);
        QTemporaryDir empty;
        const QString folder =
            translated ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : empty.path();
        // Ties the row to its folder: nothing missing in Qt's own folder, something missing in the
        // empty one.
        QCOMPARE(installGermanTranslations(*qApp, folder).isEmpty(), translated);

        QWidget parent;
        parent.show();
        QtMessageBox boxes(&parent);
        for (const auto &[key, expected] : {std::pair{Qt::Key_Return, onReturn},
                                            std::pair{Qt::Key_Escape, onEscape}}) {
            Seen seen;
            answerNextBox(key, seen);
            QCOMPARE(boxes.show(QStringLiteral("Änderungen speichern?"), style,
                                QStringLiteral("Quorta")),
                     expected);
            QStringList shown;
            // Asked for in a fixed order, because the order in which a box lays out its buttons
            // depends on the platform's style.
            for (const QMessageBox::StandardButton button :
                 {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
                if (seen.texts.contains(button))
                    shown << seen.texts.value(button);
            }
            QCOMPARE(shown, texts);
            // Catches a button beyond those four, which the loop above would pass over.
            QCOMPARE(seen.texts.size(), texts.size());
            QCOMPARE(seen.defaultButton, defaultButton);
        }
    }
};

QTEST_MAIN(MissingTranslationsTest)
#include "missing_translations_test.moc"
