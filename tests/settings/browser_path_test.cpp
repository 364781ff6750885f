/*
 * Checks how the browser's path is stored, chosen and used. The profile tests work on a real ini
 * file in a temporary folder, writing raw bytes and loading through IniProfile, or storing and
 * then comparing bytes. The chooser tests put a CommonDialog on a fake file chooser that hands out
 * queued answers and records each request, and the preview tests use a fake starter, so no dialog
 * opens and no program runs. The tests of the default file change environment variables of the
 * whole process and put them back afterwards.
 */
#include "platform/CommonDialog.h"
#include "platform/IniProfile.h"
#include "settings/BrowserPath.h"
#include "support/Fakes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// Readable QString values in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace quorta;
using quorta::testing::FakeFileChooser;

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so a comparison with
// expected content fails in either case.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertion leaves only this helper, not the test that called it; the failure is still
// recorded. The file is closed, and so flushed, when the helper returns, which lets the profile
// read the new bytes at once.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The order of these three members matters: path is built from dir and profile from path, and
    // members are initialised as declared. The folder and its content go away with the fixture, so
    // each test starts without a file.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("quorta.ini"));
    IniProfile profile{path};
};

// ---- Reading the stored path --------------------------------------------------------------------

struct ReadCase
{
    const char *label;
    std::optional<QByteArray> file;  // nullopt: there is no file
    QString browserpath;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.label; }

// Joins the file fixture with the parameter interface, so that every case gets its own temporary
// folder.
class ReadTable : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTable, LoadGivesTheStoredPathOrEmpty)
{
    const ReadCase &c = GetParam();
    // Without content the file is not created at all, which is a different case from the empty
    // file at the end of the table.
    if (c.file)
        writeAll(path, *c.file);

    EXPECT_EQ(loadbrowserpath(profile), c.browserpath);
}

// 5 + 295 = 300 characters, well over the 254 that a load returns.
const QString kLong300 = QStringLiteral("/opt/") + QString(295, QLatin1Char('b'));

// Whatever cannot be read as a plain value loads as an empty string, the same as a missing entry.
// The garbage case states its length of 17 because its bytes include zeros, at which a plain C
// string would end. The literal with the umlauts is split before its last e, since a hex escape
// would otherwise take that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadTable,
    ::testing::Values(
        ReadCase{"no file", std::nullopt, QString()},
        ReadCase{"other section only", QByteArray("[Andere]\nBrowserPath=/usr/bin/x\n"), QString()},
        ReadCase{"section without the key", QByteArray("[Quorta]\nAnders=/usr/bin/x\n"), QString()},
        ReadCase{"plain path with blanks", QByteArray("[Quorta]\nBrowserPath=/opt/Mein Browser/b\n"),
                 QStringLiteral("/opt/Mein Browser/b")},
        ReadCase{"empty value", QByteArray("[Quorta]\nBrowserPath=\n"), QString()},
        ReadCase{"CR LF line ends", QByteArray("[Quorta]\r\nBrowserPath=/usr/bin/x\r\n"),
                 QStringLiteral("/usr/bin/x")},
        ReadCase{"umlauts in UTF-8", QByteArray("[Quorta]\nBrowserPath=/opt/gr\xc3\xb6\xc3\x9f""e\n"),
                 QStringLiteral("/opt/größe")},
        ReadCase{"300 characters cut to 254",
                 QByteArray("[Quorta]\nBrowserPath=") + kLong300.toUtf8() + "\n", kLong300.left(254)},
        ReadCase{"unquoted comma is still one path",
                 QByteArray("[Quorta]\nBrowserPath=/opt/a,b/browser\n"),
                 QStringLiteral("/opt/a,b/browser")},
        ReadCase{"stored value of another type", QByteArray("[Quorta]\nBrowserPath=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QPoint)\n"),
                 QString()},
        ReadCase{"binary garbage", QByteArray("\xff\xfe\0\x01[[[\n=== \x01\x7f\n\0\0", 17), QString()},
        ReadCase{"empty file", QByteArray(), QString()}));

TEST_F(ProfileTest, AMissingEntryGivesTheDefaultAndEverythingIsCutToTheBuffer)
{
    // The size counts one place more than the characters returned, as for a buffer with a
    // terminator: size 4 gives three characters, "vor", and size 0 gives none. The default is cut
    // in the same way as a stored value.
    EXPECT_EQ(profile.read("Quorta", "BrowserPath", "vorgabe", 255), "vorgabe");
    EXPECT_EQ(profile.read("Quorta", "BrowserPath", "vorgabe", 4), "vor");
    EXPECT_EQ(profile.read("Quorta", "BrowserPath", "vorgabe", 0), "");

    // The profile object has already answered from a missing file. It must look at the file again
    // on the next read, or the new entry would not be seen.
    writeAll(path, "[Quorta]\nBrowserPath=abcdef\n");
    EXPECT_EQ(profile.read("Quorta", "BrowserPath", "vorgabe", 4), "abc");
    EXPECT_EQ(profile.read("Quorta", "BrowserPath", "vorgabe", 7), "abcdef");
}

TEST_F(ProfileTest, ACutNeverSplitsACharacterOutsideTheBasicPlane)
{
    writeAll(path, QByteArray("[Quorta]\nBrowserPath=ab") + QStringLiteral("😀").toUtf8() + "\n");
    // The emoji takes two UTF-16 units, so the value has four. Size 4 leaves room for three, which
    // would keep half of the pair; the cut moves back to "ab". Size 5 has room for all four.
    EXPECT_EQ(profile.read("Quorta", "BrowserPath", "", 4), "ab");
    EXPECT_EQ(profile.read("Quorta", "BrowserPath", "", 5), QStringLiteral("ab😀"));
}

TEST_F(ProfileTest, AnUnreadableProfileGivesTheDefault)
{
    // A folder where the file should be cannot be read, even by the superuser.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("quorta.ini")));
    EXPECT_EQ(loadbrowserpath(profile), "");
    EXPECT_EQ(profile.read("Quorta", "BrowserPath", "vorgabe", 255), "vorgabe");
}

// ---- Writing it back ----------------------------------------------------------------------------

TEST_F(ProfileTest, TheBoxIsStoredAsPlainTextAndReadBack)
{
    storebrowserpath(profile, QStringLiteral("/opt/Mein Browser/bin/größe"));

    // Compares bytes, not the loaded text: a round trip alone would also succeed if the path were
    // stored quoted or escaped.
    EXPECT_EQ(readAll(path), QByteArray("[Quorta]\nBrowserPath=/opt/Mein Browser/bin/gr\xc3\xb6\xc3\x9f""e\n"));
    EXPECT_EQ(loadbrowserpath(profile), QStringLiteral("/opt/Mein Browser/bin/größe"));
}

TEST_F(ProfileTest, AnEmptyBoxIsWrittenBackAndReadAgainAsEmpty)
{
    writeAll(path, "[Quorta]\nBrowserPath=/usr/bin/firefox\n");

    storebrowserpath(profile, QString());

    EXPECT_EQ(readAll(path), QByteArray("[Quorta]\nBrowserPath=\n"));
    EXPECT_EQ(loadbrowserpath(profile), "");
    // An entry that exists but is empty counts as present, so the default must not appear. The
    // load alone could not show this, as it gives an empty string for a missing entry too.
    EXPECT_EQ(profile.read("Quorta", "BrowserPath", "vorgabe", 255), "");
}

TEST_F(ProfileTest, ALongStoredPathComesBackAndIsWrittenBackCutTo254)
{
    storebrowserpath(profile, kLong300);

    const QString loaded = loadbrowserpath(profile);
    EXPECT_EQ(loaded, kLong300.left(254));
    // Loading and storing again is enough to shorten the entry for good: what lay beyond character
    // 254 is no longer in the file.
    storebrowserpath(profile, loaded);
    EXPECT_EQ(readAll(path), QByteArray("[Quorta]\nBrowserPath=") + kLong300.left(254).toUtf8() + "\n");
}

TEST_F(ProfileTest, PathsWithIniSpecialCharactersComeBackExactly)
{
    // Holds blanks at both ends, separators, both kinds of quotes, a backslash and the characters
    // @ and #. Only the round trip is checked, so the form in the file is left open.
    const QString odd = QStringLiteral(" /a b/c,d;e=f \"q\" 'h' \\x @at #x ");
    storebrowserpath(profile, odd);
    EXPECT_EQ(loadbrowserpath(profile), odd);
}

TEST_F(ProfileTest, WritingReplacesTheEntryAndKeepsTheRestOfTheFile)
{
    writeAll(path, "[Andere]\nWert=1\n\n[Quorta]\nBrowserPath=/alt\nAnders=2\n");

    storebrowserpath(profile, QStringLiteral("/neu"));

    // The neighbours are read back by name, in the same section and in another one. Blank lines
    // and the order of entries are not compared.
    EXPECT_EQ(loadbrowserpath(profile), "/neu");
    EXPECT_EQ(profile.read("Andere", "Wert", "", 255), "1");
    EXPECT_EQ(profile.read("Quorta", "Anders", "", 255), "2");
}

TEST_F(ProfileTest, AFailedWriteGoesUnnoticed)
{
    writeAll(path, "kein Ordner");
    // The parent of this path is a plain file, so the folder cannot be made and the write has to
    // fail whatever the user's rights. The call reports nothing; the loss shows only in the empty
    // load that follows.
    IniProfile blocked(path + QStringLiteral("/quorta.ini"));  // below a plain file

    storebrowserpath(blocked, QStringLiteral("/usr/bin/firefox"));

    EXPECT_EQ(loadbrowserpath(blocked), "");
    EXPECT_EQ(readAll(path), QByteArray("kein Ordner"));
}

TEST_F(ProfileTest, AMissingConfigurationFolderIsCreatedOnWrite)
{
    IniProfile nested(dir.filePath(QStringLiteral("neu/tiefer/quorta.ini")));
    storebrowserpath(nested, QStringLiteral("/usr/bin/firefox"));
    // A second object on the same path shows that the value reached the disk and was not just kept
    // in memory.
    EXPECT_EQ(IniProfile(nested.filePath()).read("Quorta", "BrowserPath", "", 255), "/usr/bin/firefox");
}

// The default file lives in the user's configuration folder and follows $XDG_CONFIG_HOME.
class DefaultProfileTest : public ProfileTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the check of the temporary folder has to be
        // called by hand.
        ProfileTest::SetUp();
        // Kept apart from the value, since qgetenv returns an empty array for an unset variable as
        // well as for an empty one, and the two must be restored differently.
        m_hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_oldXdg = qgetenv("XDG_CONFIG_HOME");
        m_oldHome = qgetenv("HOME");
    }
    // Runs after a failed assertion too, so later tests in the same process do not see the changed
    // folders.
    void TearDown() override
    {
        if (m_hadXdg)
            qputenv("XDG_CONFIG_HOME", m_oldXdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        qputenv("HOME", m_oldHome);
    }

private:
    bool m_hadXdg = false;
    QByteArray m_oldXdg;
    QByteArray m_oldHome;
};

TEST_F(DefaultProfileTest, TheDefaultFileFollowsXdgConfigHome)
{
    const QString config = dir.filePath(QStringLiteral("konfig"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));

    EXPECT_EQ(IniProfile::defaultPath(), config + QStringLiteral("/quorta.ini"));
    // Hides the fixture's profile, which has a fixed path. It must be created after the variable
    // is set in order to pick up the new folder.
    IniProfile profile;
    EXPECT_EQ(profile.filePath(), config + QStringLiteral("/quorta.ini"));
    EXPECT_EQ(loadbrowserpath(profile), "");
    storebrowserpath(profile, QStringLiteral("/usr/bin/firefox"));
    EXPECT_EQ(readAll(config + QStringLiteral("/quorta.ini")),
              QByteArray("[Quorta]\nBrowserPath=/usr/bin/firefox\n"));
    // A fresh default object finds the file again through the environment alone.
    EXPECT_EQ(loadbrowserpath(IniProfile()), "/usr/bin/firefox");
}

TEST_F(DefaultProfileTest, WithoutXdgConfigHomeTheFileIsInDotConfig)
{
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));

    EXPECT_EQ(IniProfile::defaultPath(), dir.path() + QStringLiteral("/.config/quorta.ini"));
}

// ---- The browser chooser ------------------------------------------------------------------------

struct ChooseCase
{
    const char *label;
    std::optional<QString> answer;  // nullopt: the user cancels
    QString docpath;
    QString box;                    // the browser box's text before the choice
    // An empty box, or one holding only blanks, leads to /usr/bin; any other text leaves the
    // folder empty, whatever the docpath.
    QString folder;                 // where the dialog is asked to start
};

void PrintTo(const ChooseCase &c, std::ostream *os) { *os << c.label; }

class ChooseTable : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(ChooseTable, AsksForAnExistingProgramAndLeavesTheDocumentInFileName)
{
    const ChooseCase &c = GetParam();
    FakeFileChooser files;
    CommonDialog dialog(files);
    // A leftover name that must show up neither in the request nor afterwards.
    dialog.setFileName(QStringLiteral("/vorher/etwas.htm"));
    files.answers.push_back(c.answer);

    const std::optional<QString> chosen = chooseBrowser(dialog, c.docpath, c.box);

    ASSERT_EQ(files.requests.size(), 1);
    const FileRequest &r = files.requests[0];
    EXPECT_EQ(r.mode, FileRequest::Mode::Open);
    EXPECT_EQ(r.title, "Browser auswählen");
    // No Linux program ends in .exe: the entry lists what may be run, whatever its name.
    EXPECT_EQ(r.filters, QStringList({"Programme (*)", "Alle Dateien (*.*) (*)"}));
    EXPECT_EQ(r.programFilter, 0);
    EXPECT_EQ(r.filterIndex, 0);
    EXPECT_EQ(r.fileName, "");
    EXPECT_EQ(r.folder, c.folder);
    EXPECT_TRUE(r.fileMustExist);
    EXPECT_FALSE(r.confirmOverwrite);
    EXPECT_EQ(dialog.flags(), 4096);
    EXPECT_EQ(dialog.filter(), "Programme|*.exe;*.pif;*.bat;*.com|Alle Dateien (*.*)|*.*");
    EXPECT_EQ(chosen, c.answer);
    // The dialog's file name ends as the document's path after a choice as well as after a cancel.
    // The chosen program is passed on only as the return value, so a caller must not look for it
    // in the dialog.
    EXPECT_EQ(dialog.fileName(), c.docpath);
    EXPECT_EQ(dialog.initDir(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChooseTable,
    ::testing::Values(
        ChooseCase{"chosen, saved document, no browser yet", QStringLiteral("/opt/Mein Browser/browser"),
                   QStringLiteral("/home/anna/seite.htm"), QString(), QStringLiteral("/usr/bin")},
        ChooseCase{"chosen, document never saved, a browser in the box",
                   QStringLiteral("/usr/bin/chromium"), QString(), QStringLiteral("/usr/bin/firefox"),
                   QString()},
        ChooseCase{"cancelled, saved document, only blanks in the box", std::nullopt,
                   QStringLiteral("/home/anna/seite.htm"), QStringLiteral("  "), QStringLiteral("/usr/bin")},
        ChooseCase{"cancelled, document never saved, a browser in the box", std::nullopt, QString(),
                   QStringLiteral("/opt/Mein Browser/browser"), QString()}));

TEST(Chooser, ACancelEndsSilentlyEvenWhenTheDialogWouldNotReportIt)
{
    FakeFileChooser files;
    CommonDialog dialog(files);
    dialog.setCancelError(false);

    // No answer is queued here, which the fake treats as a cancel. Even with cancel errors
    // switched off, the outcome must be nullopt and the document's path must still be put into the
    // dialog.
    EXPECT_EQ(chooseBrowser(dialog, QStringLiteral("/home/anna/seite.htm"), QString()), std::nullopt);
    EXPECT_EQ(dialog.fileName(), "/home/anna/seite.htm");
}

TEST(Chooser, ThePictureFilterOfAnEarlierChoiceDoesNotCarryOver)
{
    FakeFileChooser files;
    CommonDialog dialog(files);
    dialog.setFilter(QStringLiteral("GIF und JPEG|*.gif;*.jpg|Alle Dateien (*.*)|*.*"));
    files.answers.push_back(QString());  // nothing chosen counts as a cancel
    files.answers.push_back(QStringLiteral("/usr/bin/firefox"));

    EXPECT_EQ(chooseBrowser(dialog, QString(), QString()), std::nullopt);
    EXPECT_EQ(chooseBrowser(dialog, QString(), QString()), QStringLiteral("/usr/bin/firefox"));
    ASSERT_EQ(files.requests.size(), 2);
    // value(0) gives an empty string if the list is empty, so the test fails with a message
    // instead of reading outside the list.
    EXPECT_EQ(files.requests[1].filters.value(0), "Programme (*)");
    EXPECT_EQ(files.requests[1].programFilter, 0);
}

// ---- The preview --------------------------------------------------------------------------------

class FakeStarter final : public ProgramStarter
{
public:
    // Records the call before answering, so that failed starts are visible to the test too.
    bool start(const QString &program, const QStringList &arguments) override
    {
        programs << program;
        argumentLists << arguments;
        return answer;
    }

    bool answer = true;
    QStringList programs;
    QList<QStringList> argumentLists;
};

struct PreviewCase
{
    const char *label;
    QString box;
    QString docpath;
    bool starts;             // what the starter answers
    QStringList arguments;   // what it is given
};

void PrintTo(const PreviewCase &c, std::ostream *os) { *os << c.label; }

class PreviewTable : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewTable, TheBoxIsTheProgramAndTheDocumentItsOneArgument)
{
    const PreviewCase &c = GetParam();
    FakeStarter starter;
    starter.answer = c.starts;

    EXPECT_EQ(previewdoc(starter, c.box, c.docpath), c.starts);

    // Compares the whole list, which also proves that there was exactly one start, even with an
    // empty box.
    EXPECT_EQ(starter.programs, QStringList{c.box});
    ASSERT_EQ(starter.argumentLists.size(), 1);
    EXPECT_EQ(starter.argumentLists[0], c.arguments);
}

// The box is neither trimmed nor split: " firefox --neu " is one program name with its blanks. A
// document that was never saved gives an empty argument list, not a list with one empty argument.
INSTANTIATE_TEST_SUITE_P(
    Lines, PreviewTable,
    ::testing::Values(
        PreviewCase{"browser and document", QStringLiteral("/usr/bin/firefox"),
                    QStringLiteral("/home/anna/seite.htm"), true, {QStringLiteral("/home/anna/seite.htm")}},
        PreviewCase{"blanks stay inside each part", QStringLiteral("/opt/Mein Browser/browser"),
                    QStringLiteral("/home/anna/Meine Seiten/erste Seite.htm"), true,
                    {QStringLiteral("/home/anna/Meine Seiten/erste Seite.htm")}},
        PreviewCase{"document never saved: no argument", QStringLiteral("/usr/bin/firefox"), QString(),
                    true, {}},
        PreviewCase{"box text used as it is", QStringLiteral(" firefox --neu "),
                    QStringLiteral("-seite.htm"), true, {QStringLiteral("-seite.htm")}},
        PreviewCase{"empty box is passed on and fails", QString(), QStringLiteral("/home/anna/seite.htm"),
                    false, {QStringLiteral("/home/anna/seite.htm")}},
        PreviewCase{"failure is reported", QStringLiteral("/nicht/da"), QStringLiteral("/a.htm"), false,
                    {QStringLiteral("/a.htm")}}));

} // namespace
