// A site of 200 files (20 MB) uploaded to the sshd of tests/publish/servers.py over our SFTP
// engine (the plan, the temporary names and renames, the manifest), each run to a fresh folder;
// then a second upload with nothing changed. Prints key=value lines; publish.sh times OpenSSH's
// sftp -b beside it in the same run, taking turns.
#include "publish/CurlRemote.h"
#include "publish/KnownHosts.h"
#include "publish/PublishRun.h"
#include "publish/UploadPlan.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace quorta::publish;

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: quorta_bench_publish SITE REMOTE_FOLDER\n");
        return 2;
    }
    Site site;
    site.folder = QString::fromLocal8Bit(argv[1]);
    site.host = QStringLiteral("127.0.0.1");
    site.port = qEnvironmentVariable("QUORTA_TEST_SSH_PORT").toInt();
    site.user = QStringLiteral("quortatest");
    site.keyFile = qEnvironmentVariable("QUORTA_TEST_SSH_KEY");
    site.remoteFolder = QString::fromLocal8Bit(argv[2]);
    const QString knownHosts = qEnvironmentVariable("QUORTA_BENCH_KNOWN_HOSTS");
    QTemporaryDir state;

    qint64 planMs = 0;
    qint64 loginMs = 0;
    const auto upload = [&](int &sent) {
        QElapsedTimer clock;
        clock.start();
        Manifest manifest(Manifest::pathFor(state.path(), site));
        manifest.load();
        UploadPlan plan = makePlan(site.folder, siteFiles(site.folder), manifest);
        planMs = clock.elapsed();
        CurlRemote remote(site, QString(), knownHosts);
        Outcome outcome = prepare(remote, plan);
        loginMs = clock.elapsed() - planMs;
        RunProgress progress;
        SendResult result;
        if (outcome.ok() && !plan.nothingToDo(false))
            result = send(remote, site.folder, plan, manifest, {}, progress);
        if (!outcome.ok() || !result.outcome.ok()) {
            std::fprintf(stderr, "upload failed: %s %s\n", qPrintable(outcome.detail), qPrintable(result.outcome.detail));
            std::exit(1);
        }
        sent = result.sent;
        return clock.elapsed();
    };
    int sent = 0;
    const qint64 first = upload(sent);
    std::printf("first_ms=%lld\nfirst_files=%d\nfirst_plan_ms=%lld\nfirst_login_ms=%lld\n", first, sent, planMs, loginMs);
    const qint64 again = upload(sent);
    std::printf("unchanged_ms=%lld\nunchanged_files=%d\n", again, sent);
    return 0;
}
