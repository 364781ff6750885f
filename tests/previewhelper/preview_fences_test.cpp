/*
 * Checks the barriers between a previewed page and the rest of the machine: the policy put into
 * the page, the opening of files under one folder, the time limit for a rendering and the
 * process's own network fence. Page and file checks run in the test process on byte strings and a
 * temporary folder. The fence checks run in forked children, because a fence once entered would
 * also hold for the tests that follow. A child reports through its exit code, as its failed
 * expectations would not reach the parent.
 */
#include "previewhelper/EncodedPage.h"
#include "previewhelper/FolderFile.h"
#include "previewhelper/NetworkFence.h"
#include "previewhelper/PageFence.h"
#include "previewhelper/RenderWatch.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorta;

namespace {

TEST(PageFence, ThePolicyGoesAfterALeadingDoctypeElseAtTheStart)
{
    // The expected pages are built from the tag itself, so the table pins down its place and not
    // its wording. A doctype has to stay ahead of other markup or the page falls into quirks mode,
    // and a byte order mark has to stay the very first bytes. For "<!DOCTYPE html><html>" the cut
    // is therefore after byte 15.
    const QByteArray tag = PageFence::tag();
    const struct
    {
        QByteArray page;
        QByteArray fenced;
    } cases[] = {
        {"<p>x", tag + "<p>x"},
        {"", tag},
        {"<!DOCTYPE html><html>", "<!DOCTYPE html>" + tag + "<html>"},
        {"\r\n  <!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<p>",
         "\r\n  <!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">" + tag + "\r\n<p>"},
        {"<!-- a --><!-- b --> <!DOCTYPE html><p>", "<!-- a --><!-- b --> <!DOCTYPE html>" + tag + "<p>"},
        {"\xEF\xBB\xBF<p>", "\xEF\xBB\xBF" + tag + "<p>"},
        {"\xEF\xBB\xBF<!DOCTYPE html>", "\xEF\xBB\xBF<!DOCTYPE html>" + tag},
        // No doctype behind the comment: the page is in quirks mode either way.
        {"<!-- a --><p>", tag + "<!-- a --><p>"},
        // Unclosed: nothing after it is markup the policy could follow.
        {"<!-- a <p>", tag + "<!-- a <p>"},
        {"<!DOCTYPE html", tag + "<!DOCTYPE html"},
        {"<p><!DOCTYPE html>", tag + "<p><!DOCTYPE html>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageFence::fenced(c.page), c.fenced) << c.page.constData();
}

TEST(PageFence, ThePolicyAllowsNoConnectionAndWorkersOnlyFromBlobs)
{
    EXPECT_TRUE(PageFence::kPolicy.contains("connect-src 'none'"));
    EXPECT_TRUE(PageFence::kPolicy.contains("worker-src blob:"));
    EXPECT_TRUE(PageFence::tag().startsWith("<meta http-equiv=\"Content-Security-Policy\" content=\""));
    // The policy stands inside the double-quoted content attribute, so a double quote in it would
    // end the attribute early and drop the rest of the policy.
    EXPECT_FALSE(PageFence::kPolicy.contains('"'));
}

TEST(PageFence, WideTextIsKnownByItsByteOrderMark)
{
    // Two-byte marks of either byte order count as wide; the three-byte UTF-8 mark EF BB BF does
    // not, since the text behind it is still single bytes for markup.
    EXPECT_TRUE(PageFence::isWide("\xFF\xFE<\0p\0"));
    EXPECT_TRUE(PageFence::isWide("\xFE\xFF\0<"));
    EXPECT_FALSE(PageFence::isWide("\xEF\xBB\xBF<p>"));
    EXPECT_FALSE(PageFence::isWide("<p>"));
}

TEST(EncodedPage, ThePolicyIsServedInItsPlaceInAnySteps)
{
    const QByteArray page = "<!DOCTYPE html><p>Grüße</p>";
    const QByteArray expected = PageFence::fenced(page);
    // Steps of 1 and 3 bytes cut through the tag and through the two-byte letters ü and ß; 4096 is
    // there for large reads. The joined pieces must not depend on where the cuts fall.
    for (qint64 step : {qint64(1), qint64(3), qint64(16), qint64(4096)}) {
        EncodedPage served(page, PageEncoding::Utf8);
        EXPECT_EQ(served.size(), expected.size());
        QByteArray all;
        while (!served.atEnd())
            all += served.read(step);
        EXPECT_EQ(all, expected) << "step " << step;
        // Going back after the end must work too. The doctype fills bytes 0 to 14, so ten bytes
        // from 12 are "ml>" and then "<meta h", which crosses from the page's text into the
        // inserted tag.
        ASSERT_TRUE(served.seek(12));
        EXPECT_EQ(served.read(10), expected.mid(12, 10));
    }
}

class FolderFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The canonical path has its symbolic links resolved, so a temporary directory that is
        // itself reached through a link does not make the folder and the names below it look
        // unrelated.
        m_folder = QDir(m_root.path()).canonicalPath() + QStringLiteral("/seite");
        ASSERT_TRUE(QDir().mkpath(m_folder + QStringLiteral("/bilder")));
        ASSERT_TRUE(QDir().mkpath(QDir(m_root.path()).canonicalPath() + QStringLiteral("/daneben")));
        write(QStringLiteral("seite/a.css"), "p {}");
        write(QStringLiteral("seite/bilder/b.png"), "png");
        write(QStringLiteral("daneben/geheim.txt"), "geheim");
    }
    QString at(const QString &name) const { return QDir(m_root.path()).canonicalPath() + QLatin1Char('/') + name; }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(at(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Opens name under the folder and gives the answer. A descriptor that comes back belongs to
    // the caller, so it is closed here after its first 16 bytes at most went to m_read. Without a
    // descriptor m_read keeps what an earlier call left.
    FolderFile::Answer open(const QString &name, qint64 max = 1000)
    {
        const FolderFile::Result result = FolderFile::open(m_folder, at(name), max);
        if (result.fd >= 0) {
            char bytes[16] = {};
            m_read = QByteArray(bytes, int(::read(result.fd, bytes, sizeof bytes)));
            ::close(result.fd);
        }
        return result.answer;
    }

    QTemporaryDir m_root;
    QString m_folder;
    QByteArray m_read;
};

TEST_F(FolderFileTest, WhatWasOpenedDecidesNotTheName)
{
    using A = FolderFile::Answer;
    const QByteArray outside = QFile::encodeName(at(QStringLiteral("daneben/geheim.txt")));
    ASSERT_EQ(::symlink(outside.constData(), QFile::encodeName(at(QStringLiteral("seite/link.txt"))).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(at(QStringLiteral("daneben"))).constData(),
                        QFile::encodeName(at(QStringLiteral("seite/ordner"))).constData()), 0);
    // A hard link has no target that resolving its path could reveal: it is a second name for the
    // same inode. It works here because both folders lie under one temporary root, as hard links
    // cannot cross file systems.
    ASSERT_EQ(::link(outside.constData(), QFile::encodeName(at(QStringLiteral("seite/zweiter.txt"))).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(at(QStringLiteral("seite/rohr.css"))).constData(), 0600), 0);
    // Outside and Missing are told apart: a name that leads to something beyond the folder is
    // Outside, while a folder, a pipe or an absent name is Missing.
    const struct
    {
        const char *name;
        A answer;
    } cases[] = {
        {"seite/a.css", A::File},
        {"seite/bilder/b.png", A::File},
        {"seite/link.txt", A::Outside},
        {"seite/ordner/geheim.txt", A::Outside},
        {"seite/zweiter.txt", A::Outside},
        // A pipe opens without waiting for a writer, and is no file.
        {"seite/rohr.css", A::Missing},
        {"seite/bilder", A::Missing},
        {"seite/fehlt.css", A::Missing},
        {"seite/../daneben/geheim.txt", A::Outside},
        {"daneben/geheim.txt", A::Outside},
    };
    for (const auto &c : cases)
        EXPECT_EQ(open(QString::fromLatin1(c.name)), c.answer) << c.name;
    // Opened once more because the table went on to other names, and m_read holds the last file
    // that was read.
    EXPECT_EQ(open(QStringLiteral("seite/a.css")), A::File);
    EXPECT_EQ(m_read, QByteArray("p {}"));
    // The file holds the four bytes "p {}", so a maximum of 3 is one too few.
    EXPECT_EQ(open(QStringLiteral("seite/a.css"), 3), A::TooLarge);
}

TEST(RenderWatch, TheLimitComesFromTheProfileWithinBounds)
{
    // A profile with one entry. A null value stands for an entry that is not there, and then the
    // caller's default is returned.
    class OneEntry final : public Profile
    {
    public:
        explicit OneEntry(QString value) : m_value(std::move(value)) {}
        QString read(const QString &section, const QString &key, const QString &defaultValue, int) const override
        {
            return section == RenderWatch::kSection && key == RenderWatch::kKey && !m_value.isNull() ? m_value
                                                                                                     : defaultValue;
        }
        void write(const QString &, const QString &, const QString &) override {}

    private:
        QString m_value;
    };
    // Values out of bounds fall back to the default of 10 and are not cut to the nearest bound:
    // "601" gives 10, as do "0", "-5" and a word. Spaces around a number do no harm.
    const struct
    {
        QString value;
        int seconds;
    } cases[] = {{QString(), 10}, {QStringLiteral("30"), 30}, {QStringLiteral(" 2 "), 2},
                 {QStringLiteral("0"), 10}, {QStringLiteral("-5"), 10}, {QStringLiteral("601"), 10},
                 {QStringLiteral("zehn"), 10}, {QStringLiteral("1"), 1}};
    for (const auto &c : cases)
        EXPECT_EQ(RenderWatch::limitSeconds(OneEntry(c.value)), c.seconds) << qPrintable(c.value);
    EXPECT_EQ(RenderWatch::message(10),
              QStringLiteral("Die Seite braucht zu lange, um angezeigt zu werden (mehr als 10 Sekunden). Die Vorschau "
                             "zeigt sie wieder nach der nächsten Änderung oder mit F5."));
    EXPECT_TRUE(RenderWatch::message(1).contains(QStringLiteral("(mehr als 1 Sekunde)")));
}

// Runs body in a child process, so that the fence stays there; its exit code comes back.
int inChild(const std::function<int()> &body)
{
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the flushing of buffers copied from the parent, so the
    // child does not write test output a second time.
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    // An end by signal gives 100 plus the signal's number, so a child ended by SIGKILL (9) reads
    // as 109 and cannot pass for 0. The bodies keep their own codes below 100.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(NetworkFence, TheFilterRefusesEveryFamilyButLocalSocketsAndHoldsForChildren)
{
    // Each stage has its own code, so the number in a failure names the stage: 1 for the
    // installing, 2 and 3 for refused families, 4 for local sockets, 5 for a pair, 6 for the inner
    // child.
    EXPECT_EQ(inChild([] {
                  if (!NetworkFence::installFilter())
                      return 1;
                  if (::socket(AF_INET, SOCK_DGRAM, 0) >= 0 || errno != EAFNOSUPPORT)
                      return 2;
                  if (::socket(AF_INET6, SOCK_STREAM, 0) >= 0 || ::socket(AF_NETLINK, SOCK_RAW, 0) >= 0
                      || ::socket(AF_PACKET, SOCK_RAW, 0) >= 0)
                      return 3;
                  int pair[2];
                  if (::socket(AF_UNIX, SOCK_STREAM, 0) < 0 || ::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0)
                      return 4;
                  if (::socketpair(AF_INET, SOCK_STREAM, 0, pair) == 0)
                      return 5;
                  // Inherited by what the process starts.
                  return inChild([] { return NetworkFence::reachesNetwork() ? 6 : 0; });
              }),
              0);
}

TEST(NetworkFence, TheNamespaceHasNoNetworkButLocalSockets)
{
    const int code = inChild([] {
        if (!NetworkFence::enterNamespace())
            return 77;
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
            return 1;
        return NetworkFence::reachesNetwork() ? 2 : 0;
    });
    // Code 77 is kept apart from failures, and the skip has to happen here: in the child it would
    // mark only the child's copy of the test.
    if (code == 77)
        GTEST_SKIP() << "this kernel lets no user make a namespace; the filter stands in";
    EXPECT_EQ(code, 0);
}

} // namespace
