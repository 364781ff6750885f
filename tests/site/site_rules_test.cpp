/*
 * Builds a small site in a temporary folder and runs SiteRules over pieces of markup as if each
 * were the current text of one of its pages. One table lists references that must give no finding,
 * another those that must give exactly one, with its wording. The text under check is passed in
 * separately from the file on disk, while link targets are looked up in the folder. Further tests
 * cover the position of findings, a page without a path, and a cache that keeps folder listings
 * until its watcher reports a change.
 */
#include "site/FolderCache.h"
#include "site/SiteRules.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorta::site {
namespace {

// A small site as people write them: pages in two encodings, pictures, a stylesheet, a sub-folder.
class Site
{
public:
    Site()
    {
        // The id oben is in the saved file only; a row of the fault table relies on a checked text
        // without it having no such target.
        write("index.htm", "<html><body id=\"start\"><h1 id=\"oben\">Start</h1></body></html>");
        // One target by name and one by id, so that both ways of marking a place are covered.
        write("Kontakt.htm", "<html><body><a name=\"anfahrt\"></a><p id=\"telefon\">0</p></body></html>");
        write("über uns.htm", "<p id=\"team\">Wir</p>");
        // Windows-1252: the anchor's ß is one byte.
        write("alt.htm", "<html><body><a name=\"Stra\xDF" "e\">x</a><p id=\"ende\"></p></body></html>");
        // This page declares UTF-8 and its é takes two bytes, the counterpart to the single byte
        // in alt.htm.
        write("neu.html", "<!DOCTYPE html><meta charset=\"utf-8\"><p id=\"caf\xC3\xA9\">x</p>");
        write("bilder/logo.png", "png");
        write("bilder/Foto 1.jpg", "jpg");
        // The literal is split before the e because a hex escape takes in all hex digits that
        // follow, and e is one.
        write("bilder/gr\xC3\xB6\xC3\x9F" "e.png", "png");
        write("bilder/klein.png", "png");
        write("bilder/gross.png", "png");
        write("css/style.css", "p{}");
        write("css/druck.css", "p{}");
        write("medien/film.mp4", "mp4");
        write("medien/film.vtt", "vtt");
        write("medien/ton.ogg", "ogg");
        write("skript.js", "1");
        write("sub/seite.htm", "<p id=\"a\">x</p>");
        // Characters with a meaning in markup or addresses: links reach these two files as
        // a&amp;b.htm and 100%25.htm.
        write("a&b.htm", "x");
        write("100%.htm", "x");
    }

    // Checks text as the content of page, whose own file need not hold the same. An empty root is
    // passed on as empty, while "." names the site folder itself. Each call makes a new cache
    // without a watcher, so no listing from an earlier call can influence the result.
    std::vector<CheckMessage> check(const QString &page, const QString &text, const QString &root = QString()) const
    {
        const SiteRules rules(PagePlace{m_dir.filePath(page), root.isEmpty() ? QString() : m_dir.filePath(root)},
                              std::make_shared<FolderCache>(false));
        return rules.check(text);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The name is read as UTF-8; the content is written byte for byte, which allows pages in
    // different encodings. ASSERT_TRUE needs a function returning void and leaves only this one:
    // after a failed open the constructor goes on with the next file.
    void write(const QByteArray &name, const QByteArray &bytes) const
    {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        // Creates the sub-folder on the first file in it; mkpath() also succeeds when the folder
        // exists.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope, so the bytes are on disk before a check
        // reads them.
        file.write(bytes);
    }

private:
    // Removes the folder with everything in it on destruction, so a Site has to outlive the checks
    // that read from it.
    QTemporaryDir m_dir;
};

// One line per message in the order found, and an empty string for none. Comparing this text
// therefore tests number, order, level and wording at once.
std::string listed(const std::vector<CheckMessage> &messages)
{
    std::string out;
    for (const CheckMessage &m : messages)
        out += levelName(m.level).toStdString() + ": " + m.text.toStdString() + "\n";
    return out;
}

struct Existing
{
    // Path below the site folder; relative addresses start from its folder, so sub/seite.htm needs
    // ../ to reach index.htm.
    const char *page;
    const char *markup;
};

class ExistingReference : public testing::TestWithParam<Existing>
{
};

// Every address here names something that is there: no finding at all.
TEST_P(ExistingReference, IsNoFinding)
{
    // Built once at the first row and shared by the rest, so a row must not add or remove files.
    // The const does not prevent that, since write() is const too.
    static const Site site;
    const Existing &c = GetParam();
    // The root is the whole site, so a page in sub may link upwards without being told that it
    // leaves the folder.
    const auto found = site.check(QString::fromUtf8(c.page), QString::fromUtf8(c.markup), QStringLiteral("."));
    EXPECT_TRUE(found.empty()) << c.markup << "\n" << listed(found);
}

// Stra%C3%9Fe is decoded to Straße and has to match the one-byte ß in alt.htm, so targets are
// compared as characters, not bytes. In attributes &amp; is decoded first, then the percent signs.
// "#" and "#top" need no target. Missing files are named on purpose where nothing may be looked
// up: in comments of HTML and CSS, in a script's string, in the src of a text input and below an
// external base. The last row links to its own page by file name and finds an id that only the
// checked text has.
INSTANTIATE_TEST_SUITE_P(
    Table, ExistingReference,
    testing::Values(
        Existing{"index.htm", "<a href=\"Kontakt.htm\">K</a>"},
        Existing{"index.htm", "<a href=\"über uns.htm\">Ü</a>"},
        Existing{"index.htm", "<a href=\"%C3%BCber%20uns.htm\">Ü</a>"},
        Existing{"index.htm", "<a href=\"über%20uns.htm#team\">Ü</a>"},
        Existing{"index.htm", "<a href=\"./Kontakt.htm\">K</a>"},
        Existing{"index.htm", "<a href=\"sub/../Kontakt.htm\">K</a>"},
        Existing{"sub/seite.htm", "<a href=\"../index.htm\">S</a>"},
        Existing{"sub/seite.htm", "<a href=\"../Kontakt.htm#anfahrt\">S</a>"},
        Existing{"sub/seite.htm", "<img src=\"../bilder/logo.png\">"},
        Existing{"index.htm", "<a href=\"Kontakt.htm?von=start\">K</a>"},
        Existing{"index.htm", "<a href=\"Kontakt.htm?von=start&amp;x=1#telefon\">K</a>"},
        Existing{"index.htm", "<a href=\"Kontakt.htm?a=1&b=2\">K</a>"},
        Existing{"index.htm", "<a href=\"Kontakt.htm#anfahrt\">K</a>"},
        Existing{"index.htm", "<a href=\"Kontakt.htm#telefon\">K</a>"},
        Existing{"index.htm", "<a href=\"#oben\">o</a><h2 id=\"oben\">x</h2>"},
        Existing{"index.htm", "<a href=\"#unten\">u</a><a name=\"unten\"></a>"},
        Existing{"index.htm", "<a href=\"#\">nichts</a><a href=\"#top\">top</a>"},
        Existing{"index.htm", "<a href=\"alt.htm#Stra%C3%9Fe\">a</a>"},
        Existing{"index.htm", "<a href=\"alt.htm#ende\">a</a>"},
        Existing{"index.htm", "<a href=\"neu.html#café\">n</a>"},
        Existing{"index.htm", "<a href=\"neu.html#caf%C3%A9\">n</a>"},
        Existing{"index.htm", "<img src=\"bilder/logo.png\" alt=\"\">"},
        Existing{"index.htm", "<img src=\"bilder/Foto%201.jpg\" alt=\"\">"},
        Existing{"index.htm", "<img src=\"bilder/Foto 1.jpg\" alt=\"\">"},
        Existing{"index.htm", "<img src=\"bilder/größe.png\" alt=\"\">"},
        Existing{"index.htm", "<img src=\"bilder/gr%C3%B6%C3%9Fe.png\" alt=\"\">"},
        Existing{"index.htm", "<img srcset=\"bilder/klein.png 320w, bilder/gross.png 1024w\" src=\"bilder/logo.png\">"},
        Existing{"index.htm", "<img srcset=\"bilder/klein.png, bilder/gross.png 2x\">"},
        Existing{"index.htm", "<picture><source srcset=\"bilder/gross.png 1.5x\" media=\"(min-width: 9em)\"></picture>"},
        Existing{"index.htm", "<link rel=\"stylesheet\" href=\"css/style.css\">"},
        Existing{"index.htm", "<style>@import \"css/druck.css\"; p { background: url(bilder/logo.png) }</style>"},
        Existing{"index.htm", "<style>@import url('css/druck.css'); /* url(fehlt.png) */</style>"},
        Existing{"index.htm", "<p style=\"background-image: url(&quot;bilder/logo.png&quot;)\">x</p>"},
        Existing{"index.htm", "<script src=\"skript.js\"></script>"},
        Existing{"index.htm", "<video src=\"medien/film.mp4\" poster=\"bilder/logo.png\"><track src=\"medien/film.vtt\"></video>"},
        Existing{"index.htm", "<audio><source src=\"medien/ton.ogg\"></audio>"},
        Existing{"index.htm", "<object data=\"medien/film.mp4\"></object><embed src=\"medien/film.mp4\">"},
        Existing{"index.htm", "<iframe src=\"Kontakt.htm\" loading=\"lazy\"></iframe>"},
        Existing{"index.htm", "<form action=\"index.htm\"><input type=\"image\" src=\"bilder/logo.png\"></form>"},
        Existing{"index.htm", "<input type=\"text\" src=\"gibtsnicht.png\"><form action=\"\"></form>"},
        Existing{"index.htm", "<map><area href=\"Kontakt.htm\" shape=\"rect\" coords=\"0,0,1,1\"></map>"},
        Existing{"index.htm", "<base href=\"bilder/\"><img src=\"logo.png\">"},
        Existing{"sub/seite.htm", "<base href=\"../\"><a href=\"Kontakt.htm\">K</a>"},
        Existing{"index.htm", "<base href=\"https://example.org/\"><img src=\"anderswo.png\">"},
        Existing{"index.htm", "<a href=\"bilder/\">Bilder</a>"},
        Existing{"index.htm", "<a href=\"a&amp;b.htm\">und</a><a href=\"100%25.htm\">voll</a>"},
        Existing{"index.htm", "<a href=\"https://example.org/x\">x</a><a href=\"mailto:a@b.de\">m</a><a href=\"tel:+49\">t</a>"},
        Existing{"index.htm", "<a href=\"javascript:void(0)\">j</a><img src=\"data:image/png;base64,AAAA\">"},
        Existing{"index.htm", "<!-- <img src=\"fehlt.png\"> --><script>var s = '<img src=\"fehlt.png\">';</script>"},
        Existing{"index.htm", "<a href=\" Kontakt.htm \">K</a><a href=/css/style.css>c</a>"},
        Existing{"index.htm", "<a href=\"index.htm#hier\" id=\"hier\">selbst</a>"}));

struct Fault
{
    const char *page;
    const char *markup;
    // Without the final newline, which the test adds to match listed().
    const char *expected; // the one finding, "Art: Meldung"
};

class FaultyReference : public testing::TestWithParam<Fault>
{
};

TEST_P(FaultyReference, IsOneFindingWithItsText)
{
    static const Site site;
    const Fault &c = GetParam();
    const auto found = site.check(QString::fromUtf8(c.page), QString::fromUtf8(c.markup), QStringLiteral("."));
    // The whole listing is compared, so a second finding fails as well: for the srcset row,
    // klein.png exists and must not be mentioned beside fehlt.png.
    EXPECT_EQ(listed(found), std::string(c.expected) + "\n") << c.markup;
}

// For kontakt.htm the message names Kontakt.htm; where the file system tells case apart, a mere
// test for existence would only say missing, so the names in the folder have to be compared. From
// sub, the first .. of ../../privat/x.htm reaches the root and the second leaves it, which is a
// hint and not a warning. An address on the own disk is an error. The last row uses a file as if
// it were a folder and expects the ordinary message for a missing file.
INSTANTIATE_TEST_SUITE_P(
    Table, FaultyReference,
    testing::Values(
        Fault{"index.htm", "<img src=\"bilder/logo2.png\">", "Warnung: Datei nicht gefunden: bilder/logo2.png"},
        Fault{"index.htm", "<a href=\"kontakt.htm\">k</a>",
              "Warnung: Groß- und Kleinschreibung weicht ab: kontakt.htm heißt auf der Platte Kontakt.htm "
              "(auf dem Webserver ist das eine andere Datei)"},
        Fault{"index.htm", "<img src=\"Bilder/logo.png\">",
              "Warnung: Groß- und Kleinschreibung weicht ab: Bilder/logo.png heißt auf der Platte bilder/logo.png "
              "(auf dem Webserver ist das eine andere Datei)"},
        Fault{"index.htm", "<a href=\"Kontakt.htm#anfahrt2\">k</a>",
              "Warnung: Sprungziel #anfahrt2 gibt es in Kontakt.htm nicht"},
        Fault{"index.htm", "<a href=\"#oben\">o</a>", "Warnung: Sprungziel #oben gibt es auf dieser Seite nicht"},
        Fault{"sub/seite.htm", "<a href=\"../../privat/x.htm\">p</a>",
              "Hinweis: Verweist aus dem Ordner der Seite heraus: ../../privat/x.htm"},
        Fault{"index.htm", "<img src=\"file:///home/anna/bild.png\">",
              "Fehler: Absolute Adresse auf der eigenen Platte: file:///home/anna/bild.png (im Netz nicht erreichbar)"},
        Fault{"index.htm", "<img src=\"C:\\Bilder\\bild.png\">",
              "Fehler: Absolute Adresse auf der eigenen Platte: C:\\Bilder\\bild.png (im Netz nicht erreichbar)"},
        Fault{"index.htm", "<img srcset=\"bilder/klein.png 1x, bilder/fehlt.png 2x\">",
              "Warnung: Datei nicht gefunden: bilder/fehlt.png"},
        Fault{"index.htm", "<p style=\"background: url(bilder/fehlt.png)\">x</p>",
              "Warnung: Datei nicht gefunden: bilder/fehlt.png"},
        Fault{"index.htm", "<a href=\"Kontakt.htm/x.htm\">k</a>", "Warnung: Datei nicht gefunden: Kontakt.htm/x.htm"}));

TEST(SiteRules, FindingsArePlacedOnTheAddressWithTheirLine)
{
    const Site site;
    const QString text = QStringLiteral("<p>\r\n<img src=\"x.png\">\n<a href=\"#weg\">w</a>");
    const auto found = site.check(QStringLiteral("index.htm"), text);
    // Ends the test on a wrong count, because the lines below index both findings.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(text.mid(found[0].start, found[0].length), QStringLiteral("x.png"));
    EXPECT_EQ(found[0].line, 2);
    // Columns count from 1: the ten characters of <img src=" come first, so the address starts at
    // 11.
    EXPECT_EQ(found[0].column, 11);
    EXPECT_EQ(text.mid(found[1].start, found[1].length), QStringLiteral("#weg"));
    EXPECT_EQ(found[1].line, 3);
}

TEST(SiteRules, AnUnsavedPageChecksOnlyItsOwnFragmentsAndSaysWhy)
{
    // A place without a path or root, as for a page that has not been saved.
    const SiteRules rules(PagePlace{}, std::make_shared<FolderCache>(false));
    const auto found = rules.check(QStringLiteral("<img src=\"fehlt.png\"><a href=\"#oben\">o</a>"));
    // The hint comes first and fehlt.png is not reported, as there is no folder to look in. The
    // fragment needs nothing but the text, so its warning still appears.
    EXPECT_EQ(listed(found), "Hinweis: " + SiteRules::unsavedText().toStdString()
                                 + "\nWarnung: Sprungziel #oben gibt es auf dieser Seite nicht\n");
    EXPECT_EQ(found[0].line, 0);
}

TEST(FolderCache, AWatchedFolderForgetsItsListingWhenAFileComes)
{
    // QCoreApplication keeps references to argc and argv, so these variables must outlive it and
    // are declared first. The application in turn comes before the cache, whose watcher needs its
    // event loop.
    int argc = 1;
    char name[] = "site_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // A site of its own, not a shared static one, because the test adds a file to it.
    Site site;
    auto cache = std::make_shared<FolderCache>(true);
    int told = 0;
    QObject::connect(cache.get(), &FolderCache::changed, [&] { ++told; });
    // The rules share ownership of the cache, so both checks below and the signal's connection
    // work on the same listings.
    const SiteRules rules(PagePlace{site.path(QStringLiteral("index.htm")), QString()}, cache);
    const QString text = QStringLiteral("<img src=\"bilder/neu.png\">");
    // Reads and keeps the listing of bilder, which has no neu.png yet: one finding.
    EXPECT_EQ(rules.check(text).size(), 1u);
    QCoreApplication::processEvents(); // the watch goes in on the cache's thread
    site.write("bilder/neu.png", "png");
    // Until the watcher has told, the listing as read stands.
    EXPECT_EQ(rules.check(text).size(), 1u);
    QDeadlineTimer deadline(5000);
    // Stops at the first signal or after five seconds. Events have to be processed here for the
    // change to arrive, and the short sleep keeps the wait from using up the processor.
    while (told == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // Zero means the time ran out; more than one means a single new file was reported repeatedly
    // before the loop looked again.
    EXPECT_EQ(told, 1);
    // Same rules and same text as before, so the finding can go only if the kept listing was
    // dropped and the folder read anew.
    EXPECT_TRUE(rules.check(text).empty());
}

} // namespace
} // namespace quorta::site
