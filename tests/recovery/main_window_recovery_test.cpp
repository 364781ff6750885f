// The main window's recovery: a changed page gets a private journal that an orderly end takes
// away, and the start-up offers a journal left behind over the shown window, before "/NEW".
#include "app/MainWindow.h"
#include "text/Buffer.h"
#include "text/qt/TextArea.h"
#include "recovery/JournalFolder.h"
#include "recovery/JournalFormat.h"
#include "recovery/JournalReader.h"
#include "recovery/JournalWriter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quorta;

namespace {

// What answerNextBox saw, noted before its click, because a test can only look once load() has
// returned.
struct Seen
{
    QString title;
    QString text;
    bool windowShown = false;
    // Both centres are in screen coordinates, so the two can be subtracted directly.
    QPoint boxCentre;
    QPoint windowCentre;
};

// Answers the next modal box with button, noting what it said.
void answerNextBox(QMessageBox::StandardButton button, Seen *seen = nullptr)
{
    // Has to be armed before the call that opens the box: a modal box blocks its caller but runs
    // an event loop, and the timer fires inside that. What seen points to must live until then.
    QTimer::singleShot(0, [button, seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The timer may fire before the box is up, so it arms itself again until a message box is
        // the active modal widget.
        if (!box) {
            answerNextBox(button, seen);
            return;
        }
        if (seen) {
            seen->title = box->windowTitle();
            seen->text = box->text();
            // A box without a parent counts as one with no window shown.
            seen->windowShown = box->parentWidget() && box->parentWidget()->isVisible();
            seen->boxCentre = box->frameGeometry().center();
            // A maximized window is centred over where it is going to be, even while the window
            // manager has not placed it yet.
            if (QWidget *window = box->parentWidget() ? box->parentWidget()->window() : nullptr)
                seen->windowCentre = window->isMaximized() ? window->screen()->availableGeometry().center()
                                                           : window->frameGeometry().center();
        }
        // The click comes last, since it ends the box. The box must have this standard button, as
        // button() returns null otherwise.
        box->button(button)->click();
    });
}

} // namespace

// QTest calls init() before and cleanup() after each test, so no journal passes from one test to
// the next.
class MainWindowRecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Has to be set before a window or defaultPath() looks for the state folder, or the tests
        // would work on the user's own journals.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->path()));
    }

    void aChangedPageIsJournalledUntilTheProgramEnds()
    {
        MainWindow window;
        window.setEndProgram([] {});
        window.document().newdoc();
        window.buffer().setSelText(QStringLiteral("ungespeichert"));
        const QString folder = journalFolder::defaultPath();
        QCOMPARE(folder, m_dir->path() + "/quorta");
        // The journal is written after the edit returns, so this turns the event loop until the
        // file is there.
        QTRY_COMPARE(QDir(folder).entryList(QDir::Files).size(), 1);

        answerNextBox(QMessageBox::No); // do not save
        window.document().quit();
        // Hidden files count here too, so a leftover under a dot name would fail the test.
        QTRY_COMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    void theStartOffersALeftJournalInsteadOfANewPage()
    {
        leaveJournal();
        MainWindow window;
        Seen seen;
        answerNextBox(QMessageBox::Yes, &seen);
        window.load({QStringLiteral("/NEW")});

        QCOMPARE(seen.title, QStringLiteral("Wiederherstellung"));
        QVERIFY(seen.text.startsWith(QStringLiteral("Quorta wurde nicht ordnungsgemäß beendet. Ungespeicherte "
                                                    "Änderungen an \u201EUnbenannt\u201C vom ")));
        QVERIFY(seen.windowShown);
        QCOMPARE(window.buffer().text(), QStringLiteral("gerettet!"));
        QCOMPARE(window.buffer().selStart(), 3);
        // The rescued text is in no saved file yet, so the page must count as changed.
        QCOMPARE(window.document().changed(), 1);
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorta HTML Assistent (Unbenannt)"));
        QVERIFY(window.entry(QStringLiteral("save"))->isEnabled());
    }

    void theRestoredPageIsJournalledBeforeTheOldJournalGoes()
    {
        leaveJournal();
        const QString folder = journalFolder::defaultPath();
        const QStringList before = QDir(folder).entryList(QDir::Files);
        QCOMPARE(before.size(), 1);
        MainWindow window;
        window.setEndProgram([] {});
        answerNextBox(QMessageBox::Yes);
        window.load({QStringLiteral("/NEW")});

        // No turn of the event loop in between: a crash now must still find the page.
        const QStringList after = QDir(folder).entryList(QDir::Files);
        QCOMPARE(after.size(), 1);
        // A different name shows that the page went into a new journal and the old file was not
        // just kept.
        QVERIFY(after != before);
        QFile file(folder + QLatin1Char('/') + after.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<RecoveredPage> page = readJournal(file.readAll());
        QVERIFY(page);
        QCOMPARE(page->text, QByteArray("gerettet!"));
        QCOMPARE(page->selStart, 3);
    }

    void theRestoredPageHasNothingToUndo()
    {
        leaveJournal();
        MainWindow window;
        window.setEndProgram([] {});
        answerNextBox(QMessageBox::Yes);
        window.load({QStringLiteral("/NEW")});
        QCOMPARE(window.buffer().text(), QStringLiteral("gerettet!"));

        QVERIFY(!window.textArea().SendScintilla(QsciScintillaBase::SCI_CANUNDO));
        // Alt+Backspace is Scintilla's default key for undo, so this tries the key as well as the
        // query above.
        QTest::keyClick(&window.textArea(), Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(window.buffer().text(), QStringLiteral("gerettet!"));
        QCOMPARE(window.buffer().selStart(), 3);
    }

    void theOfferIsCentredOverTheMainWindow()
    {
        leaveJournal();
        MainWindow window;
        window.setEndProgram([] {});
        Seen seen;
        answerNextBox(QMessageBox::No, &seen);
        window.load({QStringLiteral("/NEW")});

        QCOMPARE(seen.title, QStringLiteral("Wiederherstellung"));
        // The distance adds both axes: 2 pixels across and 2 down pass, 3 and 2 do not.
        QVERIFY2((seen.boxCentre - seen.windowCentre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("box at %1,%2, window at %3,%4")
                                .arg(seen.boxCentre.x()).arg(seen.boxCentre.y())
                                .arg(seen.windowCentre.x()).arg(seen.windowCentre.y())));
    }

    void cleanup() { m_dir.reset(); }

private:
    // What a program that was killed leaves: "gerettet!" with the caret at 3.
    static void leaveJournal()
    {
        journal::Header header;
        // The byte length of the snapshot "gerettet"; the edit at offset 8 therefore appends,
        // giving the nine bytes "gerettet!". No path is set, which is why the offer says
        // "Unbenannt".
        header.snapshotBytes = 8;
        JournalWriter writer(journalFolder::defaultPath(), nullptr);
        writer.start(journal::headerPayload(header), {QByteArray("gerettet")});
        writer.edit(8, 0, "!");
        writer.caret(3, 0);
        // Everything must be on disk before the writer goes at the end of this function; the file
        // stays behind for the next window to find.
        writer.waitUntilWritten();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Creates the QApplication that the widgets need and runs the private slots as tests;
// leaveJournal() is no slot and is only called by them.
QTEST_MAIN(MainWindowRecoveryTest)
#include "main_window_recovery_test.moc"
