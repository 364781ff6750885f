// The start-up offer: journals of programs that ended out of order, newest first; Ja brings the
// page back as a changed page, unnamed when its file changed since; Nein deletes the journal.
#include "RecoveryPage.h"

#include "files/PageGuard.h"
#include "recovery/JournalFormat.h"
#include "recovery/JournalWriter.h"
#include "recovery/RecoveryOffer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>

using namespace quorta;
using quorta::testing::FakeMessageBox;
using quorta::testing::RecoveryPage;
using quorta::testing::writeBytes;

namespace {

// Plants journal files as a dead program would leave them, runs the start-up offer over their
// folder and checks the boxes shown, the page that results and the files that remain. leave()
// writes the journals, the test queues the answers in page.messages, and offer() hands these and
// the document to RecoveryOffer. Answers are queued before offer(), and a page's file is written
// before leave(), which records its identity. Pages that receive a recovery keep their own
// journals in the folder "other", so left() counts just the planted ones.
constexpr qint64 kMinute = 60 * 1000;
// Local time, as is the time in the question, so the expected "12:00" holds in whatever time zone
// the test runs.
const qint64 kNoon = QDateTime(QDate(2026, 12, 20), QTime(12, 0)).toMSecsSinceEpoch();

class OfferTest : public ::testing::Test
{
protected:
    QString folder() const { return dir.filePath("state"); }

    // What a program left when it died: a journal of text with an edit after it, written at whenMs.
    QString leave(const QString &path, const QByteArray &text, qint64 whenMs, int caret = 0,
                  PageEncoding encoding = PageEncoding::Windows1252)
    {
        // The identity is taken here, so a test that changes the file afterwards makes it differ
        // from the one in the journal.
        journal::Header h;
        h.path = path;
        h.identity = FileIdentity::of(path);
        h.encoding = encoding;
        h.snapshotBytes = text.size();
        QString name;
        {
            JournalWriter writer(folder(), nullptr);
            writer.start(journal::headerPayload(h), {text});
            // The offset counts bytes of the UTF-8 text: "Grüße 😀" has 12 bytes but 8 UTF-16
            // units, and the "!" belongs at 12. A restored page that ends in "!" therefore shows
            // that the edit was replayed on top of the snapshot.
            writer.edit(text.size(), 0, "!");
            writer.caret(caret, 1);
            // Without the wait the file could still lack the edit or the caret when the block
            // ends.
            writer.waitUntilWritten();
            name = writer.path();
        }
        // Set after the writer is gone, since a later write would put the current time back. The
        // offer sorts by this time and shows it in its question.
        const struct timespec times[2] = {{whenMs / 1000, 0}, {whenMs / 1000, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(name).constData(), times, 0), 0);
        return name;
    }
    // Hidden files count too, so an empty list means that nothing at all stays behind in the
    // folder.
    QStringList left() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }
    void offer(RecoveryPage &page) { RecoveryOffer(folder(), page.messages, page.doc).run(); }

    QTemporaryDir dir;
};

TEST_F(OfferTest, NewestFirstAndNeinDeletes)
{
    const QString file = dir.filePath("seite.htm");
    ASSERT_TRUE(writeBytes(file, "alt"));
    // Written in the order oldest, newest, middle, so neither the order of writing nor its reverse
    // gives the expected newest-first order.
    leave(QString(), "ältester", kNoon - 2 * kMinute);
    leave(file, "neuester", kNoon);
    leave(QString(), "mittlerer", kNoon - kMinute);
    RecoveryPage page(dir.filePath("other"));
    page.messages.answers = {MessageBox::No, MessageBox::No, MessageBox::No};
    offer(page);

    ASSERT_EQ(page.messages.shown.size(), 3);
    const QString ask = QStringLiteral("Quorta wurde nicht ordnungsgemäß beendet. Ungespeicherte Änderungen an "
                                       "\u201E%1\u201C vom %2 wiederherstellen?");
    // A journal with a path is named by its bare file name, one without a path as "Unbenannt". One
    // and two minutes before noon give 11:59 and 11:58.
    EXPECT_EQ(page.messages.shown[0].text, ask.arg("seite.htm", "20.12.2026 12:00"));
    EXPECT_EQ(page.messages.shown[1].text, ask.arg("Unbenannt", "20.12.2026 11:59"));
    EXPECT_EQ(page.messages.shown[2].text, ask.arg("Unbenannt", "20.12.2026 11:58"));
    for (const auto &shown : page.messages.shown) {
        EXPECT_EQ(shown.title, "Wiederherstellung");
        EXPECT_EQ(shown.style, MessageBox::YesNo);
    }
    EXPECT_TRUE(left().isEmpty());
    // Three times Nein leaves the page as it was before the offer: not shown and not changed.
    EXPECT_FALSE(page.buffer.isVisible());
    EXPECT_EQ(page.doc.changed(), 0);
}

TEST_F(OfferTest, JaBringsThePageBackAsAChangedPage)
{
    const QString file = dir.filePath("seite.htm");
    ASSERT_TRUE(writeBytes(file, "alt"));
    // Unlike the edit's offset, caret 3 counts characters: it selects the "ß", whereas byte 3
    // would lie inside the "ü".
    leave(file, QString::fromUtf8("Grüße 😀").toUtf8(), kNoon, 3);
    leave(QString(), "älter", kNoon - kMinute);
    RecoveryPage page(dir.filePath("other"));
    // Ja to the newest, Nein to the older one.
    page.messages.answers = {MessageBox::Yes, MessageBox::No};
    offer(page);

    EXPECT_EQ(page.buffer.text(), QString::fromUtf8("Grüße 😀!"));
    EXPECT_EQ(page.buffer.selStart(), 3);
    EXPECT_EQ(page.buffer.selLength(), 1);
    EXPECT_EQ(page.doc.changed(), 1);
    EXPECT_EQ(page.doc.docpath(), file);
    EXPECT_EQ(page.window.caption, "Quorta HTML Assistent (" + file + ")");
    EXPECT_EQ(page.window.encoding, "Windows-1252");
    EXPECT_TRUE(page.window.enabled.value("save"));
    EXPECT_TRUE(page.window.enabled.value("words"));
    EXPECT_TRUE(page.buffer.isVisible());
    EXPECT_EQ(page.window.status, QString());
    // The older journal is still asked about after the newest was restored; its Nein deletes it,
    // and the restored one goes as well.
    EXPECT_EQ(page.messages.shown.size(), 2);
    EXPECT_TRUE(left().isEmpty());
    // Saving asks nothing: the file is the one the journal began with.
    EXPECT_TRUE(page.doc.savedoc());
    EXPECT_EQ(page.messages.shown.size(), 2);
}

TEST_F(OfferTest, AUtf8PageComesBackAsUtf8AndIsSavedSo)
{
    const QString file = dir.filePath("seite.htm");
    ASSERT_TRUE(writeBytes(file, "\xEF\xBB\xBF<p>alt"));
    // The arrow and the emoji do not exist in Windows-1252, so the page survives the save only if
    // the encoding from the journal's header is taken over.
    leave(file, QString::fromUtf8("<p>für → 😀").toUtf8(), kNoon, 0, PageEncoding::Utf8WithBom);
    RecoveryPage page(dir.filePath("other"));
    page.messages.answers = {MessageBox::Yes};
    offer(page);

    // The window's label says nothing of the byte order mark, so the document's own encoding is
    // checked as well.
    EXPECT_EQ(page.doc.encoding(), PageEncoding::Utf8WithBom);
    EXPECT_EQ(page.window.encoding, "UTF-8");
    ASSERT_TRUE(page.doc.savedoc());
    EXPECT_EQ(quorta::testing::readBytes(file), "\xEF\xBB\xBF" + QString::fromUtf8("<p>für → 😀!").toUtf8() + "\r\n");
}

// A second crash must not lose the rescued text: the restored page, replayed edit included, has to
// be in the new program's journal before the user types anything.
TEST_F(OfferTest, TheRecoveredPageIsJournalledAgain)
{
    leave(QString(), "gerettet", kNoon);
    RecoveryPage page(dir.filePath("other"));
    page.messages.answers = {MessageBox::Yes};
    offer(page);
    page.sync();
    ASSERT_TRUE(page.journal());
    EXPECT_EQ(page.journal()->text, "gerettet!");
}

struct DiskChange
{
    const char *name;
    // Runs between leave() and the offer, so the journal holds the file's earlier identity.
    std::function<void(const QString &file)> change;
    // What the file holds after the change; the restore leaves it so.
    QByteArray after;
    // Lets GoogleTest print the case's name in place of a dump of the object's bytes.
    friend void PrintTo(const DiskChange &c, std::ostream *os) { *os << c.name; }
};

class ChangedSince : public OfferTest, public ::testing::WithParamInterface<DiskChange>
{
};

// A difference in size, time or inode is enough to take the name away. The text still comes back,
// but a plain save can then not overwrite what another program wrote, and the status line says why
// the name is gone.
TEST_P(ChangedSince, ThePageComesBackUnnamed)
{
    const QString file = dir.filePath("seite.htm");
    ASSERT_TRUE(writeBytes(file, "alt"));
    leave(file, "mein Text", kNoon);
    GetParam().change(file);
    RecoveryPage page(dir.filePath("other"));
    page.messages.answers = {MessageBox::Yes};
    offer(page);

    EXPECT_EQ(page.buffer.text(), "mein Text!");
    EXPECT_EQ(page.doc.changed(), 1);
    EXPECT_EQ(page.doc.docpath(), QString());
    EXPECT_EQ(page.window.caption, "Quorta HTML Assistent (Unbenannt)");
    EXPECT_EQ(page.window.status, QStringLiteral("\u201Eseite.htm\u201C wurde inzwischen außerhalb von Quorta "
                                                 "geändert; die Seite ist unbenannt wiederhergestellt"));
    EXPECT_EQ(quorta::testing::readBytes(file), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    All, ChangedSince,
    ::testing::Values(DiskChange{"Size", [](const QString &f) { writeBytes(f, "neuer Inhalt"); }, "neuer Inhalt"},
                      DiskChange{"Time",
                                 [](const QString &f) {
                                     // UTIME_OMIT keeps the access time; only the modification
                                     // time moves, while size, bytes and inode stay.
                                     const struct timespec t[2] = {{0, UTIME_OMIT}, {1234567, 89}};
                                     ::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), t, 0);
                                 },
                                 "alt"},
                      DiskChange{"Inode",
                                 [](const QString &f) {
                                     // Same bytes and time under a new inode: a save by another editor.
                                     struct stat st = {};
                                     ::stat(QFile::encodeName(f).constData(), &st);
                                     // Written beside the original, because two files that exist
                                     // together cannot share an inode; after deleting first, the
                                     // number might be given out again.
                                     writeBytes(f + ".neu", "alt");
                                     const struct timespec t[2] = {st.st_atim, st.st_mtim};
                                     ::utimensat(AT_FDCWD, QFile::encodeName(f + ".neu").constData(), t, 0);
                                     ::rename(QFile::encodeName(f + ".neu").constData(),
                                              QFile::encodeName(f).constData());
                                 },
                                 "alt"}),
    [](const auto &info) { return std::string(info.param.name); });

// The "!" is missing from the expected text: the edit is lost with the cut frame, and the snapshot
// before it remains. The page still counts as changed, and the status line tells of the loss.
TEST_F(OfferTest, ADamagedJournalGivesWhatIsIntactAndSaysSo)
{
    const QString name = leave(QString(), "heil", kNoon);
    QByteArray bytes = quorta::testing::readBytes(name);
    bytes.chop(3); // the end of the last frame
    ASSERT_TRUE(writeBytes(name, bytes));
    RecoveryPage page(dir.filePath("other"));
    page.messages.answers = {MessageBox::Yes};
    offer(page);
    EXPECT_EQ(page.buffer.text(), "heil");
    EXPECT_EQ(page.doc.changed(), 1);
    EXPECT_EQ(page.window.status, QStringLiteral("Die Wiederherstellungsdatei war beschädigt; wiederhergestellt "
                                                 "ist der Text bis zur beschädigten Stelle"));
}

// Nothing can be restored from such a file, so it is deleted without asking; no answer is queued
// because no box may come up.
TEST_F(OfferTest, AJournalWithoutAnIntactHeaderGoesWithoutAQuestion)
{
    const QString name = leave(QString(), "x", kNoon);
    ASSERT_TRUE(writeBytes(name, "QRJOURN1H\x05"));
    RecoveryPage page(dir.filePath("other"));
    offer(page);
    EXPECT_TRUE(page.messages.shown.isEmpty());
    EXPECT_TRUE(left().isEmpty());
}

TEST_F(OfferTest, ARunningProgramsJournalIsNotOffered)
{
    // Must stay in scope during the offer: its journal is in the searched folder and counts as in
    // use while this page lives.
    RecoveryPage running(folder());
    running.doc.newdoc();
    running.type(QStringLiteral("läuft"));
    running.sync();
    RecoveryPage page(dir.filePath("other"));
    offer(page);
    EXPECT_TRUE(page.messages.shown.isEmpty());
    EXPECT_EQ(left().size(), 1);
}

// The offer brings nothing back, and so deletes nothing: after Abbrechen at the unsaved-changes
// prompt, and for a page beyond the limits of an opened one.
struct KeptCase
{
    const char *name;
    QByteArray text; // the journal's page
    int answer;      // at the unsaved-changes prompt
    // Titles of the boxes expected, in the order they appear.
    QStringList titles;
    QString refusal; // the last box's text, when the page was refused
    friend void PrintTo(const KeptCase &c, std::ostream *os) { *os << c.name; }
};

class KeptTest : public OfferTest, public ::testing::WithParamInterface<KeptCase>
{};

TEST_P(KeptTest, TheCurrentPageAndTheJournalStay)
{
    const KeptCase &c = GetParam();
    leave(QString(), c.text, kNoon);
    RecoveryPage page(dir.filePath("other"));
    page.doc.newdoc();
    page.type(QStringLiteral("jetzt"));
    // Ja accepts the recovery; the second answer goes to the prompt about the unsaved "jetzt".
    page.messages.answers = {MessageBox::Yes, c.answer};
    offer(page);
    QStringList titles;
    for (const auto &shown : page.messages.shown)
        titles << shown.title;
    EXPECT_EQ(titles, c.titles);
    if (!c.refusal.isEmpty()) {
        EXPECT_EQ(page.messages.shown.last().text, c.refusal);
        EXPECT_EQ(page.messages.shown.last().style, MessageBox::OkOnly + MessageBox::StopIcon);
    }
    // Compares just the end, so the check does not depend on what newdoc() put before the typed
    // text.
    EXPECT_TRUE(page.buffer.text().endsWith("jetzt"));
    EXPECT_EQ(page.doc.changed(), 1);
    // The journal is still there, so its text is not lost although it was not restored.
    EXPECT_EQ(left().size(), 1);
}

// The long line has one tag at its start and then one "x" more than the limit, so there is no
// place between two tags to break it. The refusal adds a third box, after the question and the
// prompt.
INSTANTIATE_TEST_SUITE_P(
    All, KeptTest,
    ::testing::Values(
        KeptCase{"AbbrechenAtThePrompt", "später", MessageBox::Cancel, {"Wiederherstellung", "Wiederherstellung"}, {}},
        // Nein: the current page may go, but it is not replaced.
        KeptCase{"ALineTooLongToShow", "<p>" + QByteArray(PageGuard::kLayoutLimit + 1, 'x'), MessageBox::No,
                 {"Wiederherstellung", "Wiederherstellung", "Fehler"},
                 QStringLiteral("Die Datei \u201EUnbenannt\u201C enthält eine Zeile mit mehr als 1.000.000 Zeichen, "
                                "die sich nicht zwischen zwei Tags umbrechen lässt. So lange Zeilen kann der Editor "
                                "nicht darstellen.")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OfferTest, ATwoMegabyteLineComesBackBrokenAtTags)
{
    QByteArray line;
    // Ends at 250,000 repeats of 8 bytes: twice the limit on one line, but with a break possible
    // wherever "><" joins two repeats.
    while (line.size() < 2 * 1000 * 1000)
        line += "<b>x</b>";
    leave(QString(), line, kNoon, 1000);
    RecoveryPage page(dir.filePath("other"));
    page.messages.answers = {MessageBox::Yes};
    offer(page);
    ASSERT_EQ(page.messages.shown.size(), 1);
    // The edit after the snapshot is in it, and the journal's caret is not applied to the new lines.
    EXPECT_EQ(page.buffer.text().toLatin1(), QByteArray(line).replace("><", ">\r\n<") + "!");
    // Each break adds two characters. 125 joins lie before position 1000, so the same place would
    // now be at 1250, and the old number would point to the wrong text.
    EXPECT_EQ(page.buffer.selStart(), 0);
    EXPECT_EQ(page.doc.changed(), 1);
    EXPECT_TRUE(left().isEmpty());
}

} // namespace
