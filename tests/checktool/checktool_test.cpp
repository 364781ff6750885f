/*
 * Runs the checker inside the test process over folders made for each test, and compares its
 * messages, summary line and exit code. A test fills a Folder, hands its path to runWith and gets
 * back a Ran with what was printed; the Folder has to outlive that call, since its directory is
 * deleted with it. Faulty input is a table instead, where each row builds its own situation in the
 * folder. Because everything happens in one process, environment variables set for one run also
 * reach later ones until they are unset.
 */
#include "checktool/CheckTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace quorta::checktool {
namespace {

struct Ran
{
    int exit = -1;
    QString out;
    QString err;
};

// Parses and runs the arguments, given without a program name in front. Both streams write
// straight into the strings of the result, so what the checker prints to them does not mix with
// the test's own output.
Ran runWith(const QStringList &arguments)
{
    Ran ran;
    QTextStream out(&ran.out);
    QTextStream err(&ran.err);
    ran.exit = run(parse(arguments), out, err);
    return ran;
}

// A temporary directory that is deleted with the object. path() without a name gives the directory
// itself, with one the place of that name below it, whether or not it exists.
class Folder
{
public:
    QString path(const QString &name = QString()) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};

// Its link needs a b.htm beside the page, or the check would report a missing file. Stored as
// b.htm, the page links to itself.
const QByteArray kGood = "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"><title>T</title></head>\n"
                         "<body><p><a href=\"b.htm\">b</a></p></body></html>\n";

TEST(CheckTool, PrintsOneLinePerMessageInTheGnuFormAndASummary)
{
    Folder site;
    site.write(QStringLiteral("index.htm"), kGood);
    site.write(QStringLiteral("b.htm"), "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"><title>B</title></head>\n"
                                        "<body><img src=\"bilder/fehlt.png\" alt=\"\"><blub></body></html>\n");
    const Ran ran = runWith({site.path() + u'/'});
    EXPECT_EQ(ran.exit, Faults) << ran.out.toStdString();
    const QString b = site.path() + QStringLiteral("/b.htm");
    // Column 17 is the first character of the address, not of the tag: the body tag takes columns
    // 1 to 6, the img tag starts at 7 and the opening quote is at 16. The unknown tag after it
    // starts at 42.
    EXPECT_TRUE(ran.out.contains(b + QStringLiteral(":3:17: Warnung: Datei nicht gefunden: bilder/fehlt.png\n")))
        << ran.out.toStdString();
    EXPECT_TRUE(ran.out.contains(b + QStringLiteral(":3:42: Fehler: "))) << ran.out.toStdString();
    EXPECT_TRUE(ran.out.endsWith(QStringLiteral("2 Seiten geprüft: 1 Fehler, 1 Warnung, 0 Hinweise\n")))
        << ran.out.toStdString();
    EXPECT_TRUE(ran.err.isEmpty()) << ran.err.toStdString();
}

TEST(CheckTool, NotesOnlyWhenAskedAmongThemPagesNothingLinksTo)
{
    Folder site;
    site.write(QStringLiteral("index.htm"), kGood);
    site.write(QStringLiteral("b.htm"), kGood);
    // A copy, as replace works in place. From sub/ the link has to climb one folder to reach
    // b.htm, which keeps a missing file out of the counts.
    site.write(QStringLiteral("sub/allein.htm"), QByteArray(kGood).replace("b.htm", "../b.htm"));
    const Ran plain = runWith({site.path()});
    EXPECT_EQ(plain.exit, Clean);
    EXPECT_FALSE(plain.out.contains(QStringLiteral("Hinweis: ")));
    // Nothing links to index.htm either, yet the count is 1: only sub/allein.htm gets the note. A
    // note is counted even when it is not printed, and leaves the exit code at Clean.
    EXPECT_TRUE(plain.out.endsWith(QStringLiteral("3 Seiten geprüft: keine Fehler, 0 Warnungen, 1 Hinweis (mit --hinweise ausgeben)\n")))
        << plain.out.toStdString();
    const Ran notes = runWith({QStringLiteral("--hinweise"), site.path()});
    EXPECT_TRUE(notes.out.contains(QStringLiteral("/sub/allein.htm: Hinweis: Keine Seite verweist auf sub/allein.htm\n")))
        << notes.out.toStdString();
}

TEST(CheckTool, HelpAndWrongOptionsInGerman)
{
    const Ran help = runWith({QStringLiteral("--help")});
    EXPECT_EQ(help.exit, Clean);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Aufruf: quorta-pruefen [OPTION]... PFAD...")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--hinweise")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("Rechtschreibung: „Wort“")));
    const Ran wrong = runWith({QStringLiteral("--gibtsnicht"), QStringLiteral(".")});
    EXPECT_EQ(wrong.exit, Unreadable);
    EXPECT_EQ(wrong.err, QStringLiteral("quorta-pruefen: unbekannte Option „--gibtsnicht“ (--help zeigt die Optionen)\n"));
    EXPECT_EQ(runWith({}).exit, Unreadable);
}

// The spell check's marks, a line each, with the editor's rules: code and other languages
// without a dictionary left out, a lang with one read with it, the user's own words known.
TEST(CheckTool, SpellingPrintsEachMarkedWord)
{
    Folder site;
    site.write(QStringLiteral("dict/de_DE.aff"), "SET UTF-8\n");
    site.write(QStringLiteral("dict/de_DE.dic"), "4\nHaus\nund\nT\nNr.\n");
    site.write(QStringLiteral("dict/en_US.aff"), "SET UTF-8\n");
    site.write(QStringLiteral("dict/en_US.dic"), "1\nhouse\n");
    site.write(QStringLiteral("data/quorta/woerterbuch.txt"), "Gartenhäuschen\n");
    site.write(QStringLiteral("seiten/a.htm"),
               "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"><title>T</title></head>\n"
               "<body><p>Haus und Hous Nr. 5 <code>Fehlr</code> Gartenhäuschen</p>\n"
               "<p>\xc3\x9c<b>ber</b>all <span lang=\"en\">house housse</span> <i lang=\"it\">casa</i></p></body></html>\n");
    site.write(QStringLiteral("seiten/b.htm"), kGood);
    qputenv("QUORTA_HUNSPELL_DIR", site.path(QStringLiteral("dict")).toUtf8());
    // Points the user's word list at the one written above, so that the words of whoever runs the
    // test have no influence.
    qputenv("XDG_DATA_HOME", site.path(QStringLiteral("data")).toUtf8());
    const Ran ran = runWith({QStringLiteral("--rechtschreibung"), site.path(QStringLiteral("seiten/"))});
    const Ran without = runWith({site.path(QStringLiteral("seiten/"))});
    qunsetenv("QUORTA_HUNSPELL_DIR");
    qunsetenv("XDG_DATA_HOME");
    const QString a = site.path(QStringLiteral("seiten/a.htm"));
    QStringList spelling;
    for (const QString &line : ran.out.split(u'\n'))
        if (line.contains(QStringLiteral(": Rechtschreibung: ")))
            spelling << line;
    // Columns in characters; a word written in pieces once, at its start.
    EXPECT_EQ(spelling, (QStringList{a + QStringLiteral(":3:19: Rechtschreibung: „Hous“"),
                                     a + QStringLiteral(":4:4: Rechtschreibung: „Überall“"),
                                     a + QStringLiteral(":4:41: Rechtschreibung: „housse“")}))
        << ran.out.toStdString();
    EXPECT_TRUE(ran.out.endsWith(QStringLiteral(", 3 Wörter angestrichen\n"))) << ran.out.toStdString();
    // Not counted as faults: the exit code and the rest are those of the check alone.
    EXPECT_EQ(ran.exit, without.exit);
    EXPECT_FALSE(without.out.contains(QStringLiteral("Rechtschreibung")));
}

struct BadInput
{
    const char *name;
    // Called inside the test, since the paths exist only once the Folder does. It may add to the
    // folder, and an empty list means that the case can't be set up here and is skipped.
    std::function<QStringList(Folder &)> make; // the arguments
    const char *said;                          // in the error output
};

class BadInputs : public testing::TestWithParam<BadInput>
{
};

// A message each, exit 2, and the rest of the folder still checked.
TEST_P(BadInputs, GiveAMessageAndExitTwo)
{
    Folder site;
    site.write(QStringLiteral("index.htm"), kGood);
    site.write(QStringLiteral("b.htm"), kGood);
    const QStringList arguments = GetParam().make(site);
    if (arguments.isEmpty())
        GTEST_SKIP() << "not to be made here";
    const Ran ran = runWith(arguments);
    EXPECT_EQ(ran.exit, Unreadable) << ran.out.toStdString();
    EXPECT_TRUE(ran.err.contains(QString::fromUtf8(GetParam().said))) << ran.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    testing::Values(
        BadInput{"missing", [](Folder &f) { return QStringList{f.path(QStringLiteral("weg.htm"))}; }, "weg.htm: nicht gefunden"},
        BadInput{"notHtml",
                 [](Folder &f) {
                     f.write(QStringLiteral("bild.png"), "\x89PNG\r\n\x1a\n");
                     return QStringList{f.path(QStringLiteral("bild.png"))};
                 },
                 "bild.png: keine HTML-Seite (.htm, .html), nicht geprüft"},
        BadInput{"symlinkLoop",
                 [](Folder &f) {
                     // The link points to the folder it lies in, so following it would lead to
                     // kreis/kreis and on without end.
                     QFile::link(f.path(), f.path(QStringLiteral("kreis")));
                     return QStringList{f.path()};
                 },
                 "Ordner-Verknüpfung im Kreis übergangen: kreis"},
        BadInput{"unreadableFolder",
                 [](Folder &f) {
                     if (geteuid() == 0)
                         return QStringList(); // root reads every folder
                     f.write(QStringLiteral("zu/x.htm"), kGood);
                     QFile::setPermissions(f.path(QStringLiteral("zu")), QFileDevice::Permissions());
                     return QStringList{f.path()};
                 },
                 "Ordner nicht lesbar: zu"},
        BadInput{"hugePage",
                 [](Folder &f) {
                     f.write(QStringLiteral("gross.htm"), "<p>");
                     // Sets the length without writing the content: 100 times 1048576 is 104857600
                     // bytes, far above the 5 MB of the message.
                     QFile(f.path(QStringLiteral("gross.htm"))).resize(qint64(100) << 20);
                     return QStringList{f.path()};
                 },
                 "gross.htm: größer als 5 MB, nicht geprüft (im Editor mit F8 prüfen)"},
        BadInput{"nameNotUtf8",
                 [](Folder &f) {
                     // The byte E9 would open a sequence of three bytes in UTF-8, but a dot
                     // follows, so the name is invalid. It would not survive a QString, which is
                     // why the file is made with the system call and not with QFile.
                     const QByteArray name = QFile::encodeName(f.path()) + "/caf\xE9.htm";
                     const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
                     if (fd >= 0)
                         ::close(fd);
                     return QStringList{f.path()};
                 },
                 "Name nicht lesbar (kein UTF-8), übergangen: caf"}),
    [](const testing::TestParamInfo<BadInput> &info) { return info.param.name; });

TEST(CheckTool, TenThousandFilesAreListedAndThePagesChecked)
{
    Folder site;
    site.write(QStringLiteral("index.htm"), kGood);
    site.write(QStringLiteral("b.htm"), kGood);
    QDir().mkpath(site.path(QStringLiteral("viele")));
    // None of these has a page's extension: the summary below counts the 2 pages only, while the
    // listing still has to get past 10000 entries.
    for (int i = 0; i < 10000; ++i) {
        QFile file(site.path(QStringLiteral("viele/%1.txt").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const Ran ran = runWith({site.path()});
    EXPECT_EQ(ran.exit, Clean) << ran.err.toStdString();
    EXPECT_TRUE(ran.out.endsWith(QStringLiteral("2 Seiten geprüft: keine Fehler, 0 Warnungen, 0 Hinweise\n")))
        << ran.out.toStdString();
}

} // namespace
} // namespace quorta::checktool
