// Save asks before it replaces a file that another program changed since it was opened or saved:
// its size, time or inode differ. Nein leaves the file and the page as they are.
#include "RecoveryPage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>

using namespace quorta;
using quorta::testing::FakeFileChooser;
using quorta::testing::FakeMessageBox;
using quorta::testing::readBytes;
using quorta::testing::writeBytes;

namespace {

// Opens a file in a page, changes it on disk behind the page's back and checks when a save asks
// first and what each answer does. The fixture gives the file a known time, opens it and types
// into the page; each test then applies its Change and saves. The changes differ in size, time or
// inode, and one case changes nothing, to show that an ordinary save stays silent.
const QString kQuestion = QStringLiteral("Die Datei \u201Eseite.htm\u201C wurde seit dem Öffnen außerhalb von Quorta "
                                         "geändert. Trotzdem speichern und die Änderungen dort ersetzen?");

struct Change
{
    const char *name;
    // Changes the file as another program would; false for no change at all.
    std::function<bool(const QString &file)> change;
    friend void PrintTo(const Change &c, std::ostream *os) { *os << c.name; }
};

void setTime(const QString &file, struct timespec when)
{
    // Leaves the access time alone and sets the modification time to the nanosecond, which the
    // cases below rely on.
    const struct timespec t[2] = {{0, UTIME_OMIT}, when};
    ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), t, 0);
}

class SaveQuestion : public ::testing::TestWithParam<Change>
{
protected:
    SaveQuestion()
    {
        EXPECT_TRUE(writeBytes(file, "alt"));
        // Has to come before open(), so that the page remembers exactly this time and the cases
        // can match it or miss it by one nanosecond.
        setTime(file, {1700000000, 500});
        page.open(file);
        // Typed at the start of "alt", this gives "mein alt" as an unsaved change, with the caret
        // at 5, behind the inserted text.
        buffer.setSelText(QStringLiteral("mein "));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("seite.htm");
    // Built after dir, whose path it needs, and before the references below, which bind to its
    // members.
    quorta::testing::RecoveryPage page{dir.filePath("state")};
    MemoryBuffer &buffer = page.buffer;
    FakeFileChooser &chooser = page.chooser;
    FakeMessageBox &messages = page.messages;
    DocumentCommands &doc = page.doc;
};

// The cases in which another program changed the file.
class SaveQuestionChanged : public SaveQuestion
{
};

TEST_P(SaveQuestion, NeinLeavesTheOtherProgramsFile)
{
    const bool changed = GetParam().change(file);
    // Read after the change and before the save, so it holds the other program's bytes.
    const QByteArray theirs = readBytes(file);
    messages.answers.push_back(MessageBox::No);
    // Nein makes the save report failure. In the unchanged case the queued answer is not used, and
    // the save succeeds.
    EXPECT_EQ(doc.savedoc(), !changed);
    if (!changed) {
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(readBytes(file), "mein alt\r\n");
        return;
    }
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, kQuestion);
    EXPECT_EQ(messages.shown[0].title, "Speichern");
    // The second button, Nein, is the default, so a hasty Enter does not replace the file.
    EXPECT_EQ(messages.shown[0].style, MessageBox::YesNo + MessageBox::ExclamationIcon + MessageBox::SecondButtonDefault);
    EXPECT_EQ(readBytes(file), theirs);
    EXPECT_EQ(doc.changed(), 1);
    EXPECT_EQ(buffer.text(), "mein alt");
    EXPECT_EQ(buffer.selStart(), 5);
}

TEST_P(SaveQuestionChanged, JaReplacesItAndTheNextSaveAsksNoMore)
{
    ASSERT_TRUE(GetParam().change(file));
    messages.answers.push_back(MessageBox::Yes);
    EXPECT_TRUE(doc.savedoc());
    EXPECT_EQ(readBytes(file), "mein alt\r\n");
    EXPECT_EQ(doc.changed(), 0);
    buffer.setSelText(QStringLiteral("x"));
    EXPECT_TRUE(doc.savedoc());
    // One box for both saves: the first save makes the file it wrote the new basis for comparison.
    EXPECT_EQ(messages.shown.size(), 1);
}

// The page's old file is not the one written, so its change does not matter and its bytes stay.
TEST_P(SaveQuestion, SaveAsToAnotherNameDoesNotAsk)
{
    GetParam().change(file);
    const QByteArray theirs = readBytes(file);
    chooser.answers.push_back(dir.filePath("anders.htm"));
    EXPECT_TRUE(doc.saveasdoc());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(readBytes(file), theirs);
}

const Change kUnchanged{"Unchanged", [](const QString &) { return false; }};
const Change kChanges[] = {
                      Change{"Size", [](const QString &f) { return writeBytes(f, "ganz neu"); }},
                      Change{"SameSizeNewTime",
                             [](const QString &f) {
                                 // Three bytes like "alt", so the size gives nothing away; the
                                 // write moves the time on from the fixed one.
                                 writeBytes(f, "neu");
                                 return true;
                             }},
                      Change{"OnlyTheNanoseconds",
                             [](const QString &f) {
                                 // One nanosecond after the fixture's 500; a comparison in whole
                                 // seconds or milliseconds would miss it.
                                 setTime(f, {1700000000, 501});
                                 return true;
                             }},
                      Change{"Inode",
                             [](const QString &f) {
                                 struct stat st = {};
                                 ::stat(QFile::encodeName(f).constData(), &st);
                                 writeBytes(f + ".neu", "alt");
                                 // With bytes, size and time equal, the inode that the rename
                                 // brings along is the sole difference.
                                 setTime(f + ".neu", st.st_mtim);
                                 return ::rename(QFile::encodeName(f + ".neu").constData(),
                                                 QFile::encodeName(f).constData())
                                        == 0;
                             }}};
const auto kName = [](const auto &info) { return std::string(info.param.name); };

// The suite is instantiated twice, so the prefixes must differ.
INSTANTIATE_TEST_SUITE_P(Unchanged, SaveQuestion, ::testing::Values(kUnchanged), kName);
INSTANTIATE_TEST_SUITE_P(All, SaveQuestion, ::testing::ValuesIn(kChanges), kName);
// Leaves out kUnchanged, since the Ja test needs the question to appear.
INSTANTIATE_TEST_SUITE_P(All, SaveQuestionChanged, ::testing::ValuesIn(kChanges), kName);

} // namespace
