// The upload's logic without a server: known_hosts as OpenSSH reads it, the site's files, the
// plan against the manifest and its summary.
#include "publish/KnownHosts.h"
#include "publish/Manifest.h"
#include "publish/Site.h"
#include "publish/UploadPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorta::publish;
namespace kh = quorta::publish::knownHosts;

namespace {

// Both keys are of the same type, so a line with kOther makes the answer for kKey Changed. With
// keys of different types it would be Unknown.
const QByteArray kKey = "AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl";
const QByteArray kOther = "AAAAC3NzaC1lZDI1NTE5AAAAIBgSJ0gLJ8Nw5aP2a3lYJhUpMa4M1e2m6wq3ZbOYi8rk";

// known_hosts holds keys in base64 while serverKey() takes the raw bytes, hence the decoding.
// Called without an argument, it is the key the server offers in these tests.
ServerKey key(const QByteArray &base64 = kKey)
{
    return kh::serverKey(QByteArray::fromBase64(base64));
}

TEST(KnownHosts, FingerprintAndTypeAsOpenSshPrintsThem)
{
    // ssh-keygen -lf of that key.
    EXPECT_EQ(key().fingerprint, QStringLiteral("SHA256:+DiY3wvvV6TuJJhbpZisF/zLDA0zPMSvHdkr4UvCOqU"));
    EXPECT_EQ(key().type, QStringLiteral("ssh-ed25519"));
    // A type the server made up with a line end in it is no type.
    QByteArray forged = QByteArray::fromHex("0000000d") + "ssh-ed\n* ssh-r";
    // The length 0x0d takes 13 bytes, "ssh-ed\n* ssh-". Written into known_hosts, such a type
    // would end its line early and start another one with the pattern "*".
    EXPECT_TRUE(kh::typeOf(forged).isEmpty());
    // The length claims 4294967295 bytes and none follow, so it has to be compared with what is
    // there before anything is read.
    EXPECT_TRUE(kh::typeOf(QByteArray::fromHex("ffffffff")).isEmpty());
}

// One known_hosts text, the host and port asked for, and the expected answer for the key that
// key() returns. The name is printed when the case fails.
struct Case
{
    const char *name;
    QByteArray file;
    const char *host;
    int port;
    kh::Match match;
};

TEST(KnownHosts, Matches)
{
    const QByteArray line = "srv ssh-ed25519 " + kKey + "\n";
    // A plain name stands for port 22 only; port 2222 needs "[srv]:2222". A matching line with the
    // offered key gives Known even if an earlier one holds another key, so Changed can only be
    // decided after all lines are read. A negated name wins over a wildcard in the same list. In
    // the revoked case the same key also stands on a good line, and Revoked still wins.
    const Case cases[] = {
        {"plain name", line, "srv", 22, kh::Match::Known},
        {"letter case of the name", line, "SRV", 22, kh::Match::Known},
        {"another port is another host", line, "srv", 2222, kh::Match::Unknown},
        {"bracketed port", "[srv]:2222 ssh-ed25519 " + kKey + "\n", "srv", 2222, kh::Match::Known},
        {"another key of the same type", "srv ssh-ed25519 " + kOther + "\n", "srv", 22, kh::Match::Changed},
        {"one of several keys", "srv ssh-ed25519 " + kOther + "\nsrv ssh-ed25519 " + kKey + "\n", "srv", 22,
         kh::Match::Known},
        {"a key of another type only", "srv ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQ==\n", "srv", 22,
         kh::Match::Unknown},
        {"name lists and wildcards", "a,*.example.de ssh-ed25519 " + kKey + "\n", "www.example.de", 22,
         kh::Match::Known},
        {"a negated name", "!www.example.de,*.example.de ssh-ed25519 " + kKey + "\n", "www.example.de", 22,
         kh::Match::Unknown},
        // ssh-keygen -H of the plain line.
        {"hashed by ssh-keygen", "|1|gXxwKE3Ush6L4WevdJksz1gErcU=|kchEtAN0cixBYYMnDG47/yZfvFc= ssh-ed25519 " + kKey + "\n",
         "srv", 22, kh::Match::Known},
        {"hashed, another name", "|1|gXxwKE3Ush6L4WevdJksz1gErcU=|kchEtAN0cixBYYMnDG47/yZfvFc= ssh-ed25519 " + kKey + "\n",
         "srv2", 22, kh::Match::Unknown},
        {"revoked", "@revoked * ssh-ed25519 " + kKey + "\n" + line, "srv", 22, kh::Match::Revoked},
        {"comments, blanks and CR LF", "# srv ssh-ed25519 " + kOther + "\r\n\r\n\tsrv  ssh-ed25519 " + kKey + " root@x\r\n",
         "srv", 22, kh::Match::Known},
        {"certificate authorities do not count", "@cert-authority srv ssh-ed25519 " + kOther + "\n", "srv", 22,
         kh::Match::Unknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kh::check(c.file, QString::fromLatin1(c.host), c.port, key()), c.match) << c.name;
}

TEST(KnownHosts, WrittenLinesAreReadBackAndAppendedOnTheirOwnLine)
{
    QTemporaryDir home;
    // The .ssh folder does not exist in the fresh home, so append() has to create it.
    const QString path = home.filePath(QStringLiteral(".ssh/known_hosts"));
    ASSERT_TRUE(kh::append(path, "other ssh-ed25519 " + kOther)); // a last line without its end
    ASSERT_TRUE(kh::append(path, kh::line(QStringLiteral("srv"), 2222, key())));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Two line ends for two entries: the second was not joined to the first, and no blank line
    // came between them.
    EXPECT_EQ(text.count('\n'), 2);
    EXPECT_EQ(kh::check(text, QStringLiteral("srv"), 2222, key()), kh::Match::Known);
    // The first entry must still be readable after the second append; glued together, the two
    // lines would spoil its key.
    EXPECT_EQ(kh::check(text, QStringLiteral("other"), 22, key(kOther)), kh::Match::Known);
    EXPECT_FALSE(text.contains("srv")) << "the name is hashed, as OpenSSH writes it";
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
}

// Creates missing folders and replaces the content of a file that exists. The file is closed on
// return, so the code under test sees all its bytes. A failed ASSERT_TRUE fails the test but
// leaves only this helper.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(UploadPlan, TheSitesFilesWithoutHiddenOnesAndBackups)
{
    QTemporaryDir site;
    for (const char *name : {"index.htm", "Über uns.htm", "bilder/a b.png", "alt.htm~", "alt.BAK", ".quorta-site",
                             ".git/config", "css/.versteckt", "css/site.css"})
        write(site.filePath(QString::fromUtf8(name)), "x");
    // The paths are relative to the site folder and compared in order, subfolders included. A
    // hidden folder drops out with everything in it, and the ending .BAK counts as a backup in
    // capitals too.
    EXPECT_EQ(siteFiles(site.path()), (QStringList{QStringLiteral("bilder/a b.png"), QStringLiteral("css/site.css"),
                                                   QStringLiteral("index.htm"), QStringLiteral("Über uns.htm")}));
}

TEST(UploadPlan, AgainstTheManifest)
{
    QTemporaryDir site;
    QTemporaryDir state;
    write(site.filePath(QStringLiteral("a.htm")), "aaa");
    write(site.filePath(QStringLiteral("b.htm")), "bbb");
    write(site.filePath(QStringLiteral("c.png")), QByteArray(1400 * 1000, 'c'));
    Site s;
    s.folder = site.path();
    s.host = QStringLiteral("srv");
    Manifest manifest(Manifest::pathFor(state.path(), s));
    // Nothing has been saved at this path yet, so the manifest starts empty and all three files
    // count as new: 3 + 3 + 1400000 bytes, shown as 1,4 MB.
    manifest.load();
    UploadPlan first = makePlan(site.path(), siteFiles(site.path()), manifest);
    EXPECT_EQ(first.summary(), QStringLiteral("3 Dateien, 3 neu, 0 geändert, 1,4 MB"));
    // Stands in for a finished upload: each file's local state is recorded as the one on the
    // server.
    for (const PlanItem &i : first.items)
        manifest.put(i.path, i.local);
    ASSERT_TRUE(manifest.save());

    // A second object on the same path shows that the state comes back from disk and not from
    // memory.
    Manifest again(manifest.filePath());
    again.load();
    EXPECT_TRUE(makePlan(site.path(), siteFiles(site.path()), again).nothingToDo(true));

    write(site.filePath(QStringLiteral("a.htm")), "AAAA");
    QFile::remove(site.filePath(QStringLiteral("b.htm")));
    write(site.filePath(QStringLiteral("d.htm")), "d");
    const UploadPlan next = makePlan(site.path(), siteFiles(site.path()), again);
    // The 3 files are a, c and d. Only what has to be sent counts in bytes: 4 for the changed
    // a.htm and 1 for the new d.htm. b.htm is in the manifest but no longer in the folder.
    EXPECT_EQ(next.summary(), QStringLiteral("3 Dateien, 1 neu, 1 geändert, 1 hier nicht mehr vorhanden, 5 Bytes"));
    EXPECT_FALSE(next.nothingToDo(false));

    // The same bytes written again: the time changed, the content not.
    write(site.filePath(QStringLiteral("d.htm")), "d");
    write(site.filePath(QStringLiteral("a.htm")), "aaa");
    const UploadPlan same = makePlan(site.path(), siteFiles(site.path()), again);
    // The two are a.htm, whose content is again the recorded "aaa", and c.png. d.htm is still new,
    // because it was never put into this manifest.
    EXPECT_EQ(same.count(PlanItem::Unchanged), 2);
}

TEST(UploadPlan, AManifestThatCannotBeReadIsEmpty)
{
    QTemporaryDir state;
    const QString path = state.filePath(QStringLiteral("m.json"));
    // The text behind the closing brace makes the whole file invalid JSON. The entries would not
    // do either: one hash is far too short, and the other entry is a number instead of an object.
    write(path, "{\"files\": {\"a\": {\"size\": 3, \"sha256\": \"kurz\"}, \"b\": 7}} und Müll");
    Manifest manifest(path);
    manifest.load();
    EXPECT_TRUE(manifest.entries().isEmpty());
}

TEST(UploadPlan, GermanSizes)
{
    // Units step by 1000 and the decimal sign is a comma. Kilobytes lose their decimal once they
    // are large, so 1500 gives "1,5 kB" but 12345 gives "12 kB", while megabytes keep it, as in
    // "20,0 MB". The last value does not fit into 32 bits.
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 Bytes"}, {1, "1 Byte"}, {999, "999 Bytes"}, {1500, "1,5 kB"}, {12345, "12 kB"},
        {1400000, "1,4 MB"}, {20 * 1000 * 1000, "20,0 MB"}, {3200000000, "3,2 GB"}};
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(germanSize(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(Site, TheFolderIsTheNearestOneWithTheMarker)
{
    QTemporaryDir root;
    write(root.filePath(QStringLiteral("web/unter/seite.htm")), "x");
    // With no marker on the way up, the page's own folder is the answer.
    EXPECT_EQ(siteFolderFor(root.filePath(QStringLiteral("web/unter/seite.htm"))), root.filePath(QStringLiteral("web/unter")));
    ASSERT_TRUE(markSiteFolder(root.filePath(QStringLiteral("web"))));
    // The search now passes web/unter, which has no marker, and stops at web. The same page
    // therefore belongs to another folder as soon as one above it is marked.
    EXPECT_EQ(siteFolderFor(root.filePath(QStringLiteral("web/unter/seite.htm"))), root.filePath(QStringLiteral("web")));
}

} // namespace
