/*
 * Starts a stub script through previewdoc() and ProcessStarter and checks what reaches it.
 * StubBrowser copies the script into a temporary folder and reads back the arguments recorded in
 * args.out beside it. One table holds paths with blanks, quotes and shell characters that must
 * arrive unchanged, the other holds programs whose start must be reported as failed.
 */
#include "platform/ProcessStarter.h"
#include "settings/BrowserPath.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <thread>

// Readable QString values in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace quorta;

namespace {

// The stub script copied into a folder of its own, as a browser the preview can start.
class StubBrowser
{
public:
    // "%1" in the folder stands for the temporary folder itself.
    explicit StubBrowser(const QString &folderPattern, bool executable = true)
    {
        // The pattern is copied because replace() works in place. The inserted path brings its own
        // slashes, so one pattern can become several nested folders, which mkpath() creates
        // together.
        const QString folder = QString(folderPattern).replace(QStringLiteral("%1"), m_dir.path());
        // Leaves m_program empty, which the tests assert against before they use the stub.
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(folder))
            return;
        m_program = m_dir.path() + QLatin1Char('/') + folder + QStringLiteral("/browser");
        if (!QFile::copy(QStringLiteral(QUORTA_STUB_BROWSER), m_program))
            m_program.clear();
        // Set explicitly because a copied file takes over the permissions of its source, which
        // would leave the script executable in the case that needs it not to be.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QFile::setPermissions(m_program, permissions);
    }

    QString program() const { return m_program; }
    QString tempPath() const { return m_dir.path(); }
    QString outputPath() const { return QFileInfo(m_program).path() + QStringLiteral("/args.out"); }

    // The arguments the stub received, once it has written them; nothing if it never does.
    std::optional<QStringList> waitForArguments(qint64 limitMs = 60000) const
    {
        // The stub runs in its own process and may write after the start has returned, hence the
        // polling every 10 ms. When the limit passes without a file, recordedArguments() returns
        // nullopt.
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(outputPath()) && timer.elapsed() < limitMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return recordedArguments();
    }

    std::optional<QStringList> recordedArguments() const
    {
        QFile file(outputPath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QStringList arguments;
        // NUL cannot occur inside an argument, so blanks and line breaks survive. Two arguments a
        // and b split into a, b and an empty piece. An empty file splits into one empty piece and
        // so gives an empty list, which differs from nullopt for a file that cannot be opened.
        for (const QByteArray &argument : file.readAll().split('\0'))
            arguments << QString::fromUtf8(argument);
        arguments.removeLast();  // after the last terminating NUL
        return arguments;
    }

private:
    QTemporaryDir m_dir;
    QString m_program;
};

struct StartCase
{
    const char *label;
    QString folder;   // where the browser lies below the temporary folder; "%1" stands for it
    QString docpath;  // "%1" stands for the temporary folder
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.label; }

// Holds no state: each case makes its own StubBrowser and temporary folder, so a marker left by
// one case cannot affect another.
class StartTable : public ::testing::TestWithParam<StartCase> {};

// Whatever a path holds reaches the browser as one argument, and none of it is run.
TEST_P(StartTable, TheDocumentArrivesAsOneArgumentExactly)
{
    const StartCase &c = GetParam();
    StubBrowser browser(c.folder);
    ASSERT_FALSE(browser.program().isEmpty());
    const QString docpath = QString(c.docpath).replace(QStringLiteral("%1"), browser.tempPath());
    // The touch commands in the table name this file, so it would appear if a shell interpreted
    // the path.
    const QString marker = browser.tempPath() + QStringLiteral("/ran");
    ProcessStarter starter;

    ASSERT_TRUE(previewdoc(starter, browser.program(), docpath));

    const std::optional<QStringList> arguments = browser.waitForArguments();
    ASSERT_TRUE(arguments.has_value()) << "the stub browser never wrote its arguments";
    // An empty document path must lead to no argument at all, not to one empty argument.
    EXPECT_EQ(*arguments, docpath.isEmpty() ? QStringList() : QStringList{docpath});
    EXPECT_FALSE(QFileInfo::exists(marker)) << "part of a path was run as a command";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StartTable,
    ::testing::Values(
        StartCase{"plain", QStringLiteral("bin"), QStringLiteral("/home/anna/seite.htm")},
        StartCase{"blanks in both paths", QStringLiteral("Mein Browser/Version 2"),
                  QStringLiteral("/home/anna/Meine Seiten/erste  Seite.htm")},
        StartCase{"quotes", QStringLiteral("bin"), QStringLiteral("/home/anna/\"zitat\" und 'hoch'.htm")},
        StartCase{"semicolon", QStringLiteral("bin"), QStringLiteral("seite.htm; touch %1/ran")},
        StartCase{"command substitution", QStringLiteral("bin"), QStringLiteral("$(touch %1/ran).htm")},
        StartCase{"backquotes and pipe", QStringLiteral("bin"),
                  QStringLiteral("`touch %1/ran` | touch %1/ran & x.htm")},
        StartCase{"umlauts", QStringLiteral("Übersicht"), QStringLiteral("/home/jürgen/Größe äöüß.htm")},
        StartCase{"leading dash", QStringLiteral("bin"), QStringLiteral("-seite.htm")},
        StartCase{"option-like with a blank", QStringLiteral("bin"), QStringLiteral("--new-window seite.htm")},
        StartCase{"shell characters in the browser's folder",
                  QStringLiteral("Programme; $(touch %1/ran) 'x' \"y\""), QStringLiteral("/home/anna/a.htm")},
        StartCase{"document never saved: no argument", QStringLiteral("Mein Browser"), QString()}));

struct FailCase
{
    const char *label;
    QString program;  // "%1" stands for the stub's folder
};

void PrintTo(const FailCase &c, std::ostream *os) { *os << c.label; }

class FailTable : public ::testing::TestWithParam<FailCase> {};

TEST_P(FailTable, AProgramThatCannotBeStartedIsAFailure)
{
    const FailCase &c = GetParam();
    // Created without execute permission, which the case naming this very file depends on.
    StubBrowser browser(QStringLiteral("Mein Browser"), false);
    ASSERT_FALSE(browser.program().isEmpty());
    const QString folder = QFileInfo(browser.program()).path();
    const QString program = QString(c.program).replace(QStringLiteral("%1"), folder);
    ProcessStarter starter;

    EXPECT_FALSE(previewdoc(starter, program, QStringLiteral("/home/anna/seite.htm")));
    // Called directly too, so that the failure is shown for the starter itself and not just for
    // previewdoc().
    EXPECT_FALSE(starter.start(program, {}));
    // Comparing with nullopt and not with an empty list means that even a start without arguments
    // would be noticed.
    EXPECT_EQ(browser.recordedArguments(), std::nullopt);
}

// The name without a slash is looked up on the search path, so no installed program may have it.
// The last entry must be taken as one program name, blank included, and not be split into program
// and argument.
INSTANTIATE_TEST_SUITE_P(
    Programs, FailTable,
    ::testing::Values(
        FailCase{"empty box", QString()},
        FailCase{"no such file", QStringLiteral("%1/fehlt")},
        FailCase{"no such program on the search path", QStringLiteral("quorta-kein-browser-da")},
        FailCase{"a folder", QStringLiteral("%1")},
        FailCase{"a file without execute permission", QStringLiteral("%1/browser")},
        FailCase{"browser and document as one line", QStringLiteral("%1/browser /home/anna/seite.htm")}));

} // namespace
