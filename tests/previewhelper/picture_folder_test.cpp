/*
 * Checks how a picture address found in a page is turned into a file or a refusal, using a
 * temporary tree with the page's folder "seite" and a folder "daneben" beside it. A PictureFolder
 * is built from the page's path, and resolve() returns an answer together with a path that is
 * filled only when the answer is File. The tables pair addresses with the expected result: what
 * lies in or below the folder is found, everything else gets the answer that tells why not.
 */
#include "previewhelper/PictureFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorta;

namespace {

using Answer = PictureFolder::Answer;

// A page's folder with pictures in it and below it, and a folder beside it.
class PictureFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        const QDir root(m_root.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("seite/bilder")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("daneben")));
        // A folder with a picture's name: it exists, yet must be answered as Missing because it is
        // no file.
        ASSERT_TRUE(root.mkpath(QStringLiteral("seite/ordner.gif")));
        for (const char *name : {"seite/a.gif", "seite/mein bild.gif", "seite/bilder/b.jpg", "daneben/c.gif"})
            write(QString::fromLatin1(name), 10);
        // The link lies inside the page's folder but its target does not, so a check of the path's
        // text alone would let it through.
        ASSERT_TRUE(QFile::link(path("daneben/c.gif"), path("seite/hinaus.gif")));
        QFile large(path("seite/riesig.gif"));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        // resize() sets the length without writing the data; one byte over the limit is the
        // smallest size refused.
        ASSERT_TRUE(large.resize(PictureFolder::kMaxPictureBytes + 1));
    }

    QString path(const QString &name) const { return m_root.path() + QLatin1Char('/') + name; }
    // Resolves links, which matters when the temporary folder itself is reached through one. It is
    // empty for a file that does not exist.
    QString canonical(const QString &name) const { return QFileInfo(path(name)).canonicalFilePath(); }

    void write(const QString &name, int bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }

    PictureFolder::Result resolve(const QString &url) const
    {
        // The page file itself is never created; its path is enough to name the folder.
        return PictureFolder(path(QStringLiteral("seite/index.htm"))).resolve(QUrl(url));
    }

    QTemporaryDir m_root;
};

TEST_F(PictureFolderTest, FilesInTheFolderAndBelowIt)
{
    const struct
    {
        const char *url;
        const char *file;
    } cases[] = {
        {"a.gif", "seite/a.gif"},
        {"./a.gif", "seite/a.gif"},
        {"bilder/b.jpg", "seite/bilder/b.jpg"},
        {"bilder\\b.jpg", "seite/bilder/b.jpg"},
        {"bilder/../a.gif", "seite/a.gif"},
        {"mein%20bild.gif", "seite/mein bild.gif"},
        {"mein bild.gif", "seite/mein bild.gif"},
        {"a.gif?x=1#oben", "seite/a.gif"},
    };
    for (const auto &c : cases) {
        const PictureFolder::Result r = resolve(QString::fromLatin1(c.url));
        EXPECT_EQ(r.answer, Answer::File) << c.url;
        EXPECT_EQ(r.path, canonical(QString::fromLatin1(c.file))) << c.url;
    }
    // A full file address is accepted too, as long as it leads into the page's folder.
    const PictureFolder::Result absolute = resolve(QUrl::fromLocalFile(path("seite/a.gif")).toString());
    EXPECT_EQ(absolute.answer, Answer::File);
}

TEST_F(PictureFolderTest, NothingFromElsewhere)
{
    const struct
    {
        QString url;
        Answer answer;
    } cases[] = {
        {QStringLiteral("../daneben/c.gif"), Answer::Outside},
        {QStringLiteral("..\\daneben\\c.gif"), Answer::Outside},
        {QUrl::fromLocalFile(path("daneben/c.gif")).toString(), Answer::Outside},
        {QStringLiteral("/etc/passwd"), Answer::Outside},
        {QStringLiteral("hinaus.gif"), Answer::Outside},
        {QStringLiteral("C:\\bilder\\a.gif"), Answer::Outside},
        {QStringLiteral("http://example.org/a.gif"), Answer::NotLocal},
        {QStringLiteral("HTTPS://example.org/a.gif"), Answer::NotLocal},
        {QStringLiteral("//example.org/a.gif"), Answer::NotLocal},
        {QStringLiteral("file://server/a.gif"), Answer::NotLocal},
        {QStringLiteral("data:image/gif;base64,R0lGOD"), Answer::NotLocal},
        {QStringLiteral("fehlt.gif"), Answer::Missing},
        {QStringLiteral("ordner.gif"), Answer::Missing},
        {QStringLiteral(""), Answer::Missing},
        {QStringLiteral("riesig.gif"), Answer::TooLarge},
    };
    for (const auto &c : cases) {
        const PictureFolder::Result r = resolve(c.url);
        EXPECT_EQ(r.answer, c.answer) << c.url.toStdString();
        // A refusal must not hand out a path, so a caller that overlooks the answer has nothing to
        // open.
        EXPECT_TRUE(r.path.isEmpty()) << c.url.toStdString();
    }
}

TEST_F(PictureFolderTest, AnUnsavedPageHasNoFolder)
{
    const PictureFolder unsaved{QString()};
    // Being unsaved is decided before the address is looked at: the web address gives Unsaved
    // here, though a saved page answers NotLocal.
    for (const char *url : {"a.gif", "http://example.org/a.gif", "/etc/passwd"})
        EXPECT_EQ(unsaved.resolve(QUrl(QString::fromLatin1(url))).answer, Answer::Unsaved) << url;
}

TEST_F(PictureFolderTest, AFolderThatWentAwayHasNoPictures)
{
    // SetUp makes no folder "weg", so the page's folder cannot be found and the answer is the same
    // as for a missing file.
    const PictureFolder gone(path("weg/index.htm"));
    EXPECT_EQ(gone.resolve(QUrl(QStringLiteral("a.gif"))).answer, Answer::Missing);
}

} // namespace
