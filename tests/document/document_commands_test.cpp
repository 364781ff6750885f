/*
 * Drives the document commands against an in-memory buffer, fake dialogs and a fake window, but
 * with real files in a temporary folder. A test first queues the answers the dialogs will give,
 * then runs a command, then checks the bytes on disk, the buffer, the changed flag, the caption
 * and the messages shown. The answers must be queued beforehand because a command asks for them
 * while it runs. Parameterised suites repeat one body for unreadable files, for the prompt before
 * a changed text is discarded, and for the events that observers hear.
 */
#include "document/DocumentCommands.h"
#include "files/PageGuard.h"
#include "text/MemoryBuffer.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorta;
using quorta::testing::FakeFileChooser;
using quorta::testing::FakeMessageBox;
using quorta::testing::FakeWindow;

namespace {

// The two lines are 47 and 41 characters long with their CR LF, 88 together. All of it is ASCII,
// so the length in the buffer and the length in bytes are the same, which the tests below rely on.
const QByteArray kTemplate = "<html><title>Hier Seitenname eingeben</title>\r\n"
                             "<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">\r\n";
const QString kPrompt = QStringLiteral("Dieses Dokument wurde verändert. Änderungen speichern?");

// A file that cannot be opened yields a marker instead of empty bytes, so a missing file is never
// mistaken for an empty one.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Opening for writing empties an existing file, and the bytes are on disk when the QFile goes out
// of scope. The ASSERTs need a void function and only leave this helper: the calling test carries
// on after a failure.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class DocumentTest : public ::testing::Test
{
protected:
    DocumentTest() { doc.setStoreBrowserPath([this] { ++stored; }); }

    QString path(const QString &name) const { return dir.filePath(name); }

    // On a changed document the prompt comes as well, so messages.answers has to be set before
    // this is called.
    void openFile(const QString &file)
    {
        chooser.answers.push_back(file);
        doc.opendoc();
    }

    // Makes the document changed by typing one character at the caret.
    void type(const QString &s) { buffer.setSelText(s); }

    // Members are built in the order they stand: dialog needs chooser, and doc needs buffer,
    // dialog, messages and window, so doc has to come after all of them.
    MemoryBuffer buffer;
    FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    FakeMessageBox messages;
    FakeWindow window;
    DocumentCommands doc{buffer, dialog, messages, window};
    QTemporaryDir dir;
    int stored = 0;
};

// Putting in the template must not count as a change, or closing an untouched new page would ask
// about saving. The first edit after it does count.
TEST_F(DocumentTest, NewInsertsTheTemplateAndOpensAnUntitledDocument)
{
    doc.newdoc();
    EXPECT_EQ(buffer.text().toLatin1(), kTemplate);
    EXPECT_EQ(buffer.length(), 88);
    // The caret stands behind the template, which is why text typed after newdoc() ends up at the
    // end of the page.
    EXPECT_EQ(buffer.selStart(), 88);
    EXPECT_EQ(buffer.selLength(), 0);
    EXPECT_EQ(doc.changed(), 0);
    EXPECT_TRUE(buffer.isVisible());
    EXPECT_TRUE(buffer.hasFocus());
    EXPECT_EQ(window.layouts, 1);
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (Unbenannt)");
    EXPECT_TRUE(messages.shown.isEmpty());

    type("x");
    EXPECT_EQ(doc.changed(), 1);
}

// Save As writes a line end before and after the text: 2 + 88 + 2 = 92 bytes. The extension is
// added only to the path that is written and kept in docpath(); the dialog and the caption keep
// the name as it was picked.
TEST_F(DocumentTest, SaveAsOfANewPageWritesNinetyTwoBytesAndAppendsHtm)
{
    doc.newdoc();
    chooser.answers.push_back(path("seite"));
    EXPECT_TRUE(doc.saveasdoc());

    EXPECT_EQ(readBytes(path("seite.htm")), "\r\n" + kTemplate + "\r\n");
    EXPECT_EQ(readBytes(path("seite.htm")).size(), 92);
    EXPECT_FALSE(QFile::exists(path("seite")));
    EXPECT_EQ(doc.docpath(), path("seite.htm"));
    EXPECT_EQ(dialog.fileName(), path("seite"));
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + path("seite") + ")");
    EXPECT_EQ(chooser.requests.last().title, "Speichern unter...");
    EXPECT_TRUE(chooser.requests.last().confirmOverwrite);
    EXPECT_TRUE(chooser.requests.last().folderMustExist);
}

// The file dialog can only ask about the name it was given, "seite", which does not exist. The
// file really at stake is "seite.htm", so the command has to ask a second time itself.
TEST_F(DocumentTest, SaveAsAsksBeforeReplacingTheFileWithTheAddedExtension)
{
    writeBytes(path("seite.htm"), "alt");
    doc.newdoc();
    type("neu");

    chooser.answers.push_back(path("seite"));
    messages.answers = {MessageBox::No};
    EXPECT_FALSE(doc.saveasdoc());
    EXPECT_EQ(readBytes(path("seite.htm")), "alt");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(path("seite.htm")));
    EXPECT_EQ(messages.shown[0].style, MessageBox::YesNo + MessageBox::ExclamationIcon + MessageBox::SecondButtonDefault);
    // Answering No must leave no half-taken step: the document stays changed and untitled, and the
    // dialog does not remember the refused name.
    EXPECT_EQ(doc.changed(), 1);
    EXPECT_EQ(doc.docpath(), "");
    EXPECT_EQ(dialog.fileName(), "");
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (Unbenannt)");

    // The same choice with Yes shows that the refusal did not block a later save; "neu" follows
    // the template because it was typed at the caret behind it.
    chooser.answers.push_back(path("seite"));
    messages.answers = {MessageBox::Yes};
    EXPECT_TRUE(doc.saveasdoc());
    EXPECT_EQ(readBytes(path("seite.htm")), "\r\n" + kTemplate + "neu\r\n");
    EXPECT_EQ(doc.docpath(), path("seite.htm"));
}

// The template is not typed: it replaces the content at once, which leaves nothing to undo
// (fresh_page_undo_test shows it on the text area).
TEST_F(DocumentTest, NewPutsTheTemplateInAsTheContentNotAsAnEdit)
{
    QList<int> depths; // the undo grouping at each change
    QStringList texts;
    // The depth is taken inside the handler because a group opened and closed within newdoc()
    // would be back at 0 afterwards. Clearing first and inserting then would show up as two
    // entries instead of one.
    buffer.setChangeHandler([&] {
        depths << buffer.undoDepth();
        texts << buffer.text();
    });
    doc.newdoc();
    EXPECT_EQ(depths, QList<int>({0})); // one replacement of the whole content, in no group
    EXPECT_EQ(texts, QStringList({QString::fromLatin1(kTemplate)}));
    EXPECT_EQ(buffer.undoDepth(), 0);
}

// The picked name "index" has no extension of its own, yet none is added, since the full stop in
// "web.seiten" is enough. The file is therefore written and remembered without ".htm".
TEST_F(DocumentTest, AFullStopInAFolderNameSuppressesTheExtension)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("web.seiten"));
    doc.newdoc();
    chooser.answers.push_back(path("web.seiten/index"));
    EXPECT_TRUE(doc.saveasdoc());
    EXPECT_EQ(readBytes(path("web.seiten/index")).size(), 92);
    EXPECT_EQ(doc.docpath(), path("web.seiten/index"));
}

// Save puts a line end only behind the text, Save As one on either side. The 11 bytes of the page
// grow to 13 and 15 with two rounds of open and save, and Save As then makes them 2 + 15 + 2 = 19.
TEST_F(DocumentTest, OpenThenSaveAddsOneLineEndEachTime)
{
    writeBytes(path("a.htm"), "<p>eins</p>");
    openFile(path("a.htm"));
    EXPECT_EQ(buffer.text(), "<p>eins</p>");
    // Opening leaves the caret at the start, unlike a new page, so text typed after openFile()
    // comes before the content of the file.
    EXPECT_EQ(buffer.selStart(), 0);
    EXPECT_FALSE(buffer.hasFocus());
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + path("a.htm") + ")");
    EXPECT_EQ(chooser.requests.last().title, "Dokument öffnen");
    EXPECT_TRUE(chooser.requests.last().fileMustExist);

    EXPECT_TRUE(doc.savedoc());
    EXPECT_EQ(readBytes(path("a.htm")), "<p>eins</p>\r\n");
    openFile(path("a.htm"));
    EXPECT_TRUE(doc.savedoc());
    EXPECT_EQ(readBytes(path("a.htm")), "<p>eins</p>\r\n\r\n");

    openFile(path("a.htm"));
    chooser.answers.push_back(path("a.htm"));
    EXPECT_TRUE(doc.saveasdoc());
    EXPECT_EQ(readBytes(path("a.htm")), "\r\n<p>eins</p>\r\n\r\n\r\n");
}

// Reading has to map each byte to exactly one character and back, including the byte values
// Windows-1252 leaves unassigned and the NULs. Line ends of any kind must not be unified on the
// way; the only addition is the line end that Save appends.
TEST_F(DocumentTest, EveryByteAndEveryLineEndSurvivesOpenAndSave)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    static const char ends[] = "crlf\r\nlf\ncr\rcrcrlf\r\r\nlflfcr\n\n\r\0nul\0";
    // The size comes from the array, not from the terminator, because the text holds NULs in its
    // middle; the closing NUL of the literal goes along as one more byte.
    bytes += QByteArray(ends, sizeof ends);
    writeBytes(path("all.htm"), bytes);

    openFile(path("all.htm"));
    EXPECT_EQ(buffer.length(), bytes.size());
    EXPECT_TRUE(doc.savedoc());
    EXPECT_EQ(readBytes(path("all.htm")), bytes + "\r\n");
}

// The euro sign and U+00FF have a place in Windows-1252 and become the single bytes 80 and FF. The
// arrow and the emoji have none and become decimal references, 0x2192 = 8594 and 0x1F600 = 128512;
// the emoji is two units in a QString but must give one reference.
TEST_F(DocumentTest, CharactersTheCodePageLacksAreWrittenAsReferences)
{
    writeBytes(path("x.htm"), "old");
    // Opening a file first gives the document a path, so that savedoc() writes at once instead of
    // asking for a name.
    openFile(path("x.htm"));
    buffer.setText(QString::fromUtf8("a\u2192b€\U0001F600c\u00FF"));
    EXPECT_TRUE(doc.savedoc());
    EXPECT_EQ(readBytes(path("x.htm")), "a&#8594;b\x80&#128512;c\xFF\r\n");
}

// Reading no bytes is a success here and must not be taken for a failed read: the page is shown,
// has its path and no message appears.
TEST_F(DocumentTest, AnEmptyFileOpensAsAnEmptyDocument)
{
    writeBytes(path("leer.htm"), "");
    openFile(path("leer.htm"));
    EXPECT_EQ(buffer.text(), "");
    EXPECT_TRUE(buffer.isVisible());
    EXPECT_EQ(doc.docpath(), path("leer.htm"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Each row: what the user picks in the open dialog, and why it cannot be read.
struct UnreadableCase
{
    const char *name;
    // Makes the obstacle when the test runs, since the temporary folder does not exist yet when
    // the table is built, and returns the path to pick.
    std::function<QString(const QTemporaryDir &)> make;
    friend void PrintTo(const UnreadableCase &c, std::ostream *os) { *os << c.name; }
};

// DocumentTest is a plain fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class UnreadableTest : public DocumentTest, public ::testing::WithParamInterface<UnreadableCase>
{};

TEST_P(UnreadableTest, OpenEndsWithAMessageAndChangesNothing)
{
    writeBytes(path("a.htm"), "alt");
    openFile(path("a.htm"));
    type("x");
    const QString chosen = GetParam().make(dir);

    // The document is changed, so the prompt comes before the failure: message 0 is the question
    // and message 1 the error. The No given to it must not clear the changed flag, because the old
    // text is still there.
    messages.answers = {MessageBox::No};
    openFile(chosen);

    EXPECT_EQ(buffer.text(), "xalt");
    EXPECT_EQ(doc.changed(), 1);
    EXPECT_EQ(doc.docpath(), path("a.htm"));
    EXPECT_EQ(dialog.fileName(), path("a.htm"));
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + path("a.htm") + ")");
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].style, MessageBox::StopIcon);
    EXPECT_TRUE(messages.shown[1].text.contains(chosen)) << messages.shown[1].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableTest,
    ::testing::Values(
        UnreadableCase{"folder", [](const QTemporaryDir &d) {
                           // The folder carries the usual extension, so its name alone does not
                           // give it away.
                           QDir(d.path()).mkdir("ordner.htm");
                           return d.filePath("ordner.htm");
                       }},
        UnreadableCase{"vanished", [](const QTemporaryDir &d) { return d.filePath("weg.htm"); }},
        UnreadableCase{"fifo", [](const QTemporaryDir &d) {
                           // Opening a FIFO without a writer normally blocks, and /dev/zero never
                           // comes to an end. If either were read like an ordinary file, the test
                           // would hang or use up memory instead of failing.
                           const QString p = d.filePath("rohr.htm");
                           mkfifo(QFile::encodeName(p).constData(), 0600);
                           return p;
                       }},
        UnreadableCase{"device", [](const QTemporaryDir &) { return QStringLiteral("/dev/zero"); }}),
    [](const auto &info) { return std::string(info.param.name); });

// The prompt before a command discards a changed document.
struct PromptCase
{
    const char *name;
    const char *title;
    bool ends; // the command ends the program once it may go on
    std::function<void(DocumentCommands &)> run;
    friend void PrintTo(const PromptCase &c, std::ostream *os) { *os << c.name; }
};

class PromptTest : public DocumentTest, public ::testing::WithParamInterface<PromptCase>
{
protected:
    // Leaves "neu alt" in the buffer and "alt" on disk, so that the file shows whether a save took
    // place. The page already has a path, so a Yes saves without a file dialog, and the answer for
    // b.htm stays unused by the commands that open nothing.
    void SetUp() override
    {
        writeBytes(path("a.htm"), "alt");
        openFile(path("a.htm"));
        type("neu ");
        writeBytes(path("b.htm"), "zwei");
        chooser.answers.push_back(path("b.htm")); // for Open's dialog
    }

    // Commands that end the program are judged by the window and the stored browser path, the
    // others by the buffer, which must have lost the old text and count as unchanged.
    void expectWentOn()
    {
        if (GetParam().ends) {
            EXPECT_TRUE(window.ended);
            EXPECT_EQ(stored, 1);
        } else {
            EXPECT_NE(buffer.text(), "neu alt");
            EXPECT_EQ(doc.changed(), 0);
        }
    }
};

// Exactly one message means that nothing was asked or reported after Cancel. The title names the
// command that is waiting, while the question is the same for all of them.
TEST_P(PromptTest, CancelChangesNothing)
{
    messages.answers = {MessageBox::Cancel};
    GetParam().run(doc);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, kPrompt);
    EXPECT_EQ(messages.shown[0].title, GetParam().title);
    EXPECT_EQ(messages.shown[0].style, 51);
    EXPECT_EQ(buffer.text(), "neu alt");
    EXPECT_EQ(doc.changed(), 1);
    EXPECT_FALSE(window.ended);
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(readBytes(path("a.htm")), "alt");
}

TEST_P(PromptTest, NoGoesOnWithoutSaving)
{
    messages.answers = {MessageBox::No};
    GetParam().run(doc);
    EXPECT_EQ(readBytes(path("a.htm")), "alt");
    expectWentOn();
}

// The file must hold the edited text with the line end that Save appends, before the command
// replaces the buffer or ends the program.
TEST_P(PromptTest, YesSavesAndGoesOn)
{
    messages.answers = {MessageBox::Yes};
    GetParam().run(doc);
    EXPECT_EQ(readBytes(path("a.htm")), "neu alt\r\n");
    expectWentOn();
}

TEST_P(PromptTest, YesWithAFailedSaveStopsTheCommand)
{
    // The file became a folder: the write fails and the text must not be thrown away.
    ASSERT_TRUE(QFile::remove(path("a.htm")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("a.htm"));
    messages.answers = {MessageBox::Yes};
    GetParam().run(doc);
    // The question comes first, then the error from the save. A Yes only lets the command go on if
    // the save succeeded; otherwise the edited text would be lost.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].style, MessageBox::StopIcon);
    EXPECT_EQ(buffer.text(), "neu alt");
    EXPECT_EQ(doc.changed(), 1);
    EXPECT_FALSE(window.ended);
    EXPECT_EQ(stored, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PromptTest,
    ::testing::Values(PromptCase{"New", "Neues Dokument", false, [](DocumentCommands &d) { d.newdoc(); }},
                      PromptCase{"Open", "Dokument öffnen", false, [](DocumentCommands &d) { d.opendoc(); }},
                      PromptCase{"Close", "Dokument schließen", false, [](DocumentCommands &d) { d.closedoc(); }},
                      PromptCase{"Exit", "Quorta beenden", true, [](DocumentCommands &d) { d.quit(); }},
                      PromptCase{"WindowClose", "Quorta beenden", true,
                                 [](DocumentCommands &d) { d.windowClose(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Without a path the Yes leads to the Save As dialog. Cancelling that counts as a save that did
// not happen, so closing is given up and the page stays open and untitled.
TEST_F(DocumentTest, YesOnAnUntitledPageWhoseSaveDialogIsCancelledKeepsTheText)
{
    doc.newdoc();
    type("wichtig");
    messages.answers = {MessageBox::Yes};
    chooser.answers.push_back(std::nullopt);
    doc.closedoc();
    EXPECT_EQ(buffer.text(), QString::fromLatin1(kTemplate) + "wichtig");
    EXPECT_TRUE(buffer.isVisible());
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (Unbenannt)");
}

// With nothing changed there is no question. Both ways out must store the browser path, so the
// count rises by one for each.
TEST_F(DocumentTest, ExitAndWindowCloseStoreTheBrowserPathAndEnd)
{
    doc.quit();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(window.ended);

    // Reset by hand, or the flag left over from quit() would hide a windowClose() that does not
    // end the program.
    window.ended = false;
    EXPECT_TRUE(doc.windowClose());
    EXPECT_EQ(stored, 2);
    EXPECT_TRUE(window.ended);
}

TEST_F(DocumentTest, WindowCloseWithYesSavesAndEndsTheProgram)
{
    writeBytes(path("a.htm"), "alt");
    openFile(path("a.htm"));
    type("neu ");
    messages.answers = {MessageBox::Yes};
    EXPECT_TRUE(doc.windowClose());
    EXPECT_EQ(readBytes(path("a.htm")), "neu alt\r\n");
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(window.ended);
}

// The return value tells the window whether it may close: false keeps it open, and neither the end
// of the program nor a loss of the text may follow.
TEST_F(DocumentTest, WindowCloseRefusedWhenTheSaveDialogIsCancelled)
{
    doc.newdoc();
    type("x");
    messages.answers = {MessageBox::Yes};
    chooser.answers.push_back(std::nullopt);
    EXPECT_FALSE(doc.windowClose());
    EXPECT_FALSE(window.ended);
    EXPECT_EQ(doc.changed(), 1);
}

// The page is unchanged, so no prompt gets in the way and each command reaches its file dialog.
// The name held by the dialog must stay as well as the path of the document.
TEST_F(DocumentTest, CancelledDialogsChangeNothing)
{
    writeBytes(path("a.htm"), "alt");
    openFile(path("a.htm"));
    chooser.answers.push_back(std::nullopt);
    doc.opendoc();
    chooser.answers.push_back(std::nullopt);
    EXPECT_FALSE(doc.saveasdoc());
    EXPECT_EQ(buffer.text(), "alt");
    EXPECT_EQ(doc.docpath(), path("a.htm"));
    EXPECT_EQ(dialog.fileName(), path("a.htm"));
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + path("a.htm") + ")");
}

// Menu states and captions through every transition.
TEST_F(DocumentTest, MenuStatesAndCaptionsFollowTheDocument)
{
    // Checks the menu items that depend on an open document, those that are available at all
    // times, and the visibility of the buffer together, as these must never drift apart.
    const auto expectOpen = [this](bool open) {
        for (const char *name : {"words", "effects", "prefs", "shut", "save", "saveas"})
            EXPECT_EQ(window.enabled.value(name), open) << name;
        for (const char *name : {"new", "open", "print", "printsel", "printall", "printersetup", "quit", "help"})
            EXPECT_TRUE(window.enabled.value(name)) << name;
        EXPECT_EQ(buffer.isVisible(), open);
    };
    expectOpen(false);
    EXPECT_EQ(window.caption, "Quorta HTML Assistant");

    doc.newdoc();
    expectOpen(true);
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (Unbenannt)");

    // Save on an untitled page asks for a name like Save As. The caption shows the picked "b"
    // although "b.htm" is written, which the open further down confirms.
    chooser.answers.push_back(path("b"));
    doc.savedoc();
    expectOpen(true);
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + path("b") + ")");

    // Just saved, so closing asks nothing. It has to clear the text, the path and the name in the
    // dialog, or the next save could reach the file of the closed page.
    doc.closedoc();
    expectOpen(false);
    EXPECT_EQ(window.caption, "Quorta HTML Assistent");
    EXPECT_EQ(buffer.text(), "");
    EXPECT_EQ(dialog.fileName(), "");
    EXPECT_EQ(doc.docpath(), "");

    openFile(path("b.htm"));
    expectOpen(true);
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + path("b.htm") + ")");
    EXPECT_EQ(dialog.fileName(), path("b.htm"));
}

// The hidden buffer is empty, so the Save As form leaves just its two line ends, 4 bytes. Saving
// must not bring the page into view or enable its menus.
TEST_F(DocumentTest, SaveWithNoDocumentOpenWritesTheHiddenContent)
{
    chooser.answers.push_back(path("leer"));
    EXPECT_TRUE(doc.savedoc());
    EXPECT_EQ(readBytes(path("leer.htm")), "\r\n\r\n");
    EXPECT_FALSE(buffer.isVisible());
    EXPECT_FALSE(window.enabled.value("words"));
}

// A failed save keeps the old file whole and the document as it was.
class FullDiskTest : public DocumentTest
{
protected:
    // Without root rights or permission to mount, the test is skipped instead of failing, since
    // that says nothing about saving.
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        mnt = dir.filePath("klein");
        ASSERT_TRUE(QDir(dir.path()).mkdir("klein"));
        if (mount("tmpfs", QFile::encodeName(mnt).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "tmpfs mount not permitted here";
        // Set only after the mount succeeded: TearDown() also runs after a skip and must not
        // unmount what was never mounted. Unmounting there comes before the temporary folder is
        // removed, which a mounted file system inside it would prevent.
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            umount(QFile::encodeName(mnt).constData());
    }
    QString mnt;
    bool mounted = false;
};

TEST_F(FullDiskTest, SaveOnAFullDiskSaysSoAndKeepsTheOldFile)
{
    const QString file = mnt + "/seite.htm";
    writeBytes(file, "alter Inhalt");
    openFile(file);
    // 200 * 1024 = 204800 characters at one byte each cannot fit on a disk of 64 KiB, so the write
    // fails partway and not at the opening of the file.
    buffer.setSelText(QString(200 * 1024, QLatin1Char('x')));
    const QString caption = window.caption;

    EXPECT_FALSE(doc.savedoc());
    EXPECT_EQ(readBytes(file), "alter Inhalt");
    EXPECT_EQ(doc.changed(), 1);
    EXPECT_EQ(window.caption, caption);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].style, MessageBox::StopIcon);
    EXPECT_EQ(messages.shown[0].title, "Fehler");
    EXPECT_TRUE(messages.shown[0].text.contains(file));
    // Hidden files are listed too, so a partly written helper file left beside the page would be
    // noticed.
    EXPECT_EQ(QDir(mnt).entryList(QDir::Files | QDir::Hidden), QStringList{"seite.htm"});

    // Save As to the full disk fails the same way and the document keeps its old file.
    chooser.answers.push_back(mnt + "/anders");
    EXPECT_FALSE(doc.saveasdoc());
    EXPECT_EQ(doc.docpath(), file);
    EXPECT_EQ(dialog.fileName(), file);
    EXPECT_EQ(window.caption, caption);
    EXPECT_FALSE(QFile::exists(mnt + "/anders.htm"));
}


// Tags each event it hears with its name, into a log that several observers share.
class Recorder final : public DocumentObserver
{
public:
    // Keeps a reference to the log, not a copy, so that the order between several observers shows;
    // the log has to outlive the recorder.
    Recorder(QStringList &log, const QString &name) : m_log(log), m_name(name) {}
    void pageReplaced() override { m_log << m_name + QStringLiteral(":replaced"); }
    void settled() override { m_log << m_name + QStringLiteral(":settled"); }
    void ended() override { m_log << m_name + QStringLiteral(":ended"); }

private:
    QStringList &m_log;
    QString m_name;
};

// Hears only that the page was replaced, as the preview does; the other events need no code.
class ReplacedCounter final : public DocumentObserver
{
public:
    void pageReplaced() override { ++count; }
    int count = 0;
};

// Each row: a command on a changed, named page (the prompt answered No), what its dialog answers
// (nullptr: cancelled), and the events every observer hears, in order.
struct EventCase
{
    const char *name;
    std::function<void(DocumentCommands &)> run;
    const char *chosen;
    QStringList heard;
    friend void PrintTo(const EventCase &c, std::ostream *os) { *os << c.name; }
};

class EventTest : public DocumentTest, public ::testing::WithParamInterface<EventCase>
{
protected:
    // Runs before any observer is added, so opening a.htm and typing leave no trace in the log.
    void SetUp() override
    {
        writeBytes(path("a.htm"), "alt");
        writeBytes(path("b.htm"), "zwei");
        openFile(path("a.htm"));
        type("neu ");
        if (GetParam().chosen)
            chooser.answers.push_back(path(QString::fromLatin1(GetParam().chosen)));
        else
            chooser.answers.push_back(std::nullopt);
        messages.answers = {MessageBox::No};
    }
};

TEST_P(EventTest, EveryObserverHearsEachEventInOrder)
{
    QStringList log;
    Recorder first(log, QStringLiteral("a"));
    Recorder second(log, QStringLiteral("b"));
    ReplacedCounter replaced;
    doc.addObserver(&first);
    doc.addObserver(&second);
    doc.addObserver(&replaced);

    GetParam().run(doc);

    QStringList expected;
    // All observers hear one event before the next is sent: a new page gives a:replaced,
    // b:replaced, a:settled, b:settled, and not both events of one observer in a row.
    for (const QString &event : GetParam().heard)
        expected << QStringLiteral("a:") + event << QStringLiteral("b:") + event;
    EXPECT_EQ(log, expected);
    EXPECT_EQ(replaced.count, int(GetParam().heard.count(QStringLiteral("replaced"))));
    // The observers are locals while doc belongs to the fixture and lives longer, so they are
    // taken off before they go.
    doc.removeObserver(&first);
    doc.removeObserver(&second);
    doc.removeObserver(&replaced);
}

// Commands that were cancelled or failed are silent. Save sends only settled, as the page stays
// the same one, whereas Save As also sends replaced; restore sends replaced alone, and quit only
// ended.
INSTANTIATE_TEST_SUITE_P(
    Commands, EventTest,
    ::testing::Values(
        EventCase{"newPage", [](DocumentCommands &d) { d.newdoc(); }, nullptr, {"replaced", "settled"}},
        EventCase{"open", [](DocumentCommands &d) { d.opendoc(); }, "b.htm", {"replaced", "settled"}},
        EventCase{"openCancelled", [](DocumentCommands &d) { d.opendoc(); }, nullptr, {}},
        EventCase{"openUnreadable", [](DocumentCommands &d) { d.opendoc(); }, "weg.htm", {}},
        EventCase{"save", [](DocumentCommands &d) { d.savedoc(); }, nullptr, {"settled"}},
        EventCase{"saveAs", [](DocumentCommands &d) { d.saveasdoc(); }, "c.htm", {"replaced", "settled"}},
        EventCase{"saveAsCancelled", [](DocumentCommands &d) { d.saveasdoc(); }, nullptr, {}},
        EventCase{"restore",
                  [](DocumentCommands &d) {
                      // The literal is split because the "c" of "ck" is a hex digit and would be
                      // read as part of the escape before it. The ü takes two bytes, so the size
                      // is 14 for 13 characters.
                      QByteArray text = "<p>zur\xC3\xBC" "ck</p>";
                      // Read before the call, since the swap hands the bytes over and leaves text
                      // with whatever the piece held.
                      const qsizetype size = text.size();
                      d.restore({}, [&text](QByteArray &piece) { piece.swap(text); return true; }, size);
                  },
                  nullptr, {"replaced"}},
        EventCase{"close", [](DocumentCommands &d) { d.closedoc(); }, nullptr, {"replaced", "settled"}},
        EventCase{"quit", [](DocumentCommands &d) { d.quit(); }, nullptr, {"ended"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Both hear the new page, and only the second hears it close; taking off one observer must not
// disturb the other or the order of its events.
TEST_F(DocumentTest, AnObserverTakenOffHearsNoMore)
{
    QStringList log;
    Recorder first(log, QStringLiteral("a"));
    Recorder second(log, QStringLiteral("b"));
    doc.addObserver(&first);
    doc.addObserver(&second);
    doc.newdoc();
    doc.removeObserver(&first);
    doc.closedoc();
    EXPECT_EQ(log, QStringList({"a:replaced", "b:replaced", "a:settled", "b:settled", "b:replaced", "b:settled"}));
    doc.removeObserver(&second);
}

// The notes about an opened page: each stays beside the other until the page goes; a page that
// cannot be opened leaves the open one and its notes as they are.
TEST_F(DocumentTest, APagesNotesStayTogetherUntilThePageGoes)
{
    const QString kEncoding = QStringLiteral("Die Seite gibt UTF-8 an, ist aber kein gültiges UTF-8: als "
                                             "Windows-1252 geöffnet, jedes Byte bleibt erhalten.");
    // The page causes both notes at once: it declares UTF-8 while the single byte FC is not valid
    // UTF-8, and its one line is longer than kSlowLine by more than 10 characters.
    writeBytes(path("lang.htm"),
               "<meta charset=\"utf-8\"><p>f\xFCr " + QByteArray(PageGuard::kSlowLine + 10, 'x') + "</p>");
    openFile(path("lang.htm"));
    const QString both = window.status;
    EXPECT_TRUE(both.startsWith(kEncoding + StatusNotes::kJoin + QStringLiteral("Sehr lange Zeile ("))) << both.toStdString();
    EXPECT_TRUE(both.endsWith(QStringLiteral("Abhilfe: Bearbeiten \u203A Lange Zeilen umbrechen"))) << both.toStdString();

    // The file does not exist and the page is unchanged, so the only message is the error and not
    // the prompt. Notes may be dropped only once the new page has really been read.
    openFile(path("weg.htm"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(doc.docpath(), path("lang.htm"));
    EXPECT_EQ(window.status, both);

    doc.newdoc();
    EXPECT_EQ(window.status, QString());
}

} // namespace
