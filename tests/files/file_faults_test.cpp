// Faults of the file system around Open and Save. Each save either succeeds and keeps the file's
// mode, or says so in a stop message while the old file stays byte for byte and the document stays
// changed; each open either reads the file or says so and leaves the document as it was.
#include "document/DocumentCommands.h"
#include "text/MemoryBuffer.h"
#include "support/Fakes.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorta;
using quorta::testing::FakeFileChooser;
using quorta::testing::FakeMessageBox;
using quorta::testing::FakeWindow;

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCannotDrop = 3; // the child's exit code when the system refuses the unprivileged user

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray raw(const QString &path) { return QFile::encodeName(path); }

struct stat lstatOf(const QString &path)
{
    struct stat st = {};
    if (::lstat(raw(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

mode_t modeOf(const QString &path) { return lstatOf(path).st_mode & 07777; }

// Everything in a folder, hidden entries too: a failed or finished save leaves no temporary file.
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QByteArray sha1Of(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return "<unreadable>";
    return hash.result().toHex();
}

// What a command left behind, in a form that a child process can send back to the test.
struct Observed
{
    bool result = false;
    int changed = -1;
    QString caption;
    QString docpath;
    QString fileName;
    QString text;
    QList<FakeMessageBox::Shown> shown;
};

QByteArray serialized(const Observed &o)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << o.result << o.changed << o.caption << o.docpath << o.fileName << o.text << qint32(o.shown.size());
    for (const FakeMessageBox::Shown &s : o.shown)
        out << s.text << qint32(s.style) << s.title;
    return bytes;
}

Observed deserialized(const QByteArray &bytes)
{
    Observed o;
    QDataStream in(bytes);
    qint32 count = 0;
    in >> o.result >> o.changed >> o.caption >> o.docpath >> o.fileName >> o.text >> count;
    for (qint32 i = 0; i < count; ++i) {
        FakeMessageBox::Shown s;
        qint32 style = 0;
        in >> s.text >> style >> s.title;
        s.style = style;
        o.shown.push_back(s);
    }
    return o;
}

// Lets a test act the moment the dialog closes, between the user's choice and the read.
class RelayChooser final : public FileChooser
{
public:
    explicit RelayChooser(FakeFileChooser &fake) : m_fake(fake) {}

    std::optional<QString> choose(FileRequest &request) override
    {
        std::optional<QString> answer = m_fake.choose(request);
        if (afterChoice)
            afterChoice();
        return answer;
    }

    std::function<void()> afterChoice;

private:
    FakeFileChooser &m_fake;
};

class FaultTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The temporary folder must be removable again when the test ran unprivileged.
        for (const QString &folder : std::as_const(m_lockedFolders))
            ::chmod(raw(folder).constData(), 0755);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    void openFile(const QString &file)
    {
        chooser.answers.push_back(file);
        doc.opendoc();
    }

    void type(const QString &s) { buffer.setSelText(s); }

    Observed observe(bool result) const
    {
        return {result, doc.changed(), window.caption, doc.docpath(), dialog.fileName(), buffer.text(), messages.shown};
    }

    // A folder that the case makes read-only once it has put its files in.
    QString folderToLock(const QString &name)
    {
        const QString folder = path(name);
        EXPECT_TRUE(QDir(dir.path()).mkdir(name));
        m_lockedFolders << folder;
        return folder;
    }

    // Gives a file or folder to the unprivileged user (only root can, and only root needs to).
    static void giveAway(const QString &file)
    {
        if (geteuid() == 0) {
            EXPECT_EQ(::chown(raw(file).constData(), kNobody, kNobody), 0);
        }
    }

    // Runs the command where permission bits count: as root, in a child process that has become
    // user and group 65534; otherwise as the user the test runs as. The child sends back what it
    // observed. Nothing when the system refuses the change of user.
    std::optional<Observed> unprivileged(const std::function<bool()> &command)
    {
        // The child has to reach the files below the temporary folder.
        EXPECT_EQ(::chmod(raw(dir.path()).constData(), 0755), 0);
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "pipe";
            return std::nullopt;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            if (geteuid() == 0
                && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(kCannotDrop);
            const QByteArray bytes = serialized(observe(command()));
            for (qsizetype at = 0; at < bytes.size();) {
                const ssize_t n = ::write(fds[1], bytes.constData() + at, size_t(bytes.size() - at));
                if (n <= 0)
                    ::_exit(1);
                at += n;
            }
            // Without the exit handlers: the parent owns the folder and the leak check.
            ::_exit(0);
        }
        ::close(fds[1]);
        QByteArray bytes;
        char piece[4096];
        for (ssize_t n; (n = ::read(fds[0], piece, sizeof piece)) > 0;)
            bytes.append(piece, n);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop)
            return std::nullopt;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        return deserialized(bytes);
    }

    static void expectSaveRefused(const Observed &after, const Observed &before, const QString &named)
    {
        EXPECT_FALSE(after.result);
        EXPECT_EQ(after.changed, 1);
        EXPECT_EQ(after.caption, before.caption);
        EXPECT_EQ(after.docpath, before.docpath);
        EXPECT_EQ(after.fileName, before.fileName);
        EXPECT_EQ(after.text, before.text);
        ASSERT_EQ(after.shown.size(), before.shown.size() + 1);
        const FakeMessageBox::Shown &shown = after.shown.last();
        EXPECT_EQ(shown.text, QStringLiteral("Die Datei \u201E%1\u201C konnte nicht gespeichert werden.").arg(named));
        EXPECT_EQ(shown.style, MessageBox::OkOnly + MessageBox::StopIcon);
        EXPECT_EQ(shown.title, "Fehler");
    }

    static void expectOpenRefused(const Observed &after, const Observed &before, const QString &named)
    {
        EXPECT_EQ(after.changed, before.changed);
        EXPECT_EQ(after.caption, before.caption);
        EXPECT_EQ(after.docpath, before.docpath);
        EXPECT_EQ(after.fileName, before.fileName);
        EXPECT_EQ(after.text, before.text);
        ASSERT_FALSE(after.shown.isEmpty());
        const FakeMessageBox::Shown &shown = after.shown.last();
        EXPECT_EQ(shown.text, QStringLiteral("Die Datei \u201E%1\u201C konnte nicht ge\u00F6ffnet werden.").arg(named));
        EXPECT_EQ(shown.style, MessageBox::OkOnly + MessageBox::StopIcon);
        EXPECT_EQ(shown.title, "Fehler");
    }

    MemoryBuffer buffer;
    FakeFileChooser chooser;
    RelayChooser relay{chooser};
    CommonDialog dialog{relay};
    FakeMessageBox messages;
    FakeWindow window;
    DocumentCommands doc{buffer, dialog, messages, window};
    QTemporaryDir dir;
    QStringList m_lockedFolders;
};

// ---- Saves that cannot succeed -------------------------------------------------------------

// Where the save aims: the name Save As is given ("" for a plain Save) and the file it writes.
struct Aim
{
    QString saveAs;
    QString file;
};

class RefusedSaveTest;

struct RefusedCase
{
    const char *name;
    bool unprivileged;
    // Prepares the files, opens the document and says where the save goes.
    std::function<Aim(RefusedSaveTest &)> prepare;
    friend void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }
};

class RefusedSaveTest : public FaultTest, public ::testing::WithParamInterface<RefusedCase>
{
public:
    // The helpers of the fixture, for the case table.
    using FaultTest::giveAway;
    using FaultTest::folderToLock;
    using FaultTest::openFile;
    using FaultTest::path;
};

TEST_P(RefusedSaveTest, SaysSoAndKeepsTheOldFile)
{
    const Aim aim = GetParam().prepare(*this);
    type("neu ");
    const QFileInfo target(aim.file);
    const QString folder = target.absolutePath();
    const bool hadFile = target.isFile();
    const bool hadFolder = target.isDir();
    const QByteArray old = hadFile ? readBytes(aim.file) : QByteArray();
    const mode_t oldMode = modeOf(aim.file);
    const QStringList inFolder = entries(folder);
    const Observed before = observe(false);

    const auto command = [this, aim] {
        if (aim.saveAs.isEmpty())
            return doc.savedoc();
        chooser.answers.push_back(aim.saveAs);
        return doc.saveasdoc();
    };
    Observed after;
    if (GetParam().unprivileged) {
        const std::optional<Observed> observed = unprivileged(command);
        if (!observed)
            GTEST_SKIP() << "the system does not let this process become user 65534";
        after = *observed;
    } else {
        after = observe(command());
    }

    expectSaveRefused(after, before, aim.file);
    if (hadFile) {
        EXPECT_EQ(readBytes(aim.file), old);
    }
    EXPECT_EQ(modeOf(aim.file), oldMode);
    EXPECT_EQ(QFileInfo(aim.file).isFile(), hadFile);
    EXPECT_EQ(QFileInfo(aim.file).isDir(), hadFolder);
    EXPECT_EQ(entries(folder), inFolder);
    if (hadFolder) {
        EXPECT_EQ(entries(aim.file), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedSaveTest,
    ::testing::Values(
        RefusedCase{"ReadOnlyFolder", true,
                    [](RefusedSaveTest &t) {
                        const QString folder = t.folderToLock("nur-lesen");
                        const QString file = folder + "/seite.htm";
                        writeBytes(file, "alt");
                        ::chmod(raw(file).constData(), 0666); // the file itself may be written
                        ::chmod(raw(folder).constData(), 0555);
                        t.openFile(file);
                        return Aim{QString(), file};
                    }},
        RefusedCase{"ReadOnlyFile", true,
                    [](RefusedSaveTest &t) {
                        // The user's own file in the user's own folder, marked read-only.
                        const QString folder = t.path("eigen");
                        QDir(folder).mkpath(".");
                        t.giveAway(folder);
                        const QString file = folder + "/seite.htm";
                        writeBytes(file, "alt");
                        t.giveAway(file);
                        ::chmod(raw(file).constData(), 0444);
                        t.openFile(file);
                        return Aim{QString(), file};
                    }},
        RefusedCase{"FolderWhereTheFileShouldBe", false,
                    [](RefusedSaveTest &t) {
                        writeBytes(t.path("a.htm"), "alt");
                        t.openFile(t.path("a.htm"));
                        QDir(t.path("ordner.htm")).mkpath(".");
                        return Aim{t.path("ordner.htm"), t.path("ordner.htm")};
                    }},
        RefusedCase{"MissingFolder", false,
                    [](RefusedSaveTest &t) {
                        // The folder went away while the document was open.
                        QDir(t.path("weg")).mkpath(".");
                        const QString file = t.path("weg/seite.htm");
                        writeBytes(file, "alt");
                        t.openFile(file);
                        QDir(t.path("weg")).removeRecursively();
                        return Aim{QString(), file};
                    }},
        RefusedCase{"NameTooLong", false,
                    [](RefusedSaveTest &t) {
                        writeBytes(t.path("a.htm"), "alt");
                        t.openFile(t.path("a.htm"));
                        const QString name = t.path(QString(252, QLatin1Char('x')) + ".htm"); // 256 bytes
                        return Aim{name, name};
                    }},
        RefusedCase{"NameTooLongInBytesNotInCharacters", false,
                    [](RefusedSaveTest &t) {
                        writeBytes(t.path("a.htm"), "alt");
                        t.openFile(t.path("a.htm"));
                        // 130 characters, 256 bytes in UTF-8.
                        const QString name = t.path(QString(126, QChar(0xE4)) + ".htm");
                        return Aim{name, name};
                    }}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Saves that succeed --------------------------------------------------------------------

struct SavedCase
{
    const char *name;
    QString target;     // the file written, below the test's folder
    bool saveAs;        // false: the target is the open document and Save writes it
    mode_t targetMode;  // of the target before the save; 0: it does not exist yet
    mode_t mode;        // of the target after the save
    friend void PrintTo(const SavedCase &c, std::ostream *os) { *os << c.name; }
};

class SavedTest : public FaultTest, public ::testing::WithParamInterface<SavedCase>
{
protected:
    void SetUp() override { m_umask = ::umask(022); }
    void TearDown() override
    {
        ::umask(m_umask);
        FaultTest::TearDown();
    }
    mode_t m_umask = 0;
};

TEST_P(SavedTest, WritesTheFileAndKeepsItsMode)
{
    const SavedCase &c = GetParam();
    const QString target = path(c.target);
    const QString opened = c.saveAs ? path("a.htm") : target;
    writeBytes(opened, "alt");
    if (c.targetMode != 0) {
        if (c.saveAs)
            writeBytes(target, "anderes");
        ASSERT_EQ(::chmod(raw(target).constData(), c.targetMode), 0);
    }
    openFile(opened);
    type("neu ");

    bool result = false;
    if (c.saveAs) {
        chooser.answers.push_back(target);
        result = doc.saveasdoc();
    } else {
        result = doc.savedoc();
    }

    const QByteArray expected = c.saveAs ? "\r\nneu alt\r\n" : "neu alt\r\n";
    EXPECT_TRUE(result);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    EXPECT_EQ(doc.changed(), 0);
    EXPECT_EQ(doc.docpath(), target);
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + target + ")");
    // The name on disk is the UTF-8 of the name chosen, with nothing added or left behind.
    EXPECT_TRUE(S_ISREG(lstatOf(target).st_mode)) << raw(target).toStdString();
    EXPECT_EQ(readBytes(target), expected);
    EXPECT_EQ(modeOf(target), c.mode) << std::oct << modeOf(target);
    QStringList names{QFileInfo(opened).fileName(), QFileInfo(target).fileName()};
    names.removeDuplicates();
    names.sort();
    EXPECT_EQ(entries(dir.path()), names);

    // The name opens again and gives the text that was written.
    openFile(target);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(buffer.text(), QString::fromLatin1(expected));
    EXPECT_EQ(buffer.selStart(), 0);
    EXPECT_EQ(doc.changed(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SavedTest,
    ::testing::Values(
        SavedCase{"Mode0600", "privat.htm", false, 0600, 0600},
        SavedCase{"Mode0640", "gruppe.htm", false, 0640, 0640},
        SavedCase{"Mode0664", "team.htm", false, 0664, 0664},
        SavedCase{"SaveAsOverAFileKeepsItsMode", "b.htm", true, 0640, 0640},
        SavedCase{"NewFileGetsTheUsualModeLessTheUmask", "neu.htm", true, 0, 0644},
        SavedCase{"Blanks", " mit  Leerzeichen .htm", true, 0, 0644},
        SavedCase{"Quotes", "\"Zitat\" und 'Apostroph' `x`.htm", true, 0, 0644},
        SavedCase{"Umlauts", QString::fromUtf8("Gr\u00F6\u00DFe \u00C4pfel \u00FCber \u20AC.htm"), true, 0, 0644},
        SavedCase{"LeadingDash", "-n.htm", true, 0, 0644},
        SavedCase{"LeadingDashes", "--help.htm", true, 0, 0644},
        SavedCase{"LeadingDashOnSave", "-rf.htm", false, 0644, 0644},
        SavedCase{"LongestName", QString(251, QLatin1Char('x')) + ".htm", true, 0, 0644}, // 255 bytes
        SavedCase{"LongestNameOnSave", QString(251, QLatin1Char('y')) + ".htm", false, 0600, 0600},
        SavedCase{"NameOneTooLongForATemporaryBesideItOnSave", QString(245, QLatin1Char('z')) + ".htm", false, 0640,
                  0640}, // 249 bytes
        SavedCase{"LongestNameInUmlauts", QString(125, QChar(0xFC)) + "x.htm", true, 0, 0644}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Links ---------------------------------------------------------------------------------

TEST_F(FaultTest, SaveThroughASymlinkWritesTheTargetAndKeepsTheLink)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("echt"));
    const QString target = path("echt/seite.htm");
    const QString link = path("verweis.htm");
    writeBytes(target, "alt");
    ASSERT_EQ(::chmod(raw(target).constData(), 0640), 0);
    ASSERT_EQ(::symlink("echt/seite.htm", raw(link).constData()), 0);

    openFile(link);
    type("neu ");
    EXPECT_TRUE(doc.savedoc());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(doc.changed(), 0);
    EXPECT_EQ(doc.docpath(), link);
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + link + ")");
    EXPECT_TRUE(S_ISLNK(lstatOf(link).st_mode));
    EXPECT_EQ(QFile::symLinkTarget(link), target);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    char written[256] = {};
    EXPECT_EQ(::readlink(raw(link).constData(), written, sizeof written - 1), 14);
    EXPECT_STREQ(written, "echt/seite.htm");
    EXPECT_EQ(readBytes(target), "neu alt\r\n");
    EXPECT_EQ(modeOf(target), 0640);
    EXPECT_EQ(entries(dir.path()), QStringList({"echt", "verweis.htm"}));
    EXPECT_EQ(entries(path("echt")), QStringList{"seite.htm"});

    // Save As onto the link's name writes through it too.
    chooser.answers.push_back(link);
    EXPECT_TRUE(doc.saveasdoc());
    EXPECT_TRUE(S_ISLNK(lstatOf(link).st_mode));
    EXPECT_EQ(readBytes(target), "\r\nneu alt\r\n");
    EXPECT_EQ(modeOf(target), 0640);
    EXPECT_EQ(entries(path("echt")), QStringList{"seite.htm"});
}

// Most editors keep a hard link: the other name sees the new text.
TEST_F(FaultTest, SaveOfAHardLinkedFileWritesBothNames)
{
    const QString first = path("eins.htm");
    const QString second = path("zwei.htm");
    writeBytes(first, "ein alter, langer Inhalt");
    ASSERT_EQ(::chmod(raw(first).constData(), 0640), 0);
    ASSERT_EQ(::link(raw(first).constData(), raw(second).constData()), 0);
    const ino_t inode = lstatOf(first).st_ino;

    openFile(first);
    buffer.setText("kurz"); // shorter than before: nothing of the old text may remain
    EXPECT_TRUE(doc.savedoc());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(doc.changed(), 0);
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + first + ")");
    EXPECT_EQ(readBytes(first), "kurz\r\n");
    EXPECT_EQ(readBytes(second), "kurz\r\n");
    EXPECT_EQ(lstatOf(first).st_ino, inode);
    EXPECT_EQ(lstatOf(second).st_nlink, 2u);
    EXPECT_EQ(modeOf(first), 0640);

    const QString longer(100 * 1024, QChar(0x20AC)); // longer than before, and wider in UTF-8
    buffer.setText(longer);
    chooser.answers.push_back(second);
    EXPECT_TRUE(doc.saveasdoc());
    const QByteArray expected = "\r\n" + QByteArray(100 * 1024, '\x80') + "\r\n";
    EXPECT_EQ(readBytes(first), expected);
    EXPECT_EQ(readBytes(second), expected);
    EXPECT_EQ(lstatOf(second).st_ino, inode);
    EXPECT_EQ(modeOf(second), 0640);
    EXPECT_EQ(entries(dir.path()), QStringList({"eins.htm", "zwei.htm"}));
}

// A small tmpfs, mounted for one test.
class SmallDiskTest : public FaultTest
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        mnt = dir.filePath("klein");
        ASSERT_TRUE(QDir(dir.path()).mkdir("klein"));
        if (::mount("tmpfs", raw(mnt).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "tmpfs mount not permitted here";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount(raw(mnt).constData());
        FaultTest::TearDown();
    }
    static unsigned long freeBlocks(const QString &folder)
    {
        struct statvfs vfs = {};
        ::statvfs(raw(folder).constData(), &vfs);
        return vfs.f_bfree;
    }
    QString mnt;
    bool mounted = false;
};

// Writing a hard-linked file where it is must not cost the old text when the disk is full.
TEST_F(SmallDiskTest, HardLinkedFileOnAFullDiskKeepsItsTextUnderBothNames)
{
    const QString first = mnt + "/eins.htm";
    const QString second = mnt + "/zwei.htm";
    writeBytes(first, "alter Inhalt");
    ASSERT_EQ(::link(raw(first).constData(), raw(second).constData()), 0);
    openFile(first);
    type(QString(200 * 1024, QLatin1Char('x')));
    const QString caption = window.caption;
    const unsigned long free = freeBlocks(mnt);

    EXPECT_FALSE(doc.savedoc());
    EXPECT_EQ(readBytes(first), "alter Inhalt");
    EXPECT_EQ(readBytes(second), "alter Inhalt");
    EXPECT_EQ(lstatOf(first).st_size, 12);
    EXPECT_EQ(lstatOf(second).st_nlink, 2u);
    EXPECT_EQ(freeBlocks(mnt), free); // nothing kept reserved after the refusal
    EXPECT_EQ(doc.changed(), 1);
    EXPECT_EQ(window.caption, caption);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Die Datei \u201E%1\u201C konnte nicht gespeichert werden.").arg(first));
    EXPECT_EQ(messages.shown[0].style, MessageBox::StopIcon);
    EXPECT_EQ(messages.shown[0].title, "Fehler");
    EXPECT_EQ(entries(mnt), QStringList({"eins.htm", "zwei.htm"}));

    // What fits is written, under both names.
    buffer.setText(QString(16 * 1024, QLatin1Char('y')));
    EXPECT_TRUE(doc.savedoc());
    EXPECT_EQ(readBytes(second), QByteArray(16 * 1024, 'y') + "\r\n");
    EXPECT_EQ(lstatOf(first).st_nlink, 2u);
}

// ---- Opens that cannot succeed -------------------------------------------------------------

// Frees an open that waits on a FIFO after a while, so that a hang fails the case rather than
// holding the run: a reader stuck in open() gets a writer, one stuck in read() the end of the data.
class FifoRescue
{
public:
    explicit FifoRescue(const QString &fifo) : m_path(raw(fifo)), m_thread([this] { watch(); }) {}
    ~FifoRescue() { stop(); }

    // A writer end the case holds open, so that a blocking read would find no data and no end.
    void holdWriter() { m_writer = ::open(m_path.constData(), O_RDWR | O_CLOEXEC); }
    // True when the open had to be freed.
    bool stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        closeWriter();
        return m_rescued;
    }

private:
    void closeWriter()
    {
        if (const int fd = m_writer.exchange(-1); fd >= 0)
            ::close(fd);
    }

    void watch()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (m_done)
            return;
        m_rescued = true;
        closeWriter();
        while (!m_done) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    QByteArray m_path;
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_rescued = false;
    std::atomic<int> m_writer = -1;
    std::thread m_thread;
};

class RefusedOpenTest;

struct RefusedOpenCase
{
    const char *name;
    bool unprivileged;
    // Prepares what the user picks; may arrange for it to change once the dialog has closed.
    std::function<QString(RefusedOpenTest &)> prepare;
    friend void PrintTo(const RefusedOpenCase &c, std::ostream *os) { *os << c.name; }
};

class RefusedOpenTest : public FaultTest, public ::testing::WithParamInterface<RefusedOpenCase>
{
public:
    using FaultTest::path;
    using FaultTest::relay;

    // Set by the cases that put a FIFO where the page is.
    std::unique_ptr<FifoRescue> rescue;
};

TEST_P(RefusedOpenTest, SaysSoAtOnceAndChangesNothing)
{
    writeBytes(path("a.htm"), "alt");
    openFile(path("a.htm"));
    type("x");
    const QString chosen = GetParam().prepare(*this);
    const Observed before = observe(false);

    messages.answers = {MessageBox::No}; // the changed document may go
    const auto command = [this, chosen] {
        openFile(chosen);
        return true;
    };
    Observed after;
    if (GetParam().unprivileged) {
        const std::optional<Observed> observed = unprivileged(command);
        if (!observed)
            GTEST_SKIP() << "the system does not let this process become user 65534";
        after = *observed;
    } else {
        after = observe(command());
    }

    if (rescue) {
        EXPECT_FALSE(rescue->stop()) << "the open waited on the FIFO";
    }
    ASSERT_EQ(after.shown.size(), 2);
    EXPECT_EQ(after.shown[0].text, "Dieses Dokument wurde verändert. Änderungen speichern?");
    expectOpenRefused(after, before, chosen);
    EXPECT_EQ(after.text, "xalt");
    EXPECT_EQ(after.changed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedOpenTest,
    ::testing::Values(
        RefusedOpenCase{"Unreadable", true,
                        [](RefusedOpenTest &t) {
                            const QString file = t.path("geheim.htm");
                            writeBytes(file, "geheim");
                            ::chmod(raw(file).constData(), 0000);
                            return file;
                        }},
        RefusedOpenCase{"VanishesBetweenTheDialogAndTheRead", false,
                        [](RefusedOpenTest &t) {
                            const QString file = t.path("gleich-weg.htm");
                            writeBytes(file, "da");
                            t.relay.afterChoice = [file] { QFile::remove(file); };
                            return file;
                        }},
        RefusedOpenCase{"ReplacedByAFolderBetweenTheDialogAndTheRead", false,
                        [](RefusedOpenTest &t) {
                            const QString file = t.path("bald-ordner.htm");
                            writeBytes(file, "da");
                            t.relay.afterChoice = [file] {
                                QFile::remove(file);
                                QDir(file).mkpath(".");
                            };
                            return file;
                        }},
        RefusedOpenCase{"SymlinkToAFifo", false,
                        [](RefusedOpenTest &t) {
                            const QString fifo = t.path("rohr");
                            const QString link = t.path("rohr.htm");
                            ::mkfifo(raw(fifo).constData(), 0600);
                            ::symlink(raw(fifo).constData(), raw(link).constData());
                            t.rescue = std::make_unique<FifoRescue>(fifo);
                            return link;
                        }},
        RefusedOpenCase{"FifoWithAWriterInPlaceOfALargePage", false,
                        [](RefusedOpenTest &t) {
                            // Large enough for the guard to count its breaks ahead, when it was a
                            // file; then a FIFO that would give neither data nor an end.
                            const QString file = t.path("gross-rohr.htm");
                            writeBytes(file, QByteArray(2 * 1000 * 1000, 'x'));
                            t.relay.afterChoice = [&t, file] {
                                QFile::remove(file);
                                ::mkfifo(raw(file).constData(), 0600);
                                t.rescue = std::make_unique<FifoRescue>(file);
                                t.rescue->holdWriter();
                            };
                            return file;
                        }},
        RefusedOpenCase{"SymlinkToADevice", false,
                        [](RefusedOpenTest &t) {
                            const QString link = t.path("null.htm");
                            ::symlink("/dev/zero", raw(link).constData());
                            return link;
                        }},
        RefusedOpenCase{"DanglingSymlink", false,
                        [](RefusedOpenTest &t) {
                            const QString link = t.path("ins-leere.htm");
                            ::symlink("fehlt.htm", raw(link).constData());
                            return link;
                        }}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Opens of unusual content --------------------------------------------------------------

struct ContentCase
{
    const char *name;
    QByteArray bytes;
    QString begins; // the first characters of the text, as the code page gives them
    friend void PrintTo(const ContentCase &c, std::ostream *os) { *os << c.name; }
};

class ContentTest : public FaultTest, public ::testing::WithParamInterface<ContentCase>
{};

TEST_P(ContentTest, OpensByteForByteAndSavesTheSameBytes)
{
    const ContentCase &c = GetParam();
    writeBytes(path("datei.htm"), c.bytes);
    openFile(path("datei.htm"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(buffer.length(), c.bytes.size());
    EXPECT_EQ(buffer.textRange(0, int(c.begins.size())), c.begins);
    EXPECT_EQ(buffer.selStart(), 0);
    EXPECT_EQ(buffer.selLength(), 0);
    EXPECT_EQ(doc.changed(), 0);
    EXPECT_EQ(doc.docpath(), path("datei.htm"));
    EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + path("datei.htm") + ")");

    EXPECT_TRUE(doc.savedoc());
    EXPECT_EQ(readBytes(path("datei.htm")), c.bytes + "\r\n");
}

// The smallest PNG: one transparent pixel.
const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4"
                                            "890000000d49444154789c6360000002000100e521bc330000000049454e44ae426082");

INSTANTIATE_TEST_SUITE_P(
    Faults, ContentTest,
    ::testing::Values(ContentCase{"NulBytes", QByteArray(4096, '\0'), QString(16, QChar(0))},
                      ContentCase{"Png", kPng, QString::fromUtf8("\u2030PNG\r\n\x1A\n")}),
    [](const auto &info) { return std::string(info.param.name); });

// Large files are written once per test in pieces, never held whole by the test.
class LargeFileTest : public FaultTest
{
protected:
    // Writes count pieces of the pattern and returns the hash of the file plus the CR LF a save adds.
    QByteArray writePattern(const QString &file, const QByteArray &pattern, qsizetype count)
    {
        QFile f(file);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray piece;
        for (qsizetype i = 0; i < (1 << 20) / pattern.size(); ++i)
            piece += pattern;
        const qsizetype perPiece = piece.size() / pattern.size();
        for (qsizetype written = 0; written < count; written += perPiece) {
            const QByteArray part = piece.first(std::min(perPiece, count - written) * pattern.size());
            EXPECT_EQ(f.write(part), part.size());
            hash.addData(part);
        }
        hash.addData(QByteArrayView("\r\n"));
        return hash.result().toHex();
    }

    void openSaveAndCompare(const QString &file, const QByteArray &pattern, qsizetype count, const QByteArray &sha1)
    {
        const qsizetype size = pattern.size() * count;
        openFile(file);
        EXPECT_TRUE(messages.shown.isEmpty());
        ASSERT_EQ(buffer.length(), size);
        const QString decoded = QString::fromLatin1(pattern); // the pattern keeps to Latin-1 letters
        EXPECT_EQ(buffer.textRange(0, int(pattern.size())), decoded);
        EXPECT_EQ(buffer.textRange(int(size / 2 / pattern.size() * pattern.size()), int(pattern.size())), decoded);
        EXPECT_EQ(buffer.textRange(int(size - pattern.size()), int(pattern.size())), decoded);
        EXPECT_EQ(doc.changed(), 0);
        EXPECT_EQ(buffer.selStart(), 0);
        EXPECT_EQ(window.caption, "Quorta HTML Assistent (" + file + ")");

        EXPECT_TRUE(doc.savedoc());
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(lstatOf(file).st_size, size + 2);
        EXPECT_EQ(sha1Of(file), sha1);
        EXPECT_EQ(entries(dir.path()), QStringList{QFileInfo(file).fileName()});
        buffer.setText(QString());
        QFile::remove(file);
    }
};

TEST_F(LargeFileTest, TwoHundredMegabytesOpenAndSaveWhole)
{
    const QByteArray line = "<p>Zeile mit Umlauten \xE4\xF6\xFC und \xDF, gleich lang..............</p>\r\n"; // 64 bytes
    ASSERT_EQ(line.size(), 64);
    const qsizetype count = 200 * (1 << 20) / line.size();
    const QString file = path("gross.htm");
    const QByteArray sha1 = writePattern(file, line, count);
    ASSERT_EQ(lstatOf(file).st_size, 200 * (1 << 20));
    openSaveAndCompare(file, line, count, sha1);
}

// A line this long is too long to lay out: it opens broken between its tags, as a changed page
// whose file stays as it is until the save writes what the page shows.
TEST_F(LargeFileTest, TenMegabytesOnOneLineOpenBrokenAtTagsAndSaveAsShown)
{
    const QByteArray word = "<b>Wort\xE9</b>"; // 12 bytes, no line end anywhere
    const qsizetype count = 10 * (1 << 20) / word.size();
    const QString file = path("zeile.htm");
    writePattern(file, word, count);
    const QByteArray before = sha1Of(file);
    openFile(file);
    EXPECT_TRUE(messages.shown.isEmpty());
    const QByteArray line = word + "\r\n";
    ASSERT_EQ(buffer.length(), count * line.size() - 2);
    const QString decoded = QString::fromLatin1(line);
    EXPECT_EQ(buffer.textRange(0, int(line.size())), decoded);
    EXPECT_EQ(buffer.textRange(int(count / 2 * line.size()), int(line.size())), decoded);
    EXPECT_EQ(buffer.textRange(int((count - 1) * line.size()), int(line.size())), QString::fromLatin1(word));
    EXPECT_EQ(doc.changed(), 1);
    EXPECT_EQ(buffer.selStart(), 0);
    EXPECT_EQ(sha1Of(file), before) << "the file is untouched before the save";

    QCryptographicHash shown(QCryptographicHash::Sha1);
    for (qsizetype i = 0; i < count; ++i)
        shown.addData(line);
    EXPECT_TRUE(doc.savedoc());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(lstatOf(file).st_size, count * line.size());
    EXPECT_EQ(sha1Of(file), shown.result().toHex());
    EXPECT_EQ(doc.changed(), 0);
}

} // namespace
