// The status bar's note line: notes about the page stay until their cause goes and are shown
// together; a passing note shows for its time and gives them back.
#include "document/StatusNotes.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace quorta;
using Page = StatusNotes::Page;

namespace {

// The sample notes differ in wording, because the tests know a note only by its text and a wrong
// one on the line shows up as an unequal string.
const QString kLong = QStringLiteral("Sehr lange Zeile (300.000 Zeichen): Tasten reagieren langsam. Abhilfe: "
                                     "Bearbeiten \u203A Lange Zeilen umbrechen");
const QString kEncoding = QStringLiteral("Die Seite gibt UTF-8 an, ist aber kein gültiges UTF-8: als Windows-1252 "
                                         "geöffnet, jedes Byte bleibt erhalten.");
const QString kLarge = QStringLiteral("Große Seite: Zeilenumbruch und Farben ausgeschaltet");
const QString kRecovery = QStringLiteral("Wiederherstellung nicht möglich: kein Platz mehr auf dem Datenträger");
const QString kNotFound = QStringLiteral("\u201Eziel\u201C nicht gefunden.");
const QString kBroken = QStringLiteral("Lange Zeilen umgebrochen: 12 Zeilenwechsel eingefügt.");

// Builds the expected line with the class's own separator, so a changed separator needs no change
// here. The order of the list is the order in which the notes must appear.
QString together(const QStringList &notes)
{
    return notes.join(StatusNotes::kJoin);
}

// One thing a writer does, and the line the window shows after it.
struct Step
{
    std::function<void(StatusNotes &)> act;
    // The whole line, compared for equality; an empty string means that nothing may show.
    QString shown;
};

// Captures kind and text by value, since the step runs long after these parameters are gone. An
// empty text takes the note of that kind away.
std::function<void(StatusNotes &)> set(Page kind, const QString &text)
{
    return [kind, text](StatusNotes &notes) { notes.setPage(kind, text); };
}
// Gives no time of its own. The table's loop processes no events, so there a passing note ends by
// a later step and not by a timer.
std::function<void(StatusNotes &)> pass(const QString &text)
{
    return [text](StatusNotes &notes) { notes.pass(text); };
}
// Calls the end of the time directly, which spares the table any waiting; the real timer has its
// own test below.
const std::function<void(StatusNotes &)> timeUp = [](StatusNotes &notes) { notes.timeUp(); };
const std::function<void(StatusNotes &)> newPage = [](StatusNotes &notes) { notes.newPage(); };

// A run of steps on one StatusNotes object. Each expected line depends on all the steps before it,
// so steps can't be reordered or dropped on their own.
struct NotesCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::vector<Step> steps;
    friend void PrintTo(const NotesCase &c, std::ostream *os) { *os << c.name; }
};

class StatusNotesTest : public ::testing::TestWithParam<NotesCase>
{};

// Plays the steps in order and checks after each one, so a wrong line in the middle is seen even
// if the last line is right.
TEST_P(StatusNotesTest, TheWindowShowsWhatTheRuleSays)
{
    quorta::testing::FakeWindow window;
    StatusNotes notes(window);
    // Counts from 0. A failed EXPECT doesn't stop the loop, so the number tells which step went
    // wrong.
    int step = 0;
    for (const Step &s : GetParam().steps) {
        s.act(notes);
        EXPECT_EQ(window.status.toStdString(), s.shown.toStdString()) << "after step " << step;
        // What the object says it shows must match what the window was really given.
        EXPECT_EQ(notes.shown(), s.shown);
        ++step;
    }
}

// The order on the line goes by kind and not by time: in the first case Encoding is set after
// LongLines yet stands before it. Recovery, LongLines, LargePage is the order when those three
// meet. A new page drops Encoding and LongLines but keeps Recovery and LargePage, which go only
// when they are set to empty.
INSTANTIATE_TEST_SUITE_P(
    Rule, StatusNotesTest,
    ::testing::Values(
        NotesCase{"longLineThenEncodingBothStay",
                  {{set(Page::LongLines, kLong), kLong},
                   {set(Page::Encoding, kEncoding), together({kEncoding, kLong})}}},
        NotesCase{"aPassingNoteGivesThePageNoteBackAfterItsTime",
                  {{set(Page::LargePage, kLarge), kLarge}, {pass(kNotFound), kNotFound}, {timeUp, kLarge}}},
        NotesCase{"aPageNoteClearedUnderAPassingNoteDoesNotComeBack",
                  {{set(Page::Encoding, kEncoding), kEncoding},
                   {set(Page::LongLines, kLong), together({kEncoding, kLong})},
                   {pass(kNotFound), kNotFound},
                   {set(Page::LongLines, QString()), kNotFound},
                   {timeUp, kEncoding}}},
        NotesCase{"aPageNoteSetUnderAPassingNoteShowsAfterIt",
                  {{pass(kNotFound), kNotFound}, {set(Page::Encoding, kEncoding), kNotFound}, {timeUp, kEncoding}}},
        NotesCase{"aNewPageTakesTheNotesAboutTheOldOnesTextAway",
                  {{set(Page::Encoding, kEncoding), kEncoding},
                   {set(Page::LongLines, kLong), together({kEncoding, kLong})},
                   {newPage, QString()}}},
        NotesCase{"theLargePageAndTheJournalNotesStayWithTheirHolders",
                  {{set(Page::LargePage, kLarge), kLarge},
                   {set(Page::Recovery, kRecovery), together({kRecovery, kLarge})},
                   {set(Page::LongLines, kLong), together({kRecovery, kLong, kLarge})},
                   {newPage, together({kRecovery, kLarge})},
                   {set(Page::Recovery, QString()), kLarge}}},
        NotesCase{"aNewerPassingNoteTakesThePlaceOfTheOlderOne",
                  {{set(Page::LongLines, kLong), kLong},
                   {pass(kNotFound), kNotFound},
                   {pass(kBroken), kBroken},
                   {timeUp, kLong}}},
        NotesCase{"anEmptyPassingNoteEndsTheOneShowingAtOnce",
                  {{set(Page::LargePage, kLarge), kLarge}, {pass(kNotFound), kNotFound}, {pass(QString()), kLarge}}},
        NotesCase{"aPassingNoteOverNothingLeavesTheLineEmpty",
                  {{pass(kNotFound), kNotFound}, {timeUp, QString()}, {timeUp, QString()}}}),
    [](const ::testing::TestParamInfo<NotesCase> &info) { return std::string(info.param.name); });

// Here the note ends through the timer itself, with the shortest time the test can give, and the
// page note must come back without any call to timeUp.
TEST(StatusNotesTimer, APassingNoteEndsWhenItsTimeRunsOut)
{
    quorta::testing::FakeWindow window;
    StatusNotes notes(window);
    notes.setPage(Page::LargePage, kLarge);
    notes.pass(kNotFound, 1);
    EXPECT_EQ(window.status, kNotFound);
    QElapsedTimer waited;
    waited.start();
    // The timer can fire only while events are processed. The limit of 10000 ms turns a timer that
    // never fires into a failed check below instead of a test that hangs.
    while (notes.passing() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(notes.passing());
    EXPECT_EQ(window.status, kLarge);
}

} // namespace
