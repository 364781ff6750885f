/*
 * Checks what the preview gives the web engine for an address: the page from memory, a file from
 * the page's folder, or a refusal. A PreviewSource is told the page's path and text first; then
 * addresses are resolved against its page address, as the engine does, and its answers compared.
 * The page's body in an answer is still the plain text, and EncodedPage turns it into the served
 * bytes with the policy in front. Routing is checked separately, on addresses alone.
 */
#include "encoding/Cp1252.h"
#include "previewhelper/EncodedPage.h"
#include "previewhelper/PageFence.h"
#include "previewhelper/PreviewAddress.h"
#include "previewhelper/PreviewSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorta;

namespace {

using Kind = PreviewSource::Kind;
using Route = PreviewAddress::Route;

// A saved page's folder with a stylesheet in it, a folder beside it, and a link leading out.
class PreviewSourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("seite/css")));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("daneben")));
        // The folders must exist by now, as opening a file for writing makes none. The three files
        // have the same content because the tests look at kind, type and path.
        for (const char *name : {"seite/css/stil.css", "seite/rot.png", "daneben/fremd.css"}) {
            QFile file(path(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("p {}");
        }
        ASSERT_TRUE(QFile::link(path(QStringLiteral("daneben/fremd.css")), path(QStringLiteral("seite/hinaus.css"))));
        // No index.htm is written to disk, so the page's text can come only from what is handed
        // over here.
        m_source.setPage(path(QStringLiteral("seite/index.htm")), QByteArrayLiteral("<p>Text aus dem Speicher</p>"));
    }

    // Built on the canonical root, so that the paths compare equal to resolved ones even where the
    // temporary directory is reached through a link.
    QString path(const QString &name) const { return QDir(m_root.path()).canonicalPath() + QLatin1Char('/') + name; }
    // A relative address as the engine resolves it against the page's.
    QUrl at(const QString &relative) const { return m_source.pageUrl().resolved(QUrl(relative)); }

    QTemporaryDir m_root;
    PreviewSource m_source;
};

TEST_F(PreviewSourceTest, ThePageIsServedFromMemoryAtItsPlaceInTheFolder)
{
    EXPECT_EQ(m_source.pageUrl().scheme(), PreviewAddress::kScheme);
    EXPECT_EQ(PreviewAddress::localPath(m_source.pageUrl()), path(QStringLiteral("seite/index.htm")));
    // A query or fragment behind the address must still lead to the page and not to a file of that
    // name.
    for (const QString &url : {m_source.pageUrl().toString(), m_source.pageUrl().toString() + QStringLiteral("?x#y")}) {
        const PreviewSource::Answer page = m_source.answer(QUrl(url));
        EXPECT_EQ(page.kind, Kind::Page) << url.toStdString();
        EXPECT_EQ(page.body, QByteArrayLiteral("<p>Text aus dem Speicher</p>"));
        EXPECT_EQ(page.mime, QByteArrayLiteral("text/html;charset=utf-8"));
    }
}

TEST_F(PreviewSourceTest, FilesComeOnlyFromTheFolderAndBelowIt)
{
    // Resolving removes the dots before answer() sees the address: "../daneben/fremd.css" against
    // seite/index.htm becomes daneben/fremd.css under the root. "hinaus.css" keeps a name inside
    // the folder and is refused for where its link leads. The folder "css" itself counts as
    // Missing, just like an absent file.
    const struct
    {
        const char *address;
        Kind kind;
    } cases[] = {
        {"css/stil.css", Kind::File},
        {"css\\stil.css", Kind::File},
        {"rot.png", Kind::File},
        {"../daneben/fremd.css", Kind::Refused},
        {"css/../../daneben/fremd.css", Kind::Refused},
        {"hinaus.css", Kind::Refused},
        {"fehlt.css", Kind::Missing},
        {"css", Kind::Missing},
        {"/etc/passwd", Kind::Refused},
        {"http://127.0.0.1/stil.css", Kind::Refused},
        {"file:///etc/passwd", Kind::Refused},
    };
    for (const auto &c : cases) {
        const PreviewSource::Answer answer = m_source.answer(at(QString::fromLatin1(c.address)));
        EXPECT_EQ(answer.kind, c.kind) << c.address;
    }
    const PreviewSource::Answer css = m_source.answer(at(QStringLiteral("css/stil.css")));
    EXPECT_EQ(css.mime, QByteArrayLiteral("text/css"));
    EXPECT_EQ(css.path, path(QStringLiteral("seite/css/stil.css")));
}

TEST_F(PreviewSourceTest, AnUnsavedPageHasNoFolder)
{
    m_source.setPage(QString(), QByteArrayLiteral("<img src=rot.png>"));
    EXPECT_EQ(m_source.answer(m_source.pageUrl()).kind, Kind::Page);
    EXPECT_EQ(m_source.answer(at(QStringLiteral("rot.png"))).kind, Kind::Unsaved);
    // The file exists and its full path is given, yet without a page path there is no folder that
    // could allow it.
    EXPECT_EQ(m_source.answer(at(path(QStringLiteral("seite/rot.png")))).kind, Kind::Unsaved);
}

// All of what a reader gets, asking for step bytes at a time.
QByteArray readAll(QIODevice &device, qint64 step)
{
    QByteArray all;
    // An empty read ends the loop, whether the device is done or merely gave nothing; the check of
    // atEnd() afterwards tells the two apart.
    for (QByteArray part = device.read(step); !part.isEmpty(); part = device.read(step))
        all += part;
    EXPECT_TRUE(device.atEnd());
    return all;
}

TEST_F(PreviewSourceTest, ThePageIsServedInItsFilesEncodingWithTheMatchingCharset)
{
    const QByteArray text = QStringLiteral("<meta charset=windows-1252><p>Grüße für 5 € → mehr</p>").toUtf8();
    // In Windows-1252 the ü becomes FC and the euro sign 80, while the arrow, which the code page
    // lacks, becomes the reference &#8594;. The literal is split after DF because the following e
    // would be read as another hex digit. With a byte order mark in the file the served bytes are
    // the same as without, and the charset in the type must match the bytes whatever the page's
    // own meta says.
    const struct
    {
        PageEncoding encoding;
        QByteArray mime;
        QByteArray bytes;
    } cases[] = {
        {PageEncoding::Windows1252, "text/html;charset=windows-1252",
         "<meta charset=windows-1252><p>Gr\xFC\xDF" "e f\xFCr 5 \x80 &#8594; mehr</p>"},
        {PageEncoding::Utf8, "text/html;charset=utf-8", text},
        {PageEncoding::Utf8WithBom, "text/html;charset=utf-8", text},
    };
    for (const auto &c : cases) {
        m_source.setPage(path(QStringLiteral("seite/index.htm")), text, c.encoding);
        const PreviewSource::Answer page = m_source.answer(m_source.pageUrl());
        ASSERT_EQ(page.kind, Kind::Page);
        EXPECT_EQ(page.mime, c.mime);
        for (qint64 step : {1, 5, 4096}) {
            EncodedPage served(page.body, page.encoding);
            // The page's policy in front of it (PageFence).
            EXPECT_EQ(readAll(served, step), PageFence::tag() + c.bytes) << page.mime.constData() << " step " << step;
        }
    }
}

TEST(EncodedPage, ALargePageReadsWholeInAnyStepsAndSeeksBack)
{
    // Many characters of two and three bytes and some the code page lacks, and stray bytes,
    // which stay bytes as on saving.
    QByteArray text;
    // One round is 11 bytes of UTF-8 and 12 bytes encoded, as the arrow grows from 3 to 7 while ä
    // and € shrink to one each. 18182 rounds make 200002 bytes, so the served size differs from
    // the text's and positions cannot be carried over one to one.
    while (text.size() < 200000)
        text += QStringLiteral("aäb€c→").toUtf8();
    // 80 cannot begin a character, and E2 82 is the start of a euro sign cut off by the end of the
    // text.
    text += "\x80\xE2\x82";
    QByteArray expected;
    // Encoded here in one go, as the measure for the same text read in pieces.
    cp1252::encodeFromUtf8(text, expected);
    expected.prepend(PageFence::tag());
    for (qint64 step : {qint64(7), qint64(65536), qint64(1) << 30}) {
        EncodedPage served(text, PageEncoding::Windows1252);
        EXPECT_EQ(served.size(), expected.size());
        EXPECT_EQ(readAll(served, step), expected) << "step " << step;
        // The tag comes first here, so bytes 3 to 6 are "ta h"; the reader has to return there
        // from the end of the page.
        ASSERT_TRUE(served.seek(3));
        EXPECT_EQ(served.read(4), expected.mid(3, 4));
    }
}

TEST(PreviewAddress, OnlyOurSchemeGoesOnAndLocalFilesMeetTheFolderRules)
{
    // The scheme alone is not enough: the same scheme with the host "anders" is blocked. A file
    // address is redirected into the preview's scheme, where the folder rules apply to it.
    const struct
    {
        const char *address;
        Route route;
    } cases[] = {
        {"quorta://seite/tmp/a.css", Route::Allow},
        {"quorta://anders/tmp/a.css", Route::Block},
        {"http://127.0.0.1:8080/a.png", Route::Block},
        {"https://example.org/", Route::Block},
        {"ftp://example.org/a", Route::Block},
        {"ws://127.0.0.1/", Route::Block},
        {"wss://127.0.0.1/", Route::Block},
        {"data:text/html,<p>x", Route::Block},
        {"blob:null/1234", Route::Block},
        {"c:\\bilder\\a.gif", Route::Block},
        {"chrome://version", Route::Block},
        {"file:///tmp/a.css", Route::Redirect},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewAddress::route(QUrl(QString::fromLatin1(c.address))).route, c.route) << c.address;
    // The space must stay %20 on the way; decoded or encoded twice, it would name another file.
    EXPECT_EQ(PreviewAddress::route(QUrl(QStringLiteral("file:///tmp/a%20b.css"))).to,
              QUrl(QStringLiteral("quorta://seite/tmp/a%20b.css")));
}

} // namespace
