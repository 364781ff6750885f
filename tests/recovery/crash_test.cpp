// Edits in a child program that is then killed with SIGKILL come back byte for byte at the next
// start, with the caret, as a changed page: new and opened pages, umlauts and characters outside
// the BMP, an undo in between, a large paste, a 100 MB page.
#include "document/DocumentCommands.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "recovery/JournalFolder.h"
#include "recovery/RecoveryOffer.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorta;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the child up to its "ready", then kills it; false when it never got there.
bool runAndKill(const QString &folder, const char *which, const QString &work)
{
    int out[2];
    if (::pipe(out) != 0)
        return false;
    const QByteArray f = QFile::encodeName(folder), w = QFile::encodeName(work);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::execl(QUORTA_RECOVERY_CHILD, QUORTA_RECOVERY_CHILD, f.constData(), which, w.constData(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    QByteArray said;
    pollfd p{out[0], POLLIN, 0};
    // Generous: the 100 MB page under the sanitizers takes its time.
    while (!said.contains("ready\n") && ::poll(&p, 1, 240 * 1000) > 0) {
        char piece[64];
        const ssize_t n = ::read(out[0], piece, sizeof piece);
        if (n <= 0)
            break;
        said.append(piece, n);
    }
    ::close(out[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return said.contains("ready\n") && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct CrashCase
{
    const char *name;
    bool opened;
    friend void PrintTo(const CrashCase &c, std::ostream *os) { *os << c.name; }
};

class Crash : public ::testing::TestWithParam<CrashCase>
{
};

TEST_P(Crash, TheNextStartBringsEveryEditBack)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("state/quorta");
    const QString file = dir.filePath("seite.htm");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<p>Gr\xFC\xDF" "e</p>\r\n<p>\x80</p>");
    }
    ASSERT_TRUE(runAndKill(folder, GetParam().name, dir.path()));
    const QByteArray expected = readAll(dir.filePath("expected.bin"));
    const QList<QByteArray> caret = readAll(dir.filePath("expected.caret")).split(' ');
    ASSERT_EQ(caret.size(), 2);
    ASSERT_FALSE(journalFolder::staleJournals(folder).empty());

    TextArea area;
    ScintillaBuffer buffer(area);
    quorta::testing::FakeFileChooser chooser;
    CommonDialog dialog(chooser);
    quorta::testing::FakeMessageBox messages;
    quorta::testing::FakeWindow window;
    DocumentCommands doc(buffer, dialog, messages, window);
    messages.answers = {MessageBox::Yes};
    RecoveryOffer(folder, messages, doc).run();

    ASSERT_EQ(messages.shown.size(), 1);
    QByteArray restored;
    buffer.writeContent([&restored](QByteArrayView piece) { restored += piece; return true; });
    EXPECT_EQ(restored.size(), expected.size());
    EXPECT_TRUE(restored == expected) << "the restored text differs";
    EXPECT_EQ(buffer.selStart(), caret[0].toInt());
    EXPECT_EQ(buffer.selLength(), caret[1].toInt());
    EXPECT_EQ(doc.changed(), 1);
    EXPECT_EQ(doc.docpath(), GetParam().opened ? file : QString());
    EXPECT_EQ(window.caption, GetParam().opened ? "Quorta HTML Assistent (" + file + ")"
                                                : QStringLiteral("Quorta HTML Assistent (Unbenannt)"));
    EXPECT_EQ(window.status, QString());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(All, Crash,
                         ::testing::Values(CrashCase{"new", false}, CrashCase{"opened", true},
                                           CrashCase{"umlauts", false}, CrashCase{"undo", false},
                                           CrashCase{"paste", false}, CrashCase{"large", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char **argv)
{
    // Also when ctest lists the tests, which it does without the tests' environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
