// The spell check on the real text area: marks, the context menu's entries and their effects,
// and the menu entry Ansicht › Rechtschreibung prüfen.
#include "app/MainWindow.h"
#include "document/DocumentCommands.h"
#include "platform/CommonDialog.h"
#include "spelling/qt/SpellingHost.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/ScintillaMarks.h"
#include "text/qt/TextArea.h"
#include "support/Fakes.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QStatusBar>
#include <QTreeWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

using namespace quorta;

// Drives the spell check through a real text area and compares the marks, menu entries, dictionary
// names and list files that come out. The usual path is to put text in the buffer, tell the host
// with pageReplaced(), let settle() run the work to its end and read the marks back through
// ScintillaMarks; some tests stop earlier with screenChecked() to see what is checked first. Qt
// Test runs the private slots in the order declared and feeds each slot that has a _data partner
// one row at a time. The tests share the temporary folder, the process environment and the saved
// settings, so a test that changes one of these affects those after it.
class SpellingAreaTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other slots. A QSKIP here skips the whole class, so no later test has to
    // look for the German dictionary itself.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Settings and data go to the temporary folder, so the user's own are neither read nor
        // changed. This has to come before the first MainWindow, because one test relies on a
        // setting kept from one window to the next.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/de_DE.dic")))
            QSKIP("hunspell-de-de is not installed");
    }

    // Offsets in this text: the opening tag takes 0 to 12, "Fehlr" starts at 17 and "Strasse" at
    // 27. The menu is therefore asked for at 30 (inside "Strasse"), at 2 (inside the tag) and at
    // 18 (inside "Fehlr").
    void menuOnAMarkedWord()
    {
        TextArea area;
        area.resize(600, 300);
        area.show();
        ScintillaBuffer buffer(area);
        QString note;
        SpellingHost host(area, buffer, [&](const QString &n) { note = n; }, m_dir.filePath(QStringLiteral("w.txt")));
        buffer.setText(QStringLiteral("<p title=\"x\">Ein Fehlr und Strasse</p>"));
        host.pageReplaced();
        QVERIFY(host.settle(10000));
        ScintillaMarks marks(area);
        QCOMPARE(marks.ranges(MarkPurpose::MisspeltWord).size(), size_t(2));
        // The note callback stays silent when a dictionary was found; noDictionarySaysSo() covers
        // the case where it speaks.
        QVERIFY(note.isEmpty());

        // The caller owns the menu, hence the unique_ptr. The actions are triggered directly, so
        // the menu is never shown and no event loop of its own runs.
        std::unique_ptr<QMenu> menu(area.contextMenuFor(30));
        const QList<QAction *> actions = menu->actions();
        QVERIFY(actions.size() > 5);
        // Up to six suggestions, a separator, the two entries, a separator, then the area's own.
        int i = 0;
        // Afterwards i is the number of suggestions and also the index of the separator behind
        // them. With six suggestions the separator is at 6, the two entries at 7 and 8, and the
        // next separator at 9.
        while (i < actions.size() && actions[i]->objectName() == QLatin1String("suggestion"))
            ++i;
        QVERIFY(i >= 1 && i <= 6);
        QVERIFY(actions[i]->isSeparator());
        QCOMPARE(actions[i + 1]->text(), QStringLiteral("Ins Wörterbuch aufnehmen"));
        QCOMPARE(actions[i + 2]->text(), QStringLiteral("Ignorieren"));
        QVERIFY(actions[i + 3]->isSeparator());
        QAction *strasse = nullptr;
        for (QAction *a : actions)
            if (a->text() == QStringLiteral("Straße"))
                strasse = a;
        QVERIFY(strasse);
        strasse->trigger();
        QCOMPARE(buffer.text(), QStringLiteral("<p title=\"x\">Ein Fehlr und Straße</p>"));
        // One undo has to bring the old word back, so the replacement must be a single undo step.
        // It also restores the misspelling that the mark count further down relies on.
        area.undo();
        QCOMPARE(buffer.text(), QStringLiteral("<p title=\"x\">Ein Fehlr und Strasse</p>"));

        // No entries where no word is marked.
        std::unique_ptr<QMenu> plain(area.contextMenuFor(2));
        for (QAction *a : plain->actions())
            QVERIFY(a->text() != QStringLiteral("Ignorieren"));

        // Ignoring "Fehlr" takes one of the two marks away and leaves the one on "Strasse".
        // Settling first matters, as the replacement and its undo have changed the text since the
        // last check.
        std::unique_ptr<QMenu> again(area.contextMenuFor(18));
        for (QAction *a : again->actions())
            if (a->objectName() == QLatin1String("ignoreword"))
                a->trigger();
        QVERIFY(host.settle(10000));
        QCOMPARE(marks.ranges(MarkPurpose::MisspeltWord).size(), size_t(1));
        // Switching off clears the marks at once: nothing settles between this call and the check.
        host.setEnabled(false);
        QVERIFY(marks.ranges(MarkPurpose::MisspeltWord).empty());
    }

    // Every change of a mark repaints the text area, and on a long line lays all of it out: a key
    // changes only the marks whose verdict it changed, none when the words stay as they were.
    void aKeyChangesOnlyTheMarksItChanged_data()
    {
        // The columns are the offset within one piece, the text typed there, the marked text
        // expected at "Fehlr" afterwards, the marks on the whole page, and the number of mark
        // changes allowed.
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("markedThere");
        QTest::addColumn<int>("marks");
        QTest::addColumn<int>("changes");
        // Within a piece of the line: "<b>Ein</b> Fehlr und Haus. ", Fehlr at 11, Haus at 21.
        QTest::newRow("blank") << 20 << QStringLiteral(" ") << QStringLiteral("Fehlr") << 150 << 0;
        // Typed in front of "und" at 17, this makes "ja und": two known words where there was one,
        // so no mark has to change.
        QTest::newRow("known word") << 17 << QStringLiteral("ja ") << QStringLiteral("Fehlr") << 150 << 0;
        // Typed inside the marked word, between "Fe" and "hlr". The mark stretches with text
        // inserted inside it, so it covers "Fexhlr" without being set again.
        QTest::newRow("still unknown") << 13 << QStringLiteral("x") << QStringLiteral("Fexhlr") << 150 << 0;
        // Typed before the final "r", this makes "Fehler". One clear removes the mark, 150 becomes
        // 149, and the range looked up there is empty, which matches the null string.
        QTest::newRow("now known") << 15 << QStringLiteral("e") << QString() << 149 << 1;
        // "Haus" takes 21 to 24, so a letter at 25 lands before the period and makes "Hausq". That
        // is one new mark, 151 in all, while "Fehlr" in the same piece keeps its own.
        QTest::newRow("now unknown") << 25 << QStringLiteral("q") << QStringLiteral("Fehlr") << 151 << 1;
    }

    void aKeyChangesOnlyTheMarksItChanged()
    {
        QFETCH(int, at);
        QFETCH(QString, typed);
        QFETCH(QString, markedThere);
        QFETCH(int, marks);
        QFETCH(int, changes);
        TextArea area;
        area.resize(600, 300);
        area.show();
        ScintillaBuffer buffer(area);
        SpellingHost host(area, buffer, [](const QString &) {}, m_dir.filePath(QStringLiteral("w.txt")));
        const QString piece = QStringLiteral("<b>Ein</b> Fehlr und Haus. ");
        // One line of 150 pieces with one misspelt word each, so the count before typing is 150.
        buffer.setText(piece.repeated(150));
        host.pageReplaced();
        QVERIFY(host.settle(10000));
        ScintillaMarks shown(area);
        QCOMPARE(shown.ranges(MarkPurpose::MisspeltWord).size(), size_t(150));

        // Scintilla tells of an indicator only where a fill or clear changed it.
        area.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                           area.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK)
                               | QsciScintillaBase::SC_MOD_CHANGEINDICATOR);
        int changed = 0;
        // The lambda takes the first two of the signal's arguments, the position and the
        // modification type. The comparison adds 0 or 1, so the counter holds the number of
        // indicator events, not the characters they cover.
        connect(&area, &QsciScintillaBase::SCN_MODIFIED, this, [&](int, int type) {
            changed += (type & QsciScintillaBase::SC_MOD_CHANGEINDICATOR) != 0;
        });
        // A piece is 27 characters long, so base is 2025, the start of the 76th piece. Typing
        // there has marked words both before and behind it, which would show up in the counter if
        // they were set anew.
        const int base = int(piece.size()) * 75;
        buffer.setSelStart(base + at);
        buffer.setSelText(typed);
        // Reset after the insertion, so that only what the spell check does from here on is
        // counted.
        changed = 0;
        QVERIFY(host.settle(10000));
        QCOMPARE(changed, changes);
        QCOMPARE(int(shown.ranges(MarkPurpose::MisspeltWord).size()), marks);
        const MarkRange there = shown.rangeAt(MarkPurpose::MisspeltWord, base + 12);
        QCOMPARE(buffer.textRange(there.start, there.length), markedThere);
        // Only the "now unknown" row types "q". The new mark must cover all of "Hausq", 5
        // characters from 21, not just the letter added. The parentheses around the braces keep
        // their comma from splitting the macro's arguments.
        if (typed == QLatin1String("q"))
            QCOMPARE(shown.rangeAt(MarkPurpose::MisspeltWord, base + 22), (MarkRange{base + 21, 5}));
    }

    // The word a key makes is checked before the key's repaint, so that its new mark is drawn in
    // that paint: a second one would lay a long line out again.
    void aKeyAndItsMarkPaintOnce()
    {
        const auto shown = shownArea(QSize(600, 300));
        QVERIFY(shown);
        // The names bind by reference, in the order the members are declared in ShownArea. The
        // unique_ptr has to stay alive as long as they are used.
        auto &[area, buffer, host] = *shown;
        buffer.setText(QStringLiteral("<p>Ein Haus und ein Garten</p>"));
        host.pageReplaced();
        QVERIFY(host.settle(10000));
        area.setFocus();
        // Counts paint events and lets them through: returning false leaves the event to the
        // widget, so the area still draws normally.
        struct Paints final : QObject
        {
            bool eventFilter(QObject *, QEvent *e) override
            {
                count += e->type() == QEvent::Paint;
                return false;
            }
            int count = 0;
        } paints;
        // The filter sits on the viewport, as a scroll area paints its content there, while the
        // key goes to the area itself.
        area.viewport()->installEventFilter(&paints);
        ScintillaMarks marks(area);
        // The round with the spell check off shows that the key alone costs one paint; the round
        // with it on must cost no more.
        for (const bool on : {false, true}) {
            host.setEnabled(on);
            QVERIFY(host.settle(10000));
            // Lets paints left over from switching and from the undo of the round before run out,
            // so they are not counted for the key.
            QTest::qWait(20);
            buffer.setSelStart(11); // behind "Haus"
            paints.count = 0;
            QTest::keyClick(&area, Qt::Key_Q);
            // Several turns of the loop, so that a second paint asked for during the first would
            // be seen too.
            for (int turn = 0; turn < 5; ++turn)
                QCoreApplication::processEvents();
            QCOMPARE(paints.count, 1);
            // Typing makes "Hausq", which starts at 7 and is 5 long; offset 8 lies inside it. With
            // the check off, an empty range is expected.
            QCOMPARE(marks.rangeAt(MarkPurpose::MisspeltWord, 8), on ? (MarkRange{7, 5}) : MarkRange{});
            // Each round must start from "Haus", or the second would type behind a word that is
            // already wrong.
            area.undo();
        }
        QCOMPARE(buffer.text(), QStringLiteral("<p>Ein Haus und ein Garten</p>"));
    }

    // Of a page of one long line, what the text area shows counts as on screen, not the line.
    void ofALongLineThePartShownIsCheckedFirst()
    {
        const auto shown = shownArea(QSize(600, 300));
        QVERIFY(shown);
        auto &[area, buffer, host] = *shown;
        // A piece is 26 characters long, so the line has 208000 before the insertions, far more
        // than fits on the screen.
        QString line = QStringLiteral("<b>Ein</b> Satz mit Wort. ").repeated(8000);
        // Near the caret, 5000 characters to its right, and at the start.
        for (const int at : {26 * 4200, 26 * 4000 + 26, 26 * 40})
            line.insert(at, QStringLiteral(" Fehlr "));
        // Unwrapped, so that the line runs on past the screen's right edge.
        area.SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, QsciScintillaBase::SC_WRAP_NONE);
        buffer.setText(line);
        // Off while the view is moved, so that the top of the page is not checked before the caret
        // and the scroll position are where the test wants them.
        host.setEnabled(false);
        // Into the middle "Fehlr" (the page is ASCII: bytes are units).
        area.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 26 * 4000 + 26 + 7 + 3);
        QTest::qWait(100);
        area.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
        QTest::qWait(100);
        // Makes sure the view really scrolled sideways. Otherwise the start of the line would be
        // on screen and the checks below would prove nothing.
        QVERIFY(area.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) > 0);
        host.setEnabled(true);
        host.pageReplaced();
        screenChecked(host);
        // Work has to be left over here: if the whole page were done already, the marks would say
        // nothing about the order.
        QVERIFY(host.checker().hasWork());
        ScintillaMarks marks(area);
        // The word was put in at 104026, moved on by 7 through the insertion near the start, and
        // has a blank before it: 104034. A single mark shows that neither the word at the start
        // nor the one further right has been reached.
        QCOMPARE(marks.ranges(MarkPurpose::MisspeltWord), (std::vector<MarkRange>{{26 * 4000 + 26 + 7 + 1, 5}}));
        QVERIFY(host.settle(20000));
        QCOMPARE(marks.ranges(MarkPurpose::MisspeltWord).size(), size_t(3));
    }

    // A long line, wrapped: a taller window shows more of it, and that part is checked first.
    void aResizeShowsMoreOfALongLine()
    {
        const auto shown = shownArea(QSize(600, 200));
        QVERIFY(shown);
        auto &[area, buffer, host] = *shown;
        QString line = QStringLiteral("<b>Ein</b> Satz mit Wort. ").repeated(8000);
        // On screen, shown only in the taller window, and far off.
        for (const int at : {26 * 4000, 26 * 200, 26 * 10})
            line.insert(at, QStringLiteral(" Fehlr "));
        area.SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, QsciScintillaBase::SC_WRAP_WORD);
        buffer.setText(line);
        host.pageReplaced();
        screenChecked(host);
        ScintillaMarks marks(area);
        // A copy taken before the resize. It must hold the word at 261 and not the one at 5208, or
        // the taller window would have nothing new to show.
        const std::vector<MarkRange> first = marks.ranges(MarkPurpose::MisspeltWord);
        QVERIFY(host.checker().hasWork());
        QVERIFY(!first.empty());
        QCOMPARE(first.front(), (MarkRange{26 * 10 + 1, 5}));
        QVERIFY(std::none_of(first.begin(), first.end(), [](const MarkRange &m) { return m.start == 26 * 200 + 7 + 1; }));
        // Eight times the height brings the second word on screen. The events are then run so that
        // the area has its new size before the visible part is checked again.
        area.resize(600, 1600);
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCoreApplication::processEvents();
        screenChecked(host);
        // The word far off is still unchecked. The comparison that follows is for the exact list,
        // so a mark on it would fail too.
        QVERIFY(host.checker().hasWork());
        QCOMPARE(marks.ranges(MarkPurpose::MisspeltWord),
                 (std::vector<MarkRange>{{26 * 10 + 1, 5}, {26 * 200 + 7 + 1, 5}}));
    }

    // The rest of the page waits for a quiet loop, measured: a beat that comes late after a key
    // found the loop busy with it (a key that took long, as on a long line, likely with more
    // queued behind it), and checking then would add to every key. Busy without input, it goes on.
    void theRestWaitsForAQuietLoop_data()
    {
        QTest::addColumn<bool>("key");
        QTest::newRow("busy after a key") << true;
        QTest::newRow("busy without input") << false;
    }

    void theRestWaitsForAQuietLoop()
    {
        QFETCH(bool, key);
        const auto shown = shownArea(QSize(600, 300));
        QVERIFY(shown);
        auto &[area, buffer, host] = *shown;
        buffer.setText(QStringLiteral("<p>Ein Haus und ein Fenstr</p>\r\n").repeated(20000));
        host.pageReplaced();
        QVERIFY(host.settle(10000));
        // Off and on again queues the whole page anew, as the checks below show: there is work
        // left, but none of it on screen.
        host.setEnabled(false);
        host.setEnabled(true);
        screenChecked(host);
        QVERIFY(!host.checker().hasVisibleWork());
        QVERIFY(host.checker().hasWork());
        // Work done from here on shows as a higher count. The comparisons are relative, since
        // slices have already run.
        const int slices = host.sliceCount();
        // Long work and the turns after it: with keys, some inside each key and some in its
        // paint, a few keys in a row, as on a long line; else once, with no input at all.
        const auto longWork = [] {
            // Sleeping blocks the loop for longer than the quiet time, so a beat due meanwhile is
            // late when the turns below deliver it.
            std::this_thread::sleep_for(std::chrono::milliseconds(SpellingHost::kQuietMs + 50));
            for (int turn = 0; turn < 5; ++turn)
                QCoreApplication::processEvents();
        };
        if (key) {
            area.setFocus();
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(&area, Qt::Key_X);
                longWork();
                longWork();
            }
            // Confirms that the keys reached the area; without input this case would not differ
            // from the other.
            QVERIFY(buffer.text().startsWith(QStringLiteral("xxx<p>")));
        } else {
            longWork();
        }
        // After keys no slice may have run, without input at least one must have. One comparison
        // covers both rows.
        QCOMPARE(host.sliceCount() > slices, !key);
        // A pause with the loop free. The rest must now go on by itself, in the row with keys as
        // well, so holding back is a delay and not a stop.
        QTest::qWait(SpellingHost::kQuietMs + 200);
        QVERIFY(host.sliceCount() > slices);
        QVERIFY(host.settle(20000));
        // Each of the 20000 lines has one "Fenstr". The bool adds 1 in the row with keys, for the
        // typed "xxx".
        QCOMPARE(ScintillaMarks(area).ranges(MarkPurpose::MisspeltWord).size(), size_t(20000 + key)); // and "xxx"
    }

    void pageLanguageChoosesTheDictionaryAndTheListKeepsWords()
    {
        TextArea area;
        ScintillaBuffer buffer(area);
        const QString listPath = m_dir.filePath(QStringLiteral("liste/woerterbuch.txt"));
        SpellingHost host(area, buffer, [](const QString &) {}, listPath);
        // A tag with a region picks that dictionary, "en" alone gets en_US, and "fr" ends at
        // de_DE. The same host goes through all of them, so each page has to replace the choice of
        // the one before.
        const struct
        {
            const char *page;
            const char *name;
        } cases[] = {{"<html lang=\"de-CH\"><body>Strasse</body></html>", "de_CH"},
                     {"<html lang=\"en\"><body>Street</body></html>", "en_US"},
                     {"<html lang=\"fr\"><body>Rue</body></html>", "de_DE"}};
        for (const auto &c : cases) {
            buffer.setText(QString::fromUtf8(c.page));
            host.pageReplaced();
            QVERIFY(host.settle(10000));
            QCOMPARE(host.dictionaryName(), QString::fromLatin1(c.name));
        }
        // The language typed into the page's html element chooses too, once the typing stops.
        buffer.setSelStart(12);
        // Selects the "fr" left by the last case, at 12 and 13, so that the typing replaces it.
        buffer.setSelLength(2);
        buffer.setSelText(QStringLiteral("de-AT"));
        QCOMPARE(buffer.text(), QStringLiteral("<html lang=\"de-AT\"><body>Rue</body></html>"));
        // Right after the edit the old dictionary is still in use, since the change waits for a
        // pause in typing. QTRY_COMPARE runs the loop until it has happened.
        QCOMPARE(host.dictionaryName(), QStringLiteral("de_DE"));
        QTRY_COMPARE_WITH_TIMEOUT(host.dictionaryName(), QStringLiteral("de_AT"), 5000);
        QVERIFY(host.settle(10000));
        ScintillaMarks marks(area);
        QCOMPARE(marks.ranges(MarkPurpose::MisspeltWord).size(), size_t(1)); // "Rue"
        // With "de-AT" in place, "Rue" starts at 25, so 26 lies inside it.
        std::unique_ptr<QMenu> menu(area.contextMenuFor(26));
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("addword"))
                a->trigger();
        // The mark goes and the file is written within the trigger, with no settling between. The
        // folder "liste" is not there beforehand, so saving the list also has to create it.
        QVERIFY(marks.ranges(MarkPurpose::MisspeltWord).empty());
        QCOMPARE(host.dictionaryName(), QStringLiteral("de_AT"));
        QFile list(listPath);
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("Rue\n"));
    }

    // The suggestion "Dr." for a misspelt "Drr." writes one period, the page's own; "Dr." itself
    // is known with its period.
    void aSuggestionKeepsTheOnePeriod()
    {
        TextArea area;
        ScintillaBuffer buffer(area);
        SpellingHost host(area, buffer, [](const QString &) {}, m_dir.filePath(QStringLiteral("w.txt")));
        buffer.setText(QStringLiteral("<p>Drr.&nbsp;med. Huber und Dr.&nbsp;med. Huber</p>"));
        host.pageReplaced();
        QVERIFY(host.settle(10000));
        ScintillaMarks marks(area);
        QCOMPARE(marks.ranges(MarkPurpose::MisspeltWord).size(), size_t(1));
        QCOMPARE(marks.ranges(MarkPurpose::MisspeltWord).front().start, 3);
        std::unique_ptr<QMenu> menu(area.contextMenuFor(4));
        QAction *doctor = nullptr;
        // Accepts "Dr" as well as "Dr.", so a suggestion that brings its own period is found and
        // then fails the comparison below with its text shown.
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("suggestion") && a->text().startsWith(QLatin1String("Dr")) && a->text().size() <= 3)
                doctor = a;
        QVERIFY(doctor);
        QCOMPARE(doctor->text(), QStringLiteral("Dr"));
        // Only the word from 3 to 5 is replaced. The period at 6 belongs to the page and stays,
        // which gives "Dr." and not "Dr..".
        doctor->trigger();
        QCOMPARE(buffer.text(), QStringLiteral("<p>Dr.&nbsp;med. Huber und Dr.&nbsp;med. Huber</p>"));
        QVERIFY(host.settle(10000));
        QVERIFY(marks.ranges(MarkPurpose::MisspeltWord).empty());
    }

    // A lang inside the page: its words marked, suggested for and listed as the page's are, with
    // the dictionary of its language from the folder; a language without one is left alone.
    void aLangReadsWithItsOwnDictionary()
    {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        // Writes one dictionary file into the folder. A Hunspell .dic starts with its number of
        // words, and TRY in the .aff names the letters used to build suggestions.
        const auto put = [&](const QString &name, const QByteArray &bytes) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        put(QStringLiteral("de_DE.aff"), "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
        put(QStringLiteral("de_DE.dic"), "3\nHaus\nund\nder\n");
        put(QStringLiteral("en_US.aff"), "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
        put(QStringLiteral("en_US.dic"), "3\nthe\nhouse\nand\n");
        // Points the search at the small folder, so the words known are exactly those written
        // above, whatever is installed on the machine.
        qputenv("QUORTA_HUNSPELL_DIR", folder.path().toUtf8());
        {
            TextArea area;
            ScintillaBuffer buffer(area);
            SpellingHost host(area, buffer, [](const QString &) {}, m_dir.filePath(QStringLiteral("lang/w.txt")));
            // Three languages: the page's default German, an English paragraph with the
            // misspelling in both its title and its text, and an Italian one for which the folder
            // has no dictionary.
            buffer.setText(QStringLiteral("<p>Haus und Hous</p><p lang=\"en-GB\" title=\"the housse\">the housse and Haus</p>"
                                          "<p lang=it>casa</p>"));
            host.pageReplaced();
            QVERIFY(host.settle(10000));
            QCOMPARE(host.dictionaryName(), QStringLiteral("de_DE"));
            ScintillaMarks marks(area);
            QStringList marked;
            for (const SpellChecker::MarkedWord &w : host.checker().markedWords())
                marked << QStringLiteral("%1×%2").arg(w.text).arg(w.count);
            // "en-GB" is read with en_US, the only English in the folder, so the German "Haus" is
            // wrong there. "housse" counts twice, for the title and the text, and "casa" is
            // missing because Italian goes unchecked.
            QCOMPARE(marked, (QStringList{QStringLiteral("Hous×1"), QStringLiteral("housse×2"), QStringLiteral("Haus×1")}));
            // Searching with " and" behind it skips the "housse" in the title and finds the one in
            // the text.
            const int at = int(buffer.text().indexOf(QStringLiteral("housse and")));
            std::unique_ptr<QMenu> menu(area.contextMenuFor(at + 2));
            QAction *house = nullptr;
            for (QAction *a : menu->actions())
                if (a->objectName() == QLatin1String("suggestion") && a->text() == QLatin1String("house"))
                    house = a;
            QVERIFY(house);
            house->trigger();
            QVERIFY(buffer.text().contains(QStringLiteral(">the house and Haus</p>")));
            QVERIFY(host.settle(10000));
            // Taken into the English list: the English Haus is known, the German Hous still marked.
            std::unique_ptr<QMenu> again(area.contextMenuFor(int(buffer.text().lastIndexOf(QStringLiteral("Haus"))) + 1));
            for (QAction *a : again->actions())
                if (a->objectName() == QLatin1String("addword"))
                    a->trigger();
            // "housse" is still listed because only the one in the text was replaced; the title
            // keeps its own.
            marked.clear();
            for (const SpellChecker::MarkedWord &w : host.checker().markedWords())
                marked << w.text;
            QCOMPARE(marked, (QStringList{QStringLiteral("Hous"), QStringLiteral("housse")}));
            // Words of another language go to a list beside the page's, with the language in its
            // name. The page's own list must not even be created, or the German check would take
            // English words in.
            QFile english(m_dir.filePath(QStringLiteral("lang/w-en.txt")));
            QVERIFY(english.open(QIODevice::ReadOnly));
            QCOMPARE(english.readAll(), QByteArray("Haus\n"));
            QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("lang/w.txt"))));
        }
        // Later tests need the installed dictionaries again. The host that used the folder has
        // gone with the inner block.
        qunsetenv("QUORTA_HUNSPELL_DIR");
    }

    void noDictionarySaysSo()
    {
        // A folder that is never created, so no dictionary can be found there.
        qputenv("QUORTA_HUNSPELL_DIR", m_dir.filePath(QStringLiteral("none")).toUtf8());
        TextArea area;
        ScintillaBuffer buffer(area);
        QString note;
        SpellingHost host(area, buffer, [&](const QString &n) { note = n; }, m_dir.filePath(QStringLiteral("w.txt")));
        buffer.setText(QStringLiteral("Ein Fehlr"));
        host.pageReplaced();
        QVERIFY(host.settle(5000));
        // Taken back before the comparisons, because a failing one returns at once and would leave
        // the later tests without dictionaries.
        qunsetenv("QUORTA_HUNSPELL_DIR");
        QCOMPARE(note, QStringLiteral("Kein Wörterbuch für de_DE gefunden: die Rechtschreibprüfung ist aus."));
        std::unique_ptr<QMenu> menu(area.contextMenuFor(5));
        for (QAction *a : menu->actions())
            QVERIFY(a->text() != QStringLiteral("Ignorieren"));
    }

    // A new page reaches the spelling once, by the document: the text's own replacement of its
    // content does not queue the page a second time.
    void aNewPageIsQueuedOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("marked");
        // The second column is the number of misspelt words each command leaves: none on an empty
        // page, "Fehlr" in the opened file, "Fehlr" and "Fenstr" in the restored text.
        QTest::newRow("new") << QStringLiteral("new") << 0;
        QTest::newRow("open") << QStringLiteral("open") << 1;
        QTest::newRow("restore") << QStringLiteral("restore") << 2;
        QTest::newRow("close") << QStringLiteral("close") << 0;
    }
    void aNewPageIsQueuedOnce()
    {
        QFETCH(QString, command);
        QFETCH(int, marked);
        TextArea area;
        area.resize(600, 300);
        area.show();
        ScintillaBuffer buffer(area);
        SpellingHost host(area, buffer, [](const QString &) {}, m_dir.filePath(QStringLiteral("w.txt")));
        testing::FakeFileChooser chooser;
        CommonDialog dialog(chooser);
        testing::FakeMessageBox messages;
        testing::FakeWindow window;
        DocumentCommands document(buffer, dialog, messages, window);
        // From here the host hears of new pages from the document; the test itself never calls
        // pageReplaced().
        document.addObserver(&host);
        QVERIFY(host.settle(10000));
        // Taken once the host is at rest, so the comparison below counts only what the command
        // queues.
        const int before = host.checker().wholePageQueued();

        const QString file = m_dir.filePath(QStringLiteral("seite.htm"));
        if (command == QLatin1String("new")) {
            document.newdoc();
        } else if (command == QLatin1String("open")) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("<p>Ein Fehlr</p>");
            out.close();
            // The answer has to be in place before opendoc(), which asks the chooser for the file.
            chooser.answers.push_back(file);
            document.opendoc();
        } else if (command == QLatin1String("restore")) {
            QByteArray text = "<p>Ein Fehlr und ein Fenstr</p>";
            const qsizetype size = text.size();
            // The callback hands the whole text over in one piece by swapping it into the buffer
            // it is given; the size goes along separately.
            QVERIFY(document.restore({}, [&text](QByteArray &piece) { piece.swap(text); return true; }, size));
        } else {
            document.closedoc();
        }

        // Exactly one more: two would mean the text's own replacement was queued as well, none
        // that the document did not tell the host.
        QCOMPARE(host.checker().wholePageQueued(), before + 1);
        QVERIFY(host.settle(10000));
        QCOMPARE(ScintillaMarks(area).ranges(MarkPurpose::MisspeltWord).size(), size_t(marked));
        document.removeObserver(&host);
    }

    void menuEntryOnF7AndKept()
    {
        {
            MainWindow window;
            window.setEndProgram([] {});
            QAction *entry = window.entry(QStringLiteral("spelling"));
            QVERIFY(entry);
            QVERIFY(entry->isCheckable());
            QVERIFY(entry->isChecked());
            QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F7));
            QCOMPARE(entry->text(), QStringLiteral("&Rechtschreibung prüfen"));
            window.buffer().setText(QStringLiteral("Ein Fehlr"));
            window.spelling().pageReplaced();
            QVERIFY(window.spelling().settle(10000));
            ScintillaMarks marks(window.textArea());
            QCOMPARE(marks.ranges(MarkPurpose::MisspeltWord).size(), size_t(1));
            // Triggering the checked entry switches the spell check off. That choice must outlive
            // this window, which the second one shows.
            entry->trigger();
            QVERIFY(marks.ranges(MarkPurpose::MisspeltWord).empty());
            window.buffer().setText(QString());
        }
        MainWindow later;
        QVERIFY(!later.entry(QStringLiteral("spelling"))->isChecked());
        QVERIFY(!later.spelling().isEnabled());
        // Switches the check back on. The setting is kept, and the next test needs a window that
        // marks words.
        later.entry(QStringLiteral("spelling"))->trigger();
        later.buffer().setText(QString());
    }

    void nextMisspeltWordAndTheList()
    {
        MainWindow window;
        window.setEndProgram([] {});
        QAction *next = window.entry(QStringLiteral("nextmisspelt"));
        QVERIFY(next);
        QCOMPARE(next->text(), QStringLiteral("&Nächster Rechtschreibfehler"));
        QCOMPARE(next->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
        Buffer &buffer = window.buffer();
        // The first "Fehlr" starts at 7, "Haustuer" at 17 with a closing tag inside it, and the
        // second "Fehlr" at 38. The walk below visits them in this order.
        buffer.setText(QStringLiteral("<p>Ein Fehlr, <b>Hau</b>stuer und ein Fehlr.</p>"));
        window.spelling().pageReplaced();
        QVERIFY(window.spelling().settle(10000));
        const auto selected = [&] { return buffer.textRange(buffer.selStart(), buffer.selLength()); };
        buffer.setSelStart(0);
        next->trigger();
        QCOMPARE(selected(), QStringLiteral("Fehlr"));
        QCOMPARE(buffer.selStart(), 7);
        next->trigger();
        QCOMPARE(selected(), QStringLiteral("Hau</b>stuer")); // the whole word, markup inside
        next->trigger();
        QCOMPARE(buffer.selStart(), 38);
        next->trigger(); // once round to the first
        QCOMPARE(buffer.selStart(), 7);

        // Fehlerliste: one row per word with its count, behind the box.
        window.entry(QStringLiteral("checklist"))->trigger();
        auto *list = window.findChild<QDialog *>(QStringLiteral("checklist"));
        QVERIFY(list);
        auto *box = list->findChild<QCheckBox *>(QStringLiteral("showspelling"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("&Rechtschreibung zeigen"));
        QVERIFY(!box->isChecked());
        auto *rows = list->findChild<QTreeWidget *>(QStringLiteral("messages"));
        // Builds one string per spelling row from columns 0, 1 and 3 and leaves out rows of other
        // kinds, which column 2 tells apart.
        const auto spellingRows = [&] {
            QStringList out;
            for (int i = 0; i < rows->topLevelItemCount(); ++i)
                if (rows->topLevelItem(i)->text(2) == QStringLiteral("Rechtschreibung"))
                    out << rows->topLevelItem(i)->text(0) + u':' + rows->topLevelItem(i)->text(1) + u' '
                               + rows->topLevelItem(i)->text(3);
            return out;
        };
        QVERIFY(spellingRows().isEmpty());
        box->setChecked(true);
        // Line and column count from 1, so offset 7 shows as 1:8 and 17 as 1:18. The two "Fehlr"
        // share a row placed at the first, and "Haustuer" is shown without the markup inside it.
        QCOMPARE(spellingRows(), (QStringList{QStringLiteral("1:8 „Fehlr“ (2-mal)"), QStringLiteral("1:18 „Haustuer“")}));
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            if (rows->topLevelItem(i)->text(3) == QStringLiteral("„Haustuer“")) {
                rows->setCurrentItem(rows->topLevelItem(i));
                // Stands for the user activating the row. It must select the word in the text, tag
                // included, just as the menu entry does.
                emit rows->itemActivated(rows->topLevelItem(i), 0);
            }
        }
        QCOMPARE(selected(), QStringLiteral("Hau</b>stuer"));
        list->close();

        // No marked word: the status bar says so.
        buffer.setText(QStringLiteral("<p>Ein Haus.</p>"));
        window.spelling().pageReplaced();
        QVERIFY(window.spelling().settle(10000));
        next->trigger();
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Keine weiteren Rechtschreibfehler."));
        buffer.setText(QString());
    }

private:
    // A shown text area with its buffer and the spell check on it.
    struct ShownArea
    {
        // Members are built in the order declared, not in the order written here: area, then
        // buffer, then host. The host takes both of the others, so it must stay last; it is then
        // also the first to be destroyed.
        ShownArea(const QString &list, QSize size) : host(area, buffer, [](const QString &) {}, list)
        {
            area.resize(size);
            area.show();
        }
        TextArea area;
        ScintillaBuffer buffer{area};
        SpellingHost host;
    };

    // Null when the window never came on screen.
    std::unique_ptr<ShownArea> shownArea(QSize size)
    {
        auto shown = std::make_unique<ShownArea>(m_dir.filePath(QStringLiteral("w.txt")), size);
        if (!QTest::qWaitForWindowExposed(&shown->area))
            return nullptr;
        return shown;
    }

    // Runs the loop until the dictionary is open and the lines on screen are checked.
    static void screenChecked(SpellingHost &host)
    {
        // Unlike settle(), this leaves the rest of the page unchecked. An absent dictionary counts
        // as not ready, so the loop does not end before checking has begun. After 10 seconds it
        // gives up without failing, and the caller's own checks have to notice.
        QElapsedTimer screen;
        screen.start();
        while ((!host.checker().hasDictionary() || host.checker().hasVisibleWork()) && screen.elapsed() < 10000)
            QCoreApplication::processEvents();
    }

    // Holds the settings, the word lists and the pages the tests write, and is removed with the
    // test object. Many tests share w.txt in it; those that add words use a list in a subfolder,
    // so w.txt stays without them.
    QTemporaryDir m_dir;
};

QTEST_MAIN(SpellingAreaTest)
#include "spelling_area_test.moc"
