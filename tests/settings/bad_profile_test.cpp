// A profile that cannot serve as one: the real main window still starts with an empty browser
// path, and Exit still ends the program without a box. Each start runs in a child process, so a
// read that blocks (a FIFO) is caught by a time limit instead of freezing the test, and a start
// without the superuser's rights can drop them for good.
#include "app/DialogCommands.h"
#include "app/MainWindow.h"
#include "settings/qt/OptionsHost.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <ostream>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace quorta;

namespace {

constexpr uid_t kNobody = 65534;
// A start and an exit take a few seconds under the sanitizers; a blocked read takes forever.
constexpr auto kChildLimit = std::chrono::seconds(60);

// Every byte of the literal, the NULs included.
template <size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

const QByteArray kValidProfile = "[Quorta]\nBrowserPath=/usr/bin/firefox\n";
const QByteArray kGarbage = bytes("\xff\xfe\0\x01[[[\n=== \x01\x7f\n\0\0[Quorta\nBrowserPath\n\x80\xc3");

// The valid profile as UTF-16 with its byte order mark, as some editors save it.
QByteArray utf16Profile()
{
    const QString text = QString::fromUtf8(kValidProfile);
    return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(text.utf16()), 2 * text.size());
}

// What one start and Exit of the main window showed, as the child saw it.
struct Outcome
{
    bool finished = false;     // false: the child had to be killed
    bool cannotDrop = false;   // root's rights could not be given up on this machine
    int exitCode = -1;
    QString browserBox;
    int ended = 0;             // how often the program's end ran
    QStringList modals;        // every modal window that came up, closed by the watcher
    bool modalAfterStart = false;
    bool modalAfterExit = false;
    QStringList profileWarnings;  // Qt's warnings that name the profile
    QString rawReport;
};

void writeLine(int fd, const QString &key, const QString &value)
{
    QByteArray line = key.toUtf8() + '=' + value.toUtf8().replace('\n', ' ') + '\n';
    for (qsizetype at = 0; at < line.size();) {
        const ssize_t n = ::write(fd, line.constData() + at, size_t(line.size() - at));
        if (n <= 0)
            return;
        at += n;
    }
}

int g_reportFd = -1;

void recordQtMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String("quorta.ini")))
        writeLine(g_reportFd, QStringLiteral("warning"), message);
}

// The child's whole life: an application, the main window started as the program starts it,
// then File › Beenden. Anything modal that comes up on the way is written down and closed.
int startAndExit(int fd)
{
    g_reportFd = fd;
    qInstallMessageHandler(recordQtMessage);
    int argc = 1;
    char name[] = "bad_profile_test";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);

    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [fd] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        QString what = QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ')
                       + modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            what += QStringLiteral(": ") + box->text();
        writeLine(fd, QStringLiteral("modal"), what);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    watcher.start();

    int ended = 0;
    {
        MainWindow window;
        window.setEndProgram([&ended] { ++ended; });
        window.load({});
        QTest::qWait(20);
        writeLine(fd, QStringLiteral("browser"), window.dialogs().options().browserBox());
        writeLine(fd, QStringLiteral("modalAfterStart"),
                  QString::number(QApplication::activeModalWidget() != nullptr));

        window.entry(QStringLiteral("quit"))->trigger();
        QTest::qWait(20);
        writeLine(fd, QStringLiteral("modalAfterExit"),
                  QString::number(QApplication::activeModalWidget() != nullptr));
    }
    writeLine(fd, QStringLiteral("ended"), QString::number(ended));
    return 0;
}

// Rights of the user nobody for good: no way back to root within the child.
bool dropRights()
{
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0
           && setuid(0) != 0;
}

Outcome parse(const QByteArray &report)
{
    Outcome o;
    o.rawReport = QString::fromUtf8(report);
    for (const QByteArray &line : report.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        if (key == "browser")
            o.browserBox = value;
        else if (key == "ended")
            o.ended = value.toInt();
        else if (key == "modal")
            o.modals << value;
        else if (key == "modalAfterStart")
            o.modalAfterStart = value == QLatin1String("1");
        else if (key == "modalAfterExit")
            o.modalAfterExit = value == QLatin1String("1");
        else if (key == "cannotDrop")
            o.cannotDrop = true;
        else if (key == "warning")
            o.profileWarnings << value;
    }
    return o;
}

// One program start with this configuration folder, in a child; as nobody when asked and when
// the test runs as root (without root the permission bits already bind the child).
Outcome runChild(const QString &configDir, const QString &homeDir, bool asNobody)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        ::close(fds[0]);
        if (asNobody && geteuid() == 0 && !dropRights()) {
            writeLine(fds[1], QStringLiteral("cannotDrop"), QStringLiteral("1"));
            _exit(90);
        }
        setenv("XDG_CONFIG_HOME", QFile::encodeName(configDir).constData(), 1);
        setenv("HOME", QFile::encodeName(homeDir).constData(), 1);
        const QByteArray runtime = QFile::encodeName(homeDir) + "/run-" + QByteArray::number(getuid());
        ::mkdir(runtime.constData(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const int code = startAndExit(fds[1]);
        ::close(fds[1]);
        std::fflush(nullptr);
        // The parent's cleanup is not the child's to run.
        _exit(code);
    }
    ::close(fds[1]);

    QByteArray report;
    const auto deadline = std::chrono::steady_clock::now() + kChildLimit;
    bool open = true;
    while (open && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n <= 0)
            open = false;
        else
            report.append(chunk, n);
    }
    ::close(fds[0]);

    int status = 0;
    pid_t done = 0;
    while (std::chrono::steady_clock::now() < deadline && (done = waitpid(pid, &status, WNOHANG)) == 0)
        usleep(20000);
    Outcome o = parse(report);
    if (done != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        o.rawReport += QStringLiteral("(killed after the time limit)");
        return o;
    }
    o.finished = true;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return o;
}

// How the configuration folder is laid out before the start.
enum class Layout {
    File,              // quorta.ini holds the case's bytes
    Folder,            // quorta.ini is a folder
    Fifo,              // quorta.ini is a named pipe that no one writes to
    DanglingLink,      // quorta.ini links to a file in a folder that does not exist
    LinkLoop,          // quorta.ini links to itself
    DeviceLink,        // quorta.ini links to a character device
    Nothing,           // no quorta.ini at all
};

// Where the rights come from.
enum class Rights {
    Full,              // the test's own user
    FileUnreadable,    // quorta.ini mode 0000, the start as nobody
    FolderReadOnly,    // folder mode 0555, the start as nobody
    ReadOnlyMount,     // the folder is a tmpfs remounted read-only
};

struct BadProfileCase
{
    const char *label;
    Layout layout;
    QByteArray bytes;      // for Layout::File
    Rights rights;
    QString browserBox;    // the box after start-up
    bool bytesKept;        // the profile's bytes are the same after Exit
};

void PrintTo(const BadProfileCase &c, std::ostream *os) { *os << c.label; }

class BadProfileTest : public ::testing::TestWithParam<BadProfileCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // nobody must reach the folders; only the case's own obstacle may stop it.
        ASSERT_EQ(::chmod(QFile::encodeName(m_root.path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("config")));
        ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("home")));
        ASSERT_EQ(::chmod(QFile::encodeName(m_home).constData(), 0777), 0);
    }
    void TearDown() override
    {
        if (m_mounted)
            umount(QFile::encodeName(m_config).constData());
        ::chmod(QFile::encodeName(m_config).constData(), 0755);
        ::chmod(QFile::encodeName(m_profile).constData(), 0644);
    }

    // Mounts a small tmpfs on the configuration folder; false (and the test skipped) when this
    // machine does not allow it.
    bool mountTmpfs()
    {
        if (geteuid() != 0)
            return false;
        if (mount("tmpfs", QFile::encodeName(m_config).constData(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            return false;
        m_mounted = true;
        return true;
    }
    bool remountReadOnly()
    {
        return mount("tmpfs", QFile::encodeName(m_config).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                     "size=64k,mode=0755") == 0;
    }

    void lay(const BadProfileCase &c)
    {
        const QByteArray profile = QFile::encodeName(m_profile);
        switch (c.layout) {
        case Layout::File: {
            QFile file(m_profile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(c.bytes), c.bytes.size());
            break;
        }
        case Layout::Folder:
            ASSERT_TRUE(QDir(m_config).mkdir(QStringLiteral("quorta.ini")));
            break;
        case Layout::Fifo:
            ASSERT_EQ(mkfifo(profile.constData(), 0644), 0);
            break;
        case Layout::DanglingLink:
            ASSERT_EQ(symlink(QFile::encodeName(m_root.filePath(QStringLiteral("fehlt/quorta.ini"))).constData(),
                              profile.constData()),
                      0);
            break;
        case Layout::LinkLoop:
            ASSERT_EQ(symlink("quorta.ini", profile.constData()), 0);
            break;
        case Layout::DeviceLink: {
            // Root gets a zero device of the test's own: a regression would replace that one,
            // not the system's.
            QByteArray device = QFile::encodeName(m_root.filePath(QStringLiteral("null")));
            if (mknod(device.constData(), S_IFCHR | 0644, makedev(1, 5)) != 0) {
                ASSERT_NE(geteuid(), 0u);
                device = "/dev/zero";
            }
            ASSERT_EQ(symlink(device.constData(), profile.constData()), 0);
            break;
        }
        case Layout::Nothing:
            break;
        }
    }

    // The folder's entries and the profile's bytes, to see that nothing was written.
    QString snapshot() const
    {
        QString s = QDir(m_config).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                        .join(QLatin1Char(','));
        struct stat target {};
        if (::stat(QFile::encodeName(m_profile).constData(), &target) == 0)
            s += S_ISCHR(target.st_mode) ? QStringLiteral(" | leads to a device") : QStringLiteral(" | leads somewhere");
        QFileInfo info(m_profile);
        s += QStringLiteral(" | type=") + (info.isSymLink() ? QStringLiteral("link")
                                           : info.isDir()   ? QStringLiteral("dir")
                                           : info.isFile()  ? QStringLiteral("file")
                                           : info.exists()  ? QStringLiteral("other")
                                                            : QStringLiteral("none"));
        if (info.isFile() && !info.isSymLink()) {
            QFile file(m_profile);
            if (file.open(QIODevice::ReadOnly))
                s += QStringLiteral(" bytes=") + QString::fromLatin1(file.readAll().toHex());
        }
        return s;
    }

    QTemporaryDir m_root;
    QString m_config = m_root.filePath(QStringLiteral("config"));
    QString m_home = m_root.filePath(QStringLiteral("home"));
    QString m_profile = m_config + QStringLiteral("/quorta.ini");
    bool m_mounted = false;
};

void expectQuietStartAndExit(const Outcome &o, const QString &browserBox)
{
    ASSERT_TRUE(o.finished) << "start-up or exit hung: " << o.rawReport.toStdString();
    EXPECT_EQ(o.exitCode, 0) << o.rawReport.toStdString();
    EXPECT_EQ(o.browserBox, browserBox);
    EXPECT_EQ(o.ended, 1) << "Exit did not end the program";
    EXPECT_EQ(o.modals, QStringList());
    EXPECT_FALSE(o.modalAfterStart);
    EXPECT_FALSE(o.modalAfterExit);
    EXPECT_EQ(o.profileWarnings, QStringList());
}

TEST_P(BadProfileTest, StartsWithTheBrowserPathItCanReadAndExitsQuietly)
{
    const BadProfileCase &c = GetParam();
    const bool asNobody = c.rights == Rights::FileUnreadable || c.rights == Rights::FolderReadOnly;
    if (c.rights == Rights::ReadOnlyMount && !mountTmpfs())
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    ASSERT_NO_FATAL_FAILURE(lay(c));
    if (c.rights == Rights::FileUnreadable) {
        ASSERT_EQ(::chmod(QFile::encodeName(m_profile).constData(), 0), 0);
    }
    if (c.rights == Rights::FolderReadOnly) {
        ASSERT_EQ(::chmod(QFile::encodeName(m_config).constData(), 0555), 0);
    }
    if (c.rights == Rights::ReadOnlyMount) {
        ASSERT_TRUE(remountReadOnly());
    }
    const QString before = snapshot();

    const Outcome first = runChild(m_config, m_home, asNobody);
    if (first.cannotDrop)
        GTEST_SKIP() << "the user nobody is not available here";
    ASSERT_NO_FATAL_FAILURE(expectQuietStartAndExit(first, c.browserBox));
    if (c.bytesKept) {
        EXPECT_EQ(snapshot(), before);
    }

    // Whatever the first exit left behind must not hinder the next start either.
    const Outcome second = runChild(m_config, m_home, asNobody);
    expectQuietStartAndExit(second, c.browserBox);
    if (c.bytesKept) {
        EXPECT_EQ(snapshot(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, BadProfileTest,
    ::testing::Values(
        BadProfileCase{"binary garbage", Layout::File, kGarbage, Rights::Full, QString(), false},
        BadProfileCase{"a valid profile in UTF-16", Layout::File, utf16Profile(), Rights::Full, QString(), false},
        BadProfileCase{"one megabyte without a line end", Layout::File, QByteArray(1 << 20, '['), Rights::Full,
                       QString(), false},
        BadProfileCase{"a folder named quorta.ini", Layout::Folder, {}, Rights::Full, QString(), true},
        BadProfileCase{"a FIFO named quorta.ini", Layout::Fifo, {}, Rights::Full, QString(), true},
        BadProfileCase{"a dangling symlink", Layout::DanglingLink, {}, Rights::Full, QString(), true},
        // A link that leads nowhere holds nothing to lose; the exit may put a file in its place.
        BadProfileCase{"a symlink to itself", Layout::LinkLoop, {}, Rights::Full, QString(), false},
        BadProfileCase{"a symlink to a device", Layout::DeviceLink, {}, Rights::Full, QString(), true},
        BadProfileCase{"an unreadable file", Layout::File, kValidProfile, Rights::FileUnreadable, QString(), true},
        BadProfileCase{"a read-only folder without a profile", Layout::Nothing, {}, Rights::FolderReadOnly,
                       QString(), true},
        BadProfileCase{"garbage in a read-only folder", Layout::File, kGarbage, Rights::FolderReadOnly, QString(),
                       true},
        BadProfileCase{"a readable profile in a read-only folder", Layout::File, kValidProfile,
                       Rights::FolderReadOnly, QStringLiteral("/usr/bin/firefox"), true},
        BadProfileCase{"garbage on a read-only file system", Layout::File, kGarbage, Rights::ReadOnlyMount,
                       QString(), true},
        BadProfileCase{"a read-only file system without a profile", Layout::Nothing, {}, Rights::ReadOnlyMount,
                       QString(), true}));

} // namespace
