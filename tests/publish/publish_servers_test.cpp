// Uploads to the servers tests/publish/servers.py starts on loopback: OpenSSH's sshd with a
// test account (password and key), a proxy before it that cuts the first connection, and an
// FTPS server with a self-signed certificate.
#include "publish/CurlRemote.h"
#include "publish/Faults.h"
#include "publish/KnownHosts.h"
#include "publish/PublishRun.h"
#include "publish/Site.h"
#include "publish/UploadPlan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

using namespace quorta::publish;

namespace {

// An unset variable comes back as an empty string. SetUp() uses that to decide whether to skip,
// and toInt() on it gives 0.
QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// Parent folders are made first because QFile::open() creates the file but not its folders.
// WriteOnly empties an existing file, and the QFile destructor flushes and closes, so the bytes
// are on disk when this returns. A failed ASSERT leaves this helper only: the test is marked
// failed but its body goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QString stateFolder()
{
    return qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/quorta");
}

// The marker stands for a file that cannot be opened, so a missing upload differs from a file that
// arrived empty and is readable in the failure message of EXPECT_EQ.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

// gtest builds a new fixture object for each test, so the local site folder is new as well. The
// state folder is not: the manifest that one upload() writes there is what the next upload() in
// the same test compares against. The tests rely on this to see what is new, changed or deleted
// since the last run.
class SftpServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp() and the test body does not run. It has to stay ahead of
        // the removal of known_hosts below, or a run without the servers would delete that file
        // from the home folder of whoever started it.
        if (env("QUORTA_TEST_SSH_PORT").isEmpty())
            GTEST_SKIP() << "run through tests/publish/servers.py --sshd";
        ASSERT_TRUE(m_local.isValid());
        m_knownHosts = QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
        // Without this, a key accepted in one test would still be known in the next, and the test
        // that expects an unknown host would find a known one.
        QFile::remove(m_knownHosts);
        // The test's name becomes its folder on the server, for example www/KeyFileLogsIn, so
        // files left by one test cannot satisfy or disturb the checks of another.
        m_serverFolder = QStringLiteral("www/") + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Port 0 stands for sshd's own port from the environment. Tests that go through the proxy or
    // to the silent server pass their port instead.
    Site site(int port = 0) const
    {
        Site s;
        s.folder = m_local.path();
        s.kind = Kind::Sftp;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port ? port : env("QUORTA_TEST_SSH_PORT").toInt();
        s.user = QStringLiteral("quortatest");
        s.remoteFolder = m_serverFolder;
        return s;
    }

    // The server runs on this machine, so results are read straight from its disk and not back
    // through the code under test. The path is built from m_serverFolder; a test that changes
    // remoteFolder in its own Site is not followed here.
    QString onServer(const QString &path) const
    {
        return env("QUORTA_TEST_SSH_HOME") + QLatin1Char('/') + m_serverFolder + QLatin1Char('/') + path;
    }

    // The variable holds a public key line, "type base64 ...", so field 1 after the split is the
    // key itself. The known_hosts entry is tied to host and port: trusting sshd's port does not
    // trust the proxy's, which is why the proxy's test passes its port here.
    void trustServer(int port = 0)
    {
        const QStringList parts = env("QUORTA_TEST_SSH_HOSTKEY").split(QLatin1Char(' '));
        const ServerKey key = knownHosts::serverKey(QByteArray::fromBase64(parts.value(1).toLatin1()));
        ASSERT_TRUE(knownHosts::append(m_knownHosts, knownHosts::line(QStringLiteral("127.0.0.1"),
                                                                      port ? port : site().port, key)));
    }

    // When prepared is not ok, sent keeps its default values and says nothing about the upload, so
    // tests look at prepared first.
    struct Run
    {
        Outcome prepared;
        UploadPlan plan;
        SendResult sent;
    };

    // One complete run as after a fresh start of the program: the manifest is read from disk
    // again, and the plan is made from it and the local files. makePlan() gets no connection, so
    // what happened on the server can enter the plan only in the later steps, which do. The
    // function returns a value, so gtest's ASSERT macros cannot be used in it; faults travel back
    // in the Run.
    Run upload(const Site &s, const QString &password, SendOptions options = {})
    {
        Run run;
        Manifest manifest(Manifest::pathFor(m_stateFolder, s));
        manifest.load();
        run.plan = makePlan(s.folder, siteFiles(s.folder), manifest);
        CurlRemote remote(s, password, m_knownHosts);
        // Short limits keep a server that hangs from holding up the whole test run.
        remote.setTimeouts(5, 5);
        run.prepared = prepare(remote, run.plan);
        // send() must not start after a failed prepare(): the key or the login was not accepted.
        if (!run.prepared.ok())
            return run;
        RunProgress progress;
        run.sent = send(remote, s.folder, run.plan, manifest, options, progress);
        return run;
    }

    QString password() const { return env("QUORTA_TEST_PASSWORD"); }

    QTemporaryDir m_local;
    // The program's own state folder under servers.py, which searches it for the password.
    QString m_stateFolder = stateFolder();
    QString m_knownHosts;
    QString m_serverFolder;
};

// A site of 20 files with umlauts and spaces in their names, some in subfolders.
QStringList writeSite(const QString &folder)
{
    // The remainder of i by 4 picks the kind of name, five files of each. The order matters to
    // callers: names[3] is "seite3.htm", at the top level. Bilder and tief/unter do not exist on
    // the server at first, so the upload has to create them, the second one two levels deep.
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        const QString name = i % 4 == 0 ? QStringLiteral("Bilder/Größe %1.png").arg(i)
                             : i % 4 == 1 ? QStringLiteral("Über uns %1.htm").arg(i)
                             : i % 4 == 2 ? QStringLiteral("tief/unter/straße_%1.css").arg(i)
                                          : QStringLiteral("seite%1.htm").arg(i);
        // Sizes run from 1000 bytes (i = 0) to 58000 (i = 19). As 31 is odd, b * 31 passes through
        // all 256 byte values every 256 steps, so zero bytes, CR and LF occur in each file and a
        // text-mode transfer would show. Adding i makes file i start with byte i, so two files
        // swapped on the way are noticed too.
        QByteArray bytes;
        for (int b = 0; b < 1000 + i * 3000; ++b)
            bytes += char((b * 31 + i) & 0xFF);
        writeFile(folder + QLatin1Char('/') + name, bytes);
        names << name;
    }
    return names;
}

// Three runs build on each other: the first stops at the key and sends nothing, so the second
// still has all 20 files to send, and the third finds in the manifest what the second sent.
TEST_F(SftpServer, UnknownKeyAcceptedThenFirstUploadByteForByteThenOnlyTheChangedFile)
{
    const QStringList names = writeSite(m_local.path());
    // The program's own marker file and an editor's backup copy lie in the site but must not be
    // published. The count of 20 below would be 22 with them.
    writeFile(m_local.path() + QStringLiteral("/.quorta-site"), "x");
    writeFile(m_local.path() + QStringLiteral("/alt.htm~"), "x");

    Run first = upload(site(), password());
    // ASSERT and not EXPECT, because the key found here is written to known_hosts further down and
    // would be meaningless after another fault.
    ASSERT_EQ(first.prepared.fault, Fault::UnknownHost) << first.prepared.detail.toStdString();
    EXPECT_EQ(first.prepared.key.fingerprint, env("QUORTA_TEST_SSH_FINGERPRINT"));
    EXPECT_FALSE(QFileInfo::exists(m_knownHosts)) << "written only when the user accepts";

    // The user accepts: the key is kept, as OpenSSH keeps it.
    ASSERT_TRUE(knownHosts::append(m_knownHosts, knownHosts::line(QStringLiteral("127.0.0.1"), site().port,
                                                                  first.prepared.key)));
    Run second = upload(site(), password());
    ASSERT_TRUE(second.prepared.ok()) << second.prepared.detail.toStdString();
    ASSERT_TRUE(second.sent.outcome.ok()) << second.sent.outcome.detail.toStdString();
    EXPECT_EQ(second.sent.sent, 20);
    for (const QString &name : names)
        EXPECT_EQ(readFile(onServer(name)), readFile(m_local.filePath(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(onServer(QStringLiteral(".quorta-site"))));
    EXPECT_FALSE(QFileInfo::exists(onServer(QStringLiteral("alt.htm~"))));
    // The temporary names start with a dot, as in ".film.mp4.quorta-neu", so QDir::Hidden is
    // needed for a leftover to be listed at all.
    EXPECT_TRUE(QDir(onServer(QStringLiteral("Bilder"))).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral("quorta-neu")).isEmpty());

    // ssh itself reads what we wrote.
    const QString check = QStringLiteral("ssh-keygen -F '[127.0.0.1]:%1' -f '%2' >/dev/null").arg(site().port).arg(m_knownHosts);
    // ssh-keygen -F ends with 0 only if it finds the host in the file. The brackets around the
    // address are OpenSSH's form for a port other than 22.
    EXPECT_EQ(std::system(check.toLocal8Bit().constData()), 0);

    // names[3] shrinks from 10000 bytes to 10, so size and content both differ from what the
    // manifest recorded.
    writeFile(m_local.filePath(names[3]), "<p>neu</p>");
    Run third = upload(site(), password());
    ASSERT_TRUE(third.sent.outcome.ok()) << third.sent.outcome.detail.toStdString();
    EXPECT_EQ(third.plan.count(PlanItem::Changed), 1);
    EXPECT_EQ(third.sent.sent, 1);
    EXPECT_EQ(readFile(onServer(names[3])), QByteArray("<p>neu</p>"));
}

// The plan goes by name, so a rename appears as one new file and one to delete. Deleting needs the
// second flag of SendOptions.
TEST_F(SftpServer, RenamedPictureGoesUpAndTheOldOneGoesOnlyWhenTicked)
{
    trustServer();
    writeFile(m_local.filePath(QStringLiteral("index.htm")), "<img src=\"bild.png\">");
    writeFile(m_local.filePath(QStringLiteral("bild.png")), "PNG1");
    ASSERT_TRUE(upload(site(), password()).sent.outcome.ok());

    ASSERT_TRUE(QFile::rename(m_local.filePath(QStringLiteral("bild.png")), m_local.filePath(QStringLiteral("foto.png"))));
    Run kept = upload(site(), password());
    ASSERT_TRUE(kept.sent.outcome.ok());
    EXPECT_EQ(kept.plan.count(PlanItem::New), 1);
    EXPECT_EQ(kept.plan.count(PlanItem::Delete), 1);
    EXPECT_EQ(kept.sent.deleted, 0);
    EXPECT_TRUE(QFileInfo::exists(onServer(QStringLiteral("bild.png"))));
    EXPECT_EQ(readFile(onServer(QStringLiteral("foto.png"))), QByteArray("PNG1"));

    // The run before left bild.png alone, yet it has to be offered for deletion again here. That
    // works only if an unticked deletion stays in the manifest; dropping it there would leave the
    // old picture on the server for good.
    Run removed = upload(site(), password(), SendOptions{false, true});
    ASSERT_TRUE(removed.sent.outcome.ok()) << removed.sent.outcome.detail.toStdString();
    EXPECT_EQ(removed.sent.deleted, 1);
    EXPECT_FALSE(QFileInfo::exists(onServer(QStringLiteral("bild.png"))));
    EXPECT_TRUE(QFileInfo::exists(onServer(QStringLiteral("foto.png"))));
}

struct RefusedCase
{
    const char *name;
    Fault fault;
};

// The blocks depend on their order. The wrong key comes first and is removed again, then
// trustServer() adds the right one, so that the later blocks get past the host key and fail for
// their own reason. They share the index.htm written here.
TEST_F(SftpServer, RefusedUploads)
{
    writeFile(m_local.filePath(QStringLiteral("index.htm")), "<p>x</p>");
    // A changed key: another key for the same host and port.
    {
        const ServerKey other = knownHosts::serverKey(QByteArray::fromBase64(
            "AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl"));
        ASSERT_TRUE(knownHosts::append(m_knownHosts, knownHosts::line(QStringLiteral("127.0.0.1"), site().port, other)));
        const Run run = upload(site(), password());
        EXPECT_EQ(run.prepared.fault, Fault::ChangedHostKey);
        // The fingerprint reported is that of the key the server shows now, not of the one stored,
        // since that is the one the user has to judge.
        EXPECT_EQ(run.prepared.key.fingerprint, env("QUORTA_TEST_SSH_FINGERPRINT"));
        EXPECT_FALSE(QFileInfo::exists(onServer(QStringLiteral("index.htm"))));
        QFile::remove(m_knownHosts);
    }
    trustServer();
    {
        const Run run = upload(site(), QStringLiteral("falsch"));
        EXPECT_EQ(run.prepared.fault, Fault::Login) << run.prepared.detail.toStdString();
    }
    {
        Site s = site();
        s.port = 1; // nobody listens there
        const Run run = upload(s, password());
        EXPECT_EQ(run.prepared.fault, Fault::Refused) << run.prepared.detail.toStdString();
    }
    {
        // A full web space: OpenSSH's server says no more than "failure", which libcurl reports
        // as it reports a broken connection; the message names both.
        Site s = site();
        // The connection and the login succeed, so prepare() is ok and the fault comes up only
        // while sending. The picture is 200000 bytes against the 8 of index.htm, and it must be
        // the picture that is named as failed.
        s.remoteFolder = QStringLiteral("voll");
        QFile big(m_local.filePath(QStringLiteral("groß.jpg")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(200 * 1000, 'g'));
        // Closed before the upload, so that the bytes still buffered in QFile are on disk when the
        // site is read.
        big.close();
        const Run run = upload(s, password());
        ASSERT_TRUE(run.prepared.ok());
        EXPECT_EQ(run.sent.outcome.fault, Fault::Lost) << run.sent.outcome.detail.toStdString();
        EXPECT_TRUE(faultText(run.sent.outcome, s, run.sent.failedFile).contains(QStringLiteral("Webspace voll")));
        EXPECT_EQ(run.sent.failedFile, QStringLiteral("groß.jpg"));
        // Taken away again because the last block expects index.htm to be the file that fails.
        QFile::remove(big.fileName());
    }
    {
        // A server that never answers.
        CurlRemote remote(site(env("QUORTA_TEST_SILENT_PORT").toInt()), password(), m_knownHosts);
        // The limit set here has to end the wait. The 10 seconds allowed below leave room for a
        // slow machine and still catch a probe that ignores the limit.
        remote.setTimeouts(2, 2);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(remote.probe().fault, Fault::Timeout);
        EXPECT_LT(clock.elapsed(), 10000);
    }
    {
        // A folder on the server the account may not write in.
        const QString locked = env("QUORTA_TEST_SSH_HOME") + QStringLiteral("/gesperrt");
        // Mode 0755, set explicitly so that the umask has no say, lets the account enter and list
        // the folder but not write in it. So prepare() passes and the refusal comes with the first
        // file.
        QDir().mkpath(locked);
        ::chmod(QFile::encodeName(locked).constData(), 0755); // root's, not the account's
        Site s = site();
        s.remoteFolder = QStringLiteral("gesperrt");
        const Run run = upload(s, password());
        ASSERT_TRUE(run.prepared.ok());
        EXPECT_EQ(run.sent.outcome.fault, Fault::Permission) << run.sent.outcome.detail.toStdString();
        EXPECT_EQ(run.sent.failedFile, QStringLiteral("index.htm"));
    }
}

// No password is given, so the login rests on the key file.
TEST_F(SftpServer, KeyFileLogsIn)
{
    trustServer();
    writeFile(m_local.filePath(QStringLiteral("index.htm")), "<p>Schlüssel</p>");
    Site s = site();
    s.keyFile = env("QUORTA_TEST_SSH_KEY");
    const Run run = upload(s, QString());
    ASSERT_TRUE(run.prepared.ok()) << run.prepared.detail.toStdString();
    ASSERT_TRUE(run.sent.outcome.ok()) << run.sent.outcome.detail.toStdString();
    EXPECT_EQ(readFile(onServer(QStringLiteral("index.htm"))), QByteArray("<p>Schlüssel</p>"));
}

// The first upload records the file in the manifest, then both sides change. Without the overwrite
// flag, the first of SendOptions, the file is counted as changed on the server and left out.
TEST_F(SftpServer, ChangedOnTheServerIsNotOverwrittenWithoutAsking)
{
    trustServer();
    writeFile(m_local.filePath(QStringLiteral("index.htm")), "<p>1</p>");
    ASSERT_TRUE(upload(site(), password()).sent.outcome.ok());
    // Written straight to the server's disk, behind the program's back. It is 19 bytes long where
    // the upload left 8, while the local change below keeps the length of 8, so size alone would
    // not reveal that one.
    writeFile(onServer(QStringLiteral("index.htm")), "<p>vom Kollegen</p>");
    writeFile(m_local.filePath(QStringLiteral("index.htm")), "<p>2</p>");

    const Run asked = upload(site(), password());
    EXPECT_EQ(asked.plan.count(PlanItem::ChangedOnServer), 1);
    EXPECT_EQ(asked.sent.sent, 0);
    EXPECT_EQ(readFile(onServer(QStringLiteral("index.htm"))), QByteArray("<p>vom Kollegen</p>"));

    // This works only if the run before did not record the skipped file as sent; otherwise the
    // local version would look published already.
    const Run overwritten = upload(site(), password(), SendOptions{true, false});
    EXPECT_EQ(overwritten.sent.sent, 1);
    EXPECT_EQ(readFile(onServer(QStringLiteral("index.htm"))), QByteArray("<p>2</p>"));
}

TEST_F(SftpServer, CutConnectionThenTheNextUploadCompletes)
{
    // The proxy cuts just its first connection, so the first upload below has to be the first to
    // use it. An extra connection before that would take the cut.
    const int proxy = env("QUORTA_TEST_SSH_PROXY_PORT").toInt();
    trustServer(proxy);
    QStringList names;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("bild%1.jpg").arg(i);
        // Six files of 1 MB against a cut after 3 MB: some files finish and some do not, however
        // much the protocol adds. Each file has its own letter, so mixed-up contents would show.
        writeFile(m_local.filePath(name), QByteArray(1000 * 1000, char('a' + i)));
        names << name;
    }
    // The proxy cuts its first connection after 3 MB towards the server.
    const Run cut = upload(site(proxy), password());
    ASSERT_TRUE(cut.prepared.ok()) << cut.prepared.detail.toStdString();
    EXPECT_EQ(cut.sent.outcome.fault, Fault::Lost) << cut.sent.outcome.detail.toStdString();
    EXPECT_GT(cut.sent.sent, 0);
    EXPECT_LT(cut.sent.sent, 6);
    // The broken file must not stand half-written under its real name.
    EXPECT_FALSE(QFileInfo::exists(onServer(cut.sent.failedFile)));

    const Run next = upload(site(proxy), password());
    ASSERT_TRUE(next.sent.outcome.ok()) << next.sent.outcome.detail.toStdString();
    // Files finished before the cut must have been recorded although the run failed. If 2 got
    // through, this run sends 4; a manifest saved only after success would make it 6.
    EXPECT_EQ(next.sent.sent, 6 - cut.sent.sent);
    for (const QString &name : names)
        EXPECT_EQ(readFile(onServer(name)), readFile(m_local.filePath(name))) << name.toStdString();
}

// Works on CurlRemote directly and not through upload(), because the test needs the object in hand
// to call cancel() on it while the transfer runs.
TEST_F(SftpServer, CancelDuringALargeFileLeavesNoFileUnderItsName)
{
    trustServer();
    writeFile(m_local.filePath(QStringLiteral("film.mp4")), QByteArray(50 * 1000 * 1000, 'f'));
    Site s = site();
    CurlRemote remote(s, password(), m_knownHosts);
    ASSERT_TRUE(remote.probe().ok());
    QElapsedTimer sinceCancel;
    std::atomic<bool> asked{false};
    std::thread canceller;
    const Outcome outcome = remote.upload(m_local.filePath(QStringLiteral("film.mp4")), QStringLiteral("film.mp4"),
                                          [&](qint64 done, qint64) {
                                              // The callback may come many times after 2 MB, but
                                              // exchange() lets one call through. Assigning to a
                                              // std::thread that is still joinable would end the
                                              // program. cancel() is called from a second thread,
                                              // while upload() is still at work in this one.
                                              if (done > 2 * 1000 * 1000 && !asked.exchange(true))
                                                  canceller = std::thread([&] {
                                                      sinceCancel.start();
                                                      remote.cancel();
                                                  });
                                          });
    // Joined before the first ASSERT, since leaving the function with a joinable thread would also
    // end the program. The join also makes it sound to read sinceCancel here, which the other
    // thread started. If the transfer ended too early, there is no thread to join.
    if (canceller.joinable())
        canceller.join();
    ASSERT_TRUE(asked.load()) << "the transfer ended before it could be cancelled";
    EXPECT_EQ(outcome.fault, Fault::Cancelled);
    // Within a second it stops; taking the temporary file away afterwards may take a new
    // connection. A bound far from either, against a hang, not a measure of speed.
    EXPECT_LT(sinceCancel.elapsed(), 10000);
    EXPECT_FALSE(QFileInfo::exists(onServer(QStringLiteral("film.mp4"))));
    EXPECT_FALSE(QFileInfo::exists(onServer(QStringLiteral(".film.mp4.quorta-neu"))));
}

// For FTPS the accepted key lives in the Site as certificatePin and not in known_hosts. m_site is
// a member for that reason: what a test puts in it holds for its later uploads.
class FtpsServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (env("QUORTA_TEST_FTPS_PORT").isEmpty())
            GTEST_SKIP() << "run through tests/publish/servers.py --ftps";
        m_site.folder = m_local.path();
        m_site.kind = Kind::Ftps;
        m_site.host = QStringLiteral("127.0.0.1");
        m_site.port = env("QUORTA_TEST_FTPS_PORT").toInt();
        m_site.user = QStringLiteral("quortatest");
        m_site.remoteFolder = QStringLiteral("htdocs/neu");
    }

    // The outcome of prepare() goes out through prepared. If it failed, the result is a default
    // SendResult, which callers must not take for an upload that ran.
    SendResult upload(const QString &password, Outcome &prepared)
    {
        Manifest manifest(Manifest::pathFor(stateFolder(), m_site));
        manifest.load();
        UploadPlan plan = makePlan(m_site.folder, siteFiles(m_site.folder), manifest);
        CurlRemote remote(m_site, password, QString());
        remote.setTimeouts(5, 5);
        prepared = prepare(remote, plan);
        RunProgress progress;
        return prepared.ok() ? send(remote, m_site.folder, plan, manifest, {}, progress) : SendResult();
    }

    QTemporaryDir m_local;
    Site m_site;
};

TEST_F(FtpsServer, SelfSignedCertificateRefusedUntilAcceptedThenUploadByteForByte)
{
    const QStringList names = writeSite(m_local.path());
    Outcome prepared;
    upload(env("QUORTA_TEST_PASSWORD"), prepared);
    ASSERT_EQ(prepared.fault, Fault::UnknownHost) << prepared.detail.toStdString();
    // The variable holds the bare fingerprint, so the prefix that the program shows is added here.
    EXPECT_EQ(prepared.key.fingerprint, QStringLiteral("SHA256:") + env("QUORTA_TEST_FTPS_FINGERPRINT"));
    // "sha256//" followed by base64 is the form in which libcurl takes a pinned public key.
    ASSERT_TRUE(prepared.key.pin.startsWith(QStringLiteral("sha256//")));

    // Storing the pin is what accepting the certificate amounts to. The same upload now gets past
    // the check that stopped it before.
    m_site.certificatePin = prepared.key.pin;
    const SendResult sent = upload(env("QUORTA_TEST_PASSWORD"), prepared);
    ASSERT_TRUE(prepared.ok()) << prepared.detail.toStdString();
    ASSERT_TRUE(sent.outcome.ok()) << sent.outcome.detail.toStdString();
    EXPECT_EQ(sent.sent, 20);
    for (const QString &name : names)
        EXPECT_EQ(readFile(env("QUORTA_TEST_FTPS_ROOT") + QStringLiteral("/htdocs/neu/") + name),
                  readFile(m_local.filePath(name)))
            << name.toStdString();

    // The pin is in place by now, so the connection gets as far as the login and the wrong
    // password is what fails.
    const Outcome wrongPassword = [&] {
        Outcome o;
        upload(QStringLiteral("falsch"), o);
        return o;
    }();
    EXPECT_EQ(wrongPassword.fault, Fault::Login) << wrongPassword.detail.toStdString();

    // A folder the account may not write in.
    {
        // Only the upper folder is made here. The account would have to create "neu" inside it,
        // and prepare() must still be ok: the refusal belongs to the sending.
        const QString locked = env("QUORTA_TEST_FTPS_ROOT") + QStringLiteral("/gesperrt");
        QDir().mkpath(locked); // root's, not the account's
        const QString folder = m_site.remoteFolder;
        m_site.remoteFolder = QStringLiteral("gesperrt/neu");
        const SendResult refused = upload(env("QUORTA_TEST_PASSWORD"), prepared);
        ASSERT_TRUE(prepared.ok()) << prepared.detail.toStdString();
        EXPECT_EQ(refused.outcome.fault, Fault::Permission) << refused.outcome.detail.toStdString();
        // Put back so that the last check runs against the folder that worked and differs from the
        // good upload in its pin alone.
        m_site.remoteFolder = folder;
    }

    // Another key than the accepted one: refused as a changed key.
    m_site.certificatePin = QStringLiteral("sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    // The password is right, so the fault can come only from the key. A pin that does not match
    // counts as a changed key, whereas the first upload, with no pin stored, gave UnknownHost.
    upload(env("QUORTA_TEST_PASSWORD"), prepared);
    EXPECT_EQ(prepared.fault, Fault::ChangedHostKey) << prepared.detail.toStdString();
}

} // namespace
