// The page check on the real text area: marks after an edit during a run, off and on, the
// list's jump, the status label and the tooltip.
#include "check/qt/CheckHost.h"
#include "check/qt/CheckWindow.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"

#include <QAction>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

using namespace quorta;

namespace {

// Keeps the settings in memory, so the tests neither read nor change a stored profile. Section and
// key are joined with a slash to form the table's key, and the integer argument of read plays no
// part here.
class TableProfile final : public Profile
{
public:
    QString read(const QString &section, const QString &key, const QString &defaultValue, int) const override
    {
        return m_values.value(section + u'/' + key, defaultValue);
    }
    void write(const QString &section, const QString &key, const QString &value) override
    {
        m_values.insert(section + u'/' + key, value);
    }
    // Public so that init can empty it. With an empty table read returns the caller's default, and
    // that default decides whether the check starts switched on.
    QHash<QString, QString> m_values;
};

// Holds one fault, the unknown element, and one warning, the unknown entity, both on the third
// line. The emoji before them takes two QString positions, four UTF-8 bytes and one column, so
// mixing up these three ways of counting puts a mark or a jump in the wrong place.
const QString kPage = QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>t</title></head><body>\r\n"
                                     "<p>\U0001F600 <blub>x</blub> &foo;</p>\r\n</body></html>\r\n");

} // namespace

// Runs the check with its real text area, buffer and label. A text change leads to a run, the run
// to a result, and the result to marks set in slices from the event loop, with the updated signal
// telling of progress. Tests therefore change the text, call waitForResult, and only then compare
// marks, label or list.
class CheckHostTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Every test starts with the check on, as a new profile has it.
        m_profile.m_values.clear();
        m_main = std::make_unique<QWidget>();
        m_main->resize(800, 500);
        // The text area and the menu entry are children of m_main, which deletes them. The raw
        // pointers are valid only between init and cleanup.
        m_area = new TextArea(m_main.get());
        m_area->resize(800, 500);
        m_buffer = std::make_unique<ScintillaBuffer>(*m_area);
        m_entry = new QAction(m_main.get());
        m_entry->setCheckable(true);
        // The host is built last because it is given the text area, the buffer, the profile and
        // the menu entry, which all have to exist by then.
        m_host = std::make_unique<CheckHost>(*m_area, *m_buffer, m_main.get(), m_profile,
                                             [] { return PageEncoding::Utf8; }, m_entry);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }
    void cleanup()
    {
        // Takes down in reverse order of building: the host uses the buffer and the text area, and
        // the buffer uses the text area, which goes with m_main.
        m_host.reset();
        m_buffer.reset();
        m_main.reset();
    }

    void marksLandOnTheirPlacesAfterAnEditDuringTheRun()
    {
        m_buffer->setText(kPage);
        m_host->check().checkNow();
        // Typed before the run's result is back: that result is for an older text.
        m_buffer->setSelStart(0);
        // The comment adds 12 characters at the very start. Marks set from the older text's
        // positions would sit 12 characters too early, and the comparisons of the marked text
        // below would fail.
        m_buffer->setSelText(QStringLiteral("<!-- neu -->"));
        waitForResult();
        const QString text = m_buffer->text();
        const std::vector<MarkRange> errors = marks().ranges(MarkPurpose::PageCheckError);
        QCOMPARE(errors.size(), size_t(1));
        QCOMPARE(text.mid(errors[0].start, errors[0].length), QStringLiteral("<blub>"));
        const std::vector<MarkRange> warnings = marks().ranges(MarkPurpose::PageCheckWarning);
        QCOMPARE(warnings.size(), size_t(1));
        QCOMPARE(text.mid(warnings[0].start, warnings[0].length), QStringLiteral("&foo;"));
        QCOMPARE(m_host->label()->text(), QStringLiteral("1 Fehler, 1 Warnung"));

        // The marks and the places follow a later edit until the next result.
        m_buffer->setSelStart(0);
        m_buffer->setSelText(QStringLiteral("xy"));
        const MarkRange moved = marks().ranges(MarkPurpose::PageCheckError).at(0);
        QCOMPARE(m_buffer->text().mid(moved.start, moved.length), QStringLiteral("<blub>"));
        // The place is asked for two characters into the moved mark, so the stored messages must
        // have shifted by the same two characters as the marks on screen.
        QVERIFY(m_host->check().messageAt(moved.start + 2).startsWith(QStringLiteral("Fehler: <blub> ist kein")));
    }

    void aChangeToldWithoutAnEditLeavesTheRunsResult()
    {
        m_buffer->setText(kPage);
        waitForResult();
        m_host->check().checkNow();
        // The run must still be going here. Otherwise the empty edit would come after its result
        // and the test would show nothing about a change during a run.
        QVERIFY(m_host->check().isRunning());
        // Nothing typed over nothing: told as a change, yet the text is the one being checked.
        m_buffer->setSelStart(0);
        m_buffer->setSelText(QString());
        waitForResult();
        QCOMPARE(m_host->label()->text(), QStringLiteral("1 Fehler, 1 Warnung"));
        const QString text = m_buffer->text();
        const std::vector<MarkRange> errors = marks().ranges(MarkPurpose::PageCheckError);
        QCOMPARE(errors.size(), size_t(1));
        QCOMPARE(text.mid(errors[0].start, errors[0].length), QStringLiteral("<blub>"));
    }

    void manyMarksGoInBySlicesTheLinesOnScreenFirstAndFollowEditsBetween()
    {
        // Three slices' worth of faults, so that after the first slice there are marks left to set
        // and an edit can come in between.
        const int faults = 3 * PageCheck::kMarksPerSlice;
        const QString head = QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>t</title></head><body>\r\n");
        m_buffer->setText(head + QStringLiteral("<p><blub>x</blub></p>\r\n").repeated(faults) +
                          QStringLiteral("</body></html>\r\n"));
        // Faults from about the middle on are on screen: they are not the first in text order.
        const int top = faults / 2;
        // Scrolls to the middle, so setting marks in plain text order would begin far above the
        // lines on screen. The shown range may start one line earlier than asked for, which the
        // check after it allows.
        m_area->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, top);
        const LineSpan shown = marks().visibleLines();
        QVERIFY(shown.first >= top - 1 && shown.last > shown.first);
        std::vector<int> firstSlice; // the lines of the marks in it
        // Acts only on the first signal with a result while marks are still being set. The wait
        // inside lets the event loop run, so the signal can arrive again during it; firstSlice is
        // filled by then and keeps the block from running twice.
        connect(&m_host->check(), &PageCheck::updated, this, [&] {
            if (m_host->check().hasResult() && firstSlice.empty() && m_host->check().isMarking()) {
                for (const MarkRange &r : marks().ranges(MarkPurpose::PageCheckError))
                    firstSlice.push_back(m_buffer->lineAt(r.start));
                // While an edit has begun and is not yet told (the text area tells it a turn of
                // the loop later), no slice may put marks on places of the old text.
                m_host->check().changing();
                QTest::qWait(20);
                QCOMPARE(marks().ranges(MarkPurpose::PageCheckError).size(), firstSlice.size());
                // Typed at the top between two slices: the marks still to come follow it too.
                m_buffer->setSelStart(0);
                // The inserted text has no line break, so the line numbers already collected in
                // firstSlice stay valid for the comparison after the run.
                m_buffer->setSelText(QStringLiteral("<!-- neu -->"));
            }
        });
        waitForResult();
        QCOMPARE(firstSlice.size(), size_t(PageCheck::kMarksPerSlice));
        // Every fault on screen is in the first slice.
        for (int line = shown.first; line <= shown.last; ++line)
            QCOMPARE(int(std::count(firstSlice.begin(), firstSlice.end(), line)), line >= 2 && line < 2 + faults ? 1 : 0);

        const QString text = m_buffer->text();
        const std::vector<MarkRange> errors = marks().ranges(MarkPurpose::PageCheckError);
        QCOMPARE(errors.size(), size_t(faults));
        for (const MarkRange &error : errors)
            QCOMPARE(text.mid(error.start, error.length), QStringLiteral("<blub>"));
        QVERIFY(!m_host->check().isMarking());
    }

    // Two ways to end the marking early: switching the check off, where no marks may be left, and
    // loading a clean page, where marks of the old page must not turn up.
    void marksStillToComeGoWithTheCheckOrThePage_data()
    {
        QTest::addColumn<bool>("newPage");
        QTest::newRow("the check turned off") << false;
        QTest::newRow("a new page") << true;
    }
    void marksStillToComeGoWithTheCheckOrThePage()
    {
        QFETCH(bool, newPage);
        const QString clean = QStringLiteral("<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>");
        m_buffer->setText(QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>t</title></head><body>\r\n") +
                          QStringLiteral("<p><blub>x</blub></p>\r\n").repeated(3 * PageCheck::kMarksPerSlice) +
                          QStringLiteral("</body></html>\r\n"));
        bool interrupted = false;
        connect(&m_host->check(), &PageCheck::updated, this, [&] {
            if (interrupted || !m_host->check().hasResult() || !m_host->check().isMarking())
                return;
            // Set before the page or the switch is changed, since either can send updated again
            // while this handler is still running.
            interrupted = true;
            if (newPage)
                m_buffer->setText(clean);
            else
                m_host->toggleRunning();
        });
        QTRY_VERIFY_WITH_TIMEOUT(interrupted, 10000);
        // The remaining marks must be dropped as part of the interruption itself, not at some
        // later turn of the event loop.
        QVERIFY(!m_host->check().isMarking());
        if (newPage) {
            waitForResult();
            QCOMPARE(m_host->label()->text(), QStringLiteral("Keine Fehler"));
        } else {
            // With the check off there is no result to wait for. The pause gives a slice that was
            // still queued the chance to run and be noticed.
            QTest::qWait(50);
        }
        QVERIFY(marks().ranges(MarkPurpose::PageCheckError).empty());
        QVERIFY(marks().ranges(MarkPurpose::PageCheckWarning).empty());
    }

    void theCopyForTheCheckLeavesTheTextAreasGapAtTheCaret()
    {
        // A copy that moved Scintilla's gap away from the caret would make the next key there
        // move the half of the page back, milliseconds on a large page.
        const QString line = QStringLiteral("<p>Ein Absatz mit etwas Text darin.</p>\r\n");
        QString page = kPage;
        // The line has 41 characters, so about 102,300 copies make a page of 4 MiB. Moving the gap
        // across half of it would mean some 2 MiB of copying.
        page.insert(page.indexOf(QStringLiteral("</body>")), line.repeated((4 << 20) / line.size()));
        m_buffer->setText(page);
        waitForResult();
        const int middle = m_buffer->length() / 2;
        m_buffer->setSelStart(middle);
        m_buffer->setSelText(QStringLiteral("x"));
        const long gap = m_area->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
        // The gap follows the last insertion, so it now lies right behind the typed letter.
        // Scintilla counts bytes, hence the conversion: the emoji near the start makes the byte
        // position two greater than the character position.
        QCOMPARE(gap, long(m_area->index().bytesOf(middle + 1)));
        m_host->check().checkNow();
        const long after = m_area->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
        // A shift of up to 64 KiB is allowed, small beside the 2 MiB or so that a copy going
        // through the gap would cause. It is measured right after checkNow and again once the run
        // and its marks are done.
        QVERIFY2(std::abs(after - gap) <= 64 * 1024, qPrintable(QStringLiteral("%1 -> %2").arg(gap).arg(after)));
        waitForResult();
        const long afterRun = m_area->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
        QVERIFY2(std::abs(afterRun - gap) <= 64 * 1024, qPrintable(QStringLiteral("%1 -> %2").arg(gap).arg(afterRun)));
        QCOMPARE(m_host->label()->text(), QStringLiteral("1 Fehler, 1 Warnung"));
    }

    void anEditWhileThePageIsCopiedGivesTheRunTheEditedText()
    {
        // Copied a slice per turn of the event loop: a copy that an edit interrupted would hand
        // tidy the old text's first part and the new one's rest.
        const QString line = QStringLiteral("<p>Ein Absatz mit etwas Text darin.</p>\r\n");
        QString page = kPage;
        // Enough text for about three copy slices, so the copy cannot be finished in the turn that
        // checkNow starts it.
        page.insert(page.indexOf(QStringLiteral("</body>")),
                    line.repeated(int(3 * PageCheck::kCopyBytesPerSlice / line.size())));
        m_buffer->setText(page);
        waitForResult();
        m_host->check().checkNow();
        // Everything added to kPage lies behind the entity, so its offset in kPage also holds in
        // the longer page.
        m_buffer->setSelStart(kPage.indexOf(QStringLiteral("&foo;")));
        m_buffer->setSelText(QStringLiteral("<blab>"));
        m_buffer->setSelStart(m_buffer->length() - 2 * line.size());
        m_buffer->setSelText(QStringLiteral("<blib>"));
        waitForResult();
        QCOMPARE(m_host->label()->text(), QStringLiteral("3 Fehler, 1 Warnung"));
        const QString text = m_buffer->text();
        QStringList marked;
        for (const MarkRange &error : marks().ranges(MarkPurpose::PageCheckError))
            marked << text.mid(error.start, error.length);
        // One edit is near the start and one near the end, so a copy mixed from old and new text
        // would lose one of the two tags or put its mark in the wrong place.
        QCOMPARE(marked, (QStringList{QStringLiteral("<blub>"), QStringLiteral("<blab>"), QStringLiteral("<blib>")}));
    }

    // Switching off removes marks, label and result together and stores the switch. Switching on
    // again starts a run by itself, with no edit needed to set it off.
    void offTakesMarksAndLabelAwayAndOnBringsThemBack()
    {
        m_buffer->setText(kPage);
        waitForResult();
        QVERIFY(!marks().ranges(MarkPurpose::PageCheckError).empty());
        m_host->toggleRunning();
        QVERIFY(!m_entry->isChecked());
        QCOMPARE(m_profile.read(QStringLiteral("Quorta"), QStringLiteral("SeiteLaufendPruefen"), {}, 8), QStringLiteral("0"));
        QVERIFY(marks().ranges(MarkPurpose::PageCheckError).empty());
        QVERIFY(m_host->label()->text().isEmpty());
        QVERIFY(m_host->label()->isHidden());
        // Edited while the check is off. The new tag has to be found after switching on, which
        // shows that the page is read afresh and the earlier result is not brought back.
        m_buffer->setSelStart(kPage.indexOf(QStringLiteral("&foo;")));
        m_buffer->setSelText(QStringLiteral("<blab>"));
        // Longer than the delay between an edit and its run, so a run that the edit had wrongly
        // scheduled would have begun by now.
        QTest::qWait(PageCheck::kDelayMs + 200);
        QVERIFY(!m_host->check().hasResult());

        m_host->toggleRunning();
        QCOMPARE(m_profile.read(QStringLiteral("Quorta"), QStringLiteral("SeiteLaufendPruefen"), {}, 8), QStringLiteral("1"));
        waitForResult();
        QCOMPARE(marks().ranges(MarkPurpose::PageCheckError).size(), size_t(2));
        QCOMPARE(m_host->label()->text(), QStringLiteral("2 Fehler, 1 Warnung"));
    }

    // Past the list's limit the faults are still counted and marked: the label says the list is cut.
    void faultsPastTheListAreMarkedAndCounted()
    {
        // 300 faults more than the list takes. With a limit of 1000 that is 1300 faults: 1000 rows
        // in the list, but 1300 marks and 1300 in the label.
        const int faults = CheckResult::kMaxMessages + 300;
        const QString head = QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>t</title></head><body>\r\n");
        m_buffer->setText(head + QStringLiteral("<p><blub>x</blub></p>\r\n").repeated(faults) +
                          QStringLiteral("</body></html>\r\n"));
        waitForResult();
        QCOMPARE(int(m_host->check().messages().size()), CheckResult::kMaxMessages);
        QCOMPARE(m_host->label()->text(), QStringLiteral("%1 Fehler (Liste gekürzt auf %2)").arg(faults).arg(CheckResult::kMaxMessages));
        const std::vector<MarkRange> errors = marks().ranges(MarkPurpose::PageCheckError);
        QCOMPARE(int(errors.size()), faults);
        QCOMPARE(m_buffer->lineAt(errors.back().start), 2 + faults - 1);
    }

    void aCleanPageSaysSo()
    {
        m_buffer->setText(QStringLiteral("<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>"));
        waitForResult();
        QCOMPARE(m_host->label()->text(), QStringLiteral("Keine Fehler"));

        // Nesting this deep is refused: the check still counts as finished, but the label gives
        // the reason in place of a count and no marks are set.
        m_buffer->setText(QStringLiteral("<div>").repeated(3000));
        waitForResult();
        QCOMPARE(m_host->label()->text(), QStringLiteral("Die Seite ist zu tief verschachtelt, um sie zu prüfen"));
        QVERIFY(marks().ranges(MarkPurpose::PageCheckError).empty());
    }

    void aLargePageIsCheckedOnceAndThenOnRequest()
    {
        const QString line = QStringLiteral("<p>Ein Absatz mit etwas Text darin.</p>\r\n");
        QString page = kPage;
        // The division drops less than one line, so ten extra lines bring the page above the limit
        // for a large page whatever the remainder.
        page.insert(page.indexOf(QStringLiteral("</body>")), line.repeated(PageCheck::kLargeBytes / line.size() + 10));
        m_buffer->setText(page);
        waitForResult();
        QCOMPARE(m_host->label()->text(), QStringLiteral("1 Fehler, 1 Warnung"));
        m_buffer->setSelStart(kPage.indexOf(QStringLiteral("&foo;")));
        m_buffer->setSelText(QStringLiteral("<blab>"));
        // The old counts stay in the label with a hint added, because the result is now stale but
        // not thrown away.
        QTRY_COMPARE(m_host->label()->text(), QStringLiteral("1 Fehler, 1 Warnung (große Seite: mit F8 neu prüfen)"));
        QTest::qWait(PageCheck::kDelayMs + 300);
        QVERIFY(!m_host->check().isRunning());
        QVERIFY(m_host->check().isStale());

        // Opening the list is the request that starts the new run. Its result includes the tag
        // typed above, so the count goes from one fault to two.
        m_host->openList();
        waitForResult();
        QVERIFY(!m_host->check().isStale());
        QCOMPARE(m_host->label()->text(), QStringLiteral("2 Fehler, 1 Warnung"));
    }

    void aHugePageWaitsForTheListFromTheStart()
    {
        // Past tidy's limit of messages it reads no further: the run stays short.
        QString page = kPage;
        // The added text goes behind the unknown element, so that one fault is read before the
        // flood of entity warnings reaches the limit. Each filler line has 41 characters but is
        // counted as 40, which takes the page past the huge limit despite the rounding.
        page.insert(page.indexOf(QStringLiteral("</body>")),
                    QStringLiteral("&foo; ").repeated(25000) +
                        QStringLiteral("<p>Ein Absatz mit etwas Text darin.</p>\r\n").repeated(PageCheck::kHugeBytes / 40));
        m_buffer->setText(page);
        // Nothing may start by itself on a page this big, so the test waits past the usual delay
        // and expects neither a run nor a result.
        QTest::qWait(PageCheck::kDelayMs + 300);
        QVERIFY(!m_host->check().isRunning());
        QVERIFY(!m_host->check().hasResult());
        QVERIFY(m_host->check().isWaiting());
        QCOMPARE(m_host->label()->text(), QStringLiteral("Nicht geprüft (große Seite: mit F8 prüfen)"));
        // A change keeps it waiting.
        m_buffer->setSelStart(0);
        m_buffer->setSelText(QStringLiteral("<!-- neu -->"));
        QTest::qWait(PageCheck::kDelayMs + 300);
        QVERIFY(!m_host->check().isRunning());
        QCOMPARE(m_host->label()->text(), QStringLiteral("Nicht geprüft (große Seite: mit F8 prüfen)"));

        m_host->openList();
        // Has its own longer limit of 60 seconds for a page of this size, and does not ask for the
        // marking to be finished as waitForResult does.
        QTRY_VERIFY_WITH_TIMEOUT(m_host->check().hasResult() && !m_host->check().isRunning(), 60000);
        QVERIFY(!m_host->check().isWaiting());
        // tidy stopped at its limit of messages: the label counts what it found as the least there is.
        QVERIFY2(m_host->label()->text().startsWith(QStringLiteral("mindestens 1 Fehler, ")), qPrintable(m_host->label()->text()));
        QVERIFY2(m_host->label()->text().endsWith(QStringLiteral("(Liste gekürzt auf 1000)")), qPrintable(m_host->label()->text()));
    }

    void theListJumpsToThePlace()
    {
        m_buffer->setText(kPage);
        waitForResult();
        m_host->openList();
        CheckWindow *window = m_host->window();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Fehlerliste"));
        QTreeWidget *list = window->list();
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Zeile"));
        QCOMPARE(list->headerItem()->text(3), QStringLiteral("Meldung"));
        // Without notes: the fault, then the warning, in text order.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("3"));
        // Line and column are shown counting from 1. The tag follows a three-character tag, the
        // emoji and a space, so it is in column 6 only if the emoji counts as one.
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("6"));
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Fehler"));
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("Warnung"));
        list->setCurrentItem(list->topLevelItem(1));
        list->setFocus();
        // Return on the current row does the jump. The caret is set in front of the place and
        // nothing is selected, so typing on would not overwrite the marked text.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_buffer->selStart(), kPage.indexOf(QStringLiteral("&foo;")));
        QCOMPARE(m_buffer->selLength(), 0);

        window->notesBox()->setChecked(true);
        // How many notes there are is left open. The two rows seen before must at least still be
        // there.
        QVERIFY(list->topLevelItemCount() >= 2);
    }

    void theListStaysAboveTheMainWindowOnlyAndJumpsToTheMiddle()
    {
        QString page = QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>t</title></head><body>\r\n");
        // One warning among 300 paragraphs, far enough from both ends that the view can be
        // scrolled to put it in the middle.
        for (int i = 0; i < 300; ++i)
            page += i == 200 ? QStringLiteral("<p>&foo;</p>\r\n") : QStringLiteral("<p>x</p>\r\n");
        page += QStringLiteral("</body></html>\r\n");
        m_buffer->setText(page);
        waitForResult();
        m_host->openList();
        CheckWindow *window = m_host->window();
        QVERIFY(window);
        // Above its main window, not above the dialogs and other windows.
        QCOMPARE(window->parentWidget(), m_main.get());
        QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
        QTreeWidget *list = window->list();
        QCOMPARE(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        // Two lines of head plus paragraph 200, both counted from 0.
        const int line = 202;
        QCOMPARE(m_area->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                       m_area->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)),
                 long(line));
        const long rows = m_area->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        const long top = m_area->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        // With 30 rows on screen the first visible line should be 202 - 15 = 187. One line either
        // way is allowed for rounding.
        QVERIFY2(std::abs(line - rows / 2 - top) <= 1, qPrintable(QStringLiteral("top %1, rows %2").arg(top).arg(rows)));
    }

    void theListJumpsToWhereThePlaceMovedAndKeepsItsRowsWhileTheTextChanges()
    {
        const QString line = QStringLiteral("<p>Ein Absatz mit etwas Text darin.</p>\r\n");
        QString page = kPage;
        page.insert(page.indexOf(QStringLiteral("</body>")), line.repeated(PageCheck::kLargeBytes / line.size() + 10));
        m_buffer->setText(page);
        // The window is opened before the result is there, so its rows are filled in when the run
        // ends and not while it opens.
        m_host->openList();
        waitForResult();
        QTreeWidget *list = m_host->window()->list();
        QCOMPARE(list->topLevelItemCount(), 2);
        // Kept as a pointer: after the edit the same item must still be in the list. A rebuilt
        // list with equal texts would lose the user's current row and fail the comparison.
        QTreeWidgetItem *const warning = list->topLevelItem(1);
        QVERIFY(m_host->window()->noteLine()->isHidden());

        // A large page's first change only says so under the list: the rows stay the same items.
        m_buffer->setSelStart(0);
        m_buffer->setSelText(QStringLiteral("<!-- neu -->"));
        QTRY_COMPARE(m_host->label()->text(), QStringLiteral("1 Fehler, 1 Warnung (große Seite: mit F8 neu prüfen)"));
        QCOMPARE(list->topLevelItem(1), warning);
        QCOMPARE(m_host->window()->noteLine()->text(), QStringLiteral("Die Seite ist groß: nach Änderungen prüft F8 sie neu."));
        QVERIFY(!m_host->window()->noteLine()->isHidden());

        list->setCurrentItem(warning);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_buffer->selStart(), m_buffer->text().indexOf(QStringLiteral("&foo;")));
        // The page was not checked again, so the row still comes from the old result. The jump
        // must add the 12 characters typed at the start.
        QCOMPARE(m_buffer->selStart(), kPage.indexOf(QStringLiteral("&foo;")) + 12);
        QCOMPARE(m_buffer->selLength(), 0);
    }

    void hoveringAMarkShowsItsMessage()
    {
        m_buffer->setText(kPage);
        waitForResult();
        // Two characters into the tag, so the point lies inside the mark and not on its edge.
        const int at = kPage.indexOf(QStringLiteral("<blub>")) + 2;
        const long byte = m_area->index().bytesOf(at);
        // Scintilla takes a byte position and gives the point of the character's top left corner.
        // The small offsets move the point inside the character.
        const QPoint point(int(m_area->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, byte)) + 2,
                           int(m_area->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, byte)) + 4);
        // The event goes to the viewport, the widget under the mouse in a scroll area, with the
        // point in the viewport's own coordinates.
        QHelpEvent event(QEvent::ToolTip, point, m_area->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(m_area->viewport(), &event);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Fehler: <blub> ist kein HTML-Element, Browser kennen es nicht"));
    }

private:
    // A result alone is not enough: it can be the previous one while a new run is going, and its
    // marks may still be on their way in slices. An edit keeps the earlier result until its
    // delayed run starts, so call this after a new page, a started run or switching on, not
    // straight after a mere edit.
    void waitForResult()
    {
        QTRY_VERIFY_WITH_TIMEOUT(
            m_host->check().hasResult() && !m_host->check().isRunning() && !m_host->check().isMarking(), 10000);
    }
    // Made anew at each call and returned by value, so the ranges read through it are those in the
    // text area at that moment.
    ScintillaMarks marks() { return ScintillaMarks(*m_area); }

    // One table serves all tests of the class, which is why init has to clear it.
    TableProfile m_profile;
    std::unique_ptr<QWidget> m_main;
    TextArea *m_area = nullptr;
    std::unique_ptr<ScintillaBuffer> m_buffer;
    QAction *m_entry = nullptr;
    std::unique_ptr<CheckHost> m_host;
};

QTEST_MAIN(CheckHostTest)
#include "check_host_test.moc"
