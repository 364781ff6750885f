// The keeper journals what the page would lose: nothing while it is unchanged, every edit once it
// changed, gone once it settles; a journal that cannot be written is said once and never stops
// the editing; a journal is locked while its program runs.
#include "RecoveryPage.h"

#include "recovery/JournalFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorta;
using quorta::testing::readBytes;
using quorta::testing::RecoveryPage;
using quorta::testing::writeBytes;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

class KeeperTest : public ::testing::Test
{
protected:
    QString folder() const { return dir.filePath("state/quorta"); }
    QStringList journals() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    // The journal rebuilds exactly the page and its caret.
    static void expectJournalled(RecoveryPage &page)
    {
        page.sync();
        const std::optional<RecoveredPage> journal = page.journal();
        ASSERT_TRUE(journal);
        EXPECT_FALSE(journal->damaged);
        EXPECT_EQ(journal->text, page.buffer.text().toUtf8());
        EXPECT_EQ(journal->selStart, page.buffer.selStart());
        EXPECT_EQ(journal->selLength, page.buffer.selLength());
    }

    QTemporaryDir dir;
};

TEST_F(KeeperTest, AnUnchangedPageHasNoJournalAChangedOneAPrivateOne)
{
    RecoveryPage page(folder());
    page.doc.newdoc();
    page.sync();
    EXPECT_TRUE(journals().isEmpty());

    page.type(QStringLiteral("Grüße 😀\r\n"));
    expectJournalled(page);
    EXPECT_EQ(journals(), QStringList{QFileInfo(page.journalPath()).fileName()});
    EXPECT_EQ(modeOf(page.journalPath()), 0600u);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(page.journal()->header.path, QString());
}

TEST_F(KeeperTest, EveryKindOfEditReachesTheJournal)
{
    const QString file = dir.filePath("seite.htm");
    ASSERT_TRUE(writeBytes(file, "<p>Anfang</p>\r\n<p>Ende</p>"));
    RecoveryPage page(folder());
    page.open(file);
    page.buffer.setSelStart(3);
    page.type(QStringLiteral("Ä"));
    expectJournalled(page);
    EXPECT_EQ(page.journal()->header.path, file);
    EXPECT_EQ(page.journal()->header.identity, FileIdentity::of(file));

    // Typed run, backspace, a replaced selection across the line end, a paste, a deletion at the
    // start, each case after the last one reached the disk and all of them in one write.
    const auto steps = [&page] {
        for (const char32_t c : QStringLiteral("xy😀z").toUcs4())
            page.type(QString::fromUcs4(&c, 1));
        page.buffer.setSelStart(page.buffer.selStart() - 1);
        page.buffer.setSelLength(1);
        page.type(QString());
        page.buffer.setSelStart(10);
        page.buffer.setSelLength(8);
        page.type(QStringLiteral("\r\n"));
        page.type(QString(5000, QLatin1Char('p')));
        page.buffer.setSelStart(0);
        page.buffer.setSelLength(2);
        page.type(QString());
        page.buffer.setSelStart(4);
        page.buffer.setSelLength(3);
        page.keeper->catchUp();
    };
    steps();
    expectJournalled(page);
    steps();
    steps();
    expectJournalled(page);
}

TEST_F(KeeperTest, EditsThatOutgrowThePageStartANewSnapshot)
{
    RecoveryPage page(folder());
    page.doc.newdoc();
    page.type(QStringLiteral("klein"));
    page.sync();
    const QString paste(300 * 1024, QLatin1Char('a'));
    for (int i = 0; i < 8; ++i) {
        page.buffer.setSelStart(i * 1000);
        page.type(paste);
        page.sync();
    }
    expectJournalled(page);
    // One snapshot of the page and less than the log limit of edits after it.
    EXPECT_LT(readBytes(page.journalPath()).size(),
              page.buffer.text().toUtf8().size() + RecoveryKeeper::kMinLogBytes + 300 * 1024);
    EXPECT_EQ(journals().size(), 1);
}

TEST_F(KeeperTest, EditsWhileTheSnapshotIsCopiedEndUpInTheJournal)
{
    RecoveryPage page(folder());
    page.doc.newdoc();
    QString large;
    while (large.size() < 3 * RecoveryKeeper::kPieceBytes / 2)
        large += QStringLiteral("<p>Größe 😀 Übersicht</p>\r\n");
    page.buffer.setText(large);
    // One turn: the copy has begun at the end and has far to go.
    QCoreApplication::processEvents();
    page.keeper->writer().waitUntilWritten();
    EXPECT_FALSE(page.keeper->idle());
    EXPECT_FALSE(QFile::exists(page.journalPath()));
    const auto edit = [&page](int start, int length, const QString &text) {
        page.buffer.setSelStart(start);
        page.buffer.setSelLength(length);
        page.buffer.setSelText(text);
    };
    edit(page.buffer.length(), 0, QStringLiteral("Ende")); // behind the part still to copy
    edit(page.buffer.length() / 2, 7, QStringLiteral("Mitte ä")); // across its end
    edit(3, 0, QStringLiteral("Anfang"));                       // inside it
    edit(0, 2, QString());
    QCoreApplication::processEvents();
    edit(10, 0, QStringLiteral("𝄞"));
    expectJournalled(page);
}

struct Settling
{
    const char *name;
    std::function<void(RecoveryPage &, const QString &dir)> run;
    friend void PrintTo(const Settling &c, std::ostream *os) { *os << c.name; }
};

class JournalGoes : public KeeperTest, public ::testing::WithParamInterface<Settling>
{
};

TEST_P(JournalGoes, WhenThePageSettles)
{
    const QString other = dir.filePath("andere.htm");
    ASSERT_TRUE(writeBytes(other, "andere"));
    RecoveryPage page(folder());
    page.doc.newdoc();
    page.type(QStringLiteral("ungespeichert"));
    page.sync();
    ASSERT_EQ(journals().size(), 1);

    GetParam().run(page, dir.path());
    page.sync();
    EXPECT_TRUE(journals().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    All, JournalGoes,
    ::testing::Values(
        Settling{"SaveAs",
                 [](RecoveryPage &p, const QString &d) {
                     p.chooser.answers.push_back(d + "/neu.htm");
                     p.doc.saveasdoc();
                 }},
        Settling{"Close", [](RecoveryPage &p, const QString &) {
                     p.messages.answers.push_back(MessageBox::No);
                     p.doc.closedoc();
                 }},
        Settling{"New", [](RecoveryPage &p, const QString &) {
                     p.messages.answers.push_back(MessageBox::No);
                     p.doc.newdoc();
                 }},
        Settling{"Open", [](RecoveryPage &p, const QString &d) {
                     p.messages.answers.push_back(MessageBox::No);
                     p.open(d + "/andere.htm");
                 }},
        Settling{"QuitWithoutSaving", [](RecoveryPage &p, const QString &) {
                     p.messages.answers.push_back(MessageBox::No);
                     p.doc.quit();
                     // Still changed at the end, yet its journal goes all the same.
                     EXPECT_TRUE(p.window.ended);
                     EXPECT_EQ(p.doc.changed(), 1);
                 }},
        Settling{"QuitSaving", [](RecoveryPage &p, const QString &d) {
                     p.messages.answers.push_back(MessageBox::Yes);
                     p.chooser.answers.push_back(d + "/neu.htm");
                     p.doc.quit();
                     EXPECT_TRUE(p.window.ended);
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(KeeperTest, ACancelledQuitKeepsTheJournal)
{
    RecoveryPage page(folder());
    page.doc.newdoc();
    page.type(QStringLiteral("ungespeichert"));
    page.messages.answers.push_back(MessageBox::Cancel);
    page.doc.quit();
    page.sync();
    EXPECT_FALSE(page.window.ended);
    EXPECT_EQ(journals().size(), 1);
}

// A folder on a small tmpfs (full) or a read-only one: both need root to mount.
class UnwritableTest : public KeeperTest
{
protected:
    void mount(unsigned long flags, const char *options)
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a tmpfs needs root";
        mnt = dir.filePath("state");
        ASSERT_TRUE(QDir().mkpath(mnt));
        if (::mount("tmpfs", QFile::encodeName(mnt).constData(), "tmpfs", flags, options) != 0)
            GTEST_SKIP() << "tmpfs mount not permitted here";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount(QFile::encodeName(mnt).constData());
    }
    // Editing goes on, the note comes once, and no half journal is left for a later start.
    void expectSaidOnce(RecoveryPage &page, const QString &note)
    {
        page.sync();
        EXPECT_EQ(page.window.status, note);
        page.window.status.clear();
        page.type(QStringLiteral("weiter"));
        page.sync();
        EXPECT_EQ(page.window.status, QString());
        EXPECT_TRUE(page.buffer.text().endsWith(QStringLiteral("weiter")));
        EXPECT_TRUE(journalFolder::staleJournals(folder()).empty());
    }
    QString mnt;
    bool mounted = false;
};

TEST_F(UnwritableTest, AFullDiskIsSaidOnce)
{
    mount(0, "size=64k");
    RecoveryPage page(folder());
    page.doc.newdoc();
    page.type(QString(200 * 1024, QLatin1Char('x')));
    expectSaidOnce(page, QStringLiteral("Wiederherstellung nicht möglich: kein Platz mehr auf dem Datenträger"));
    QDir(folder()).removeRecursively();
}

TEST_F(UnwritableTest, ADiskThatFillsUpLaterKeepsWhatWasWritten)
{
    mount(0, "size=64k");
    RecoveryPage page(folder());
    page.doc.newdoc();
    page.type(QStringLiteral("gesichert"));
    page.sync();
    const QByteArray before = page.buffer.text().toUtf8();
    page.type(QString(100 * 1024, QLatin1Char('z')));
    page.sync();
    EXPECT_EQ(page.window.status,
              QStringLiteral("Wiederherstellung nicht möglich: kein Platz mehr auf dem Datenträger"));
    // The journal still holds the page as it was before the write that did not fit.
    const std::optional<RecoveredPage> left = page.journal();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->text, before);
    page.keeper.reset();
    QDir(folder()).removeRecursively();
}

TEST_F(UnwritableTest, AReadOnlyStateFolderIsSaidOnce)
{
    mount(MS_RDONLY, "size=64k");
    RecoveryPage page(folder());
    page.doc.newdoc();
    page.type(QStringLiteral("x"));
    expectSaidOnce(page, QStringLiteral("Wiederherstellung nicht möglich: der Datenträger ist schreibgeschützt"));
}

TEST_F(KeeperTest, ARunningProgramsJournalIsNotOfferedUntilItEnds)
{
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The second program: a changed page, journalled; then it dies without a word.
        {
            RecoveryPage page(folder());
            page.doc.newdoc();
            page.type(QStringLiteral("vom zweiten Programm"));
            // Not through the event loop, whose descriptors the parent shares.
            page.keeper->writer().waitUntilWritten();
            char c = 'r';
            (void)!::write(toParent[1], &c, 1);
            (void)!::read(toChild[0], &c, 1);
            ::_exit(0);
        }
    }
    char c = 0;
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    EXPECT_TRUE(journalFolder::staleJournals(folder()).empty());
    const QStringList names = journals();
    ASSERT_EQ(names.size(), 1);

    // This program's own journal is not offered to itself either.
    RecoveryPage page(folder());
    page.doc.newdoc();
    page.type(QStringLiteral("vom ersten"));
    page.sync();
    EXPECT_EQ(journals().size(), 2);
    EXPECT_TRUE(journalFolder::staleJournals(folder()).empty());

    ASSERT_EQ(::write(toChild[1], &c, 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::vector<LockedJournal> stale = journalFolder::staleJournals(folder());
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(QFileInfo(stale[0].path()).fileName(), names[0]);
    EXPECT_EQ(readJournal(stale[0].read())->text, "<html><title>Hier Seitenname eingeben</title>\r\n"
                                                  "<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">\r\n"
                                                  "vom zweiten Programm");
    // And while this start holds it, a third program starting now does not get it.
    EXPECT_FALSE(LockedJournal(stale[0].path()).isOpen());
}

} // namespace
