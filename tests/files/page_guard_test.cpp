// Opening and restoring through the guard: a page the text area cannot hold is refused before the
// buffer changes; lines too long to lay out are broken at tags and the page counts as changed.
#include "document/DocumentCommands.h"
#include "files/DocumentFile.h"
#include "files/PageGuard.h"
#include "text/MemoryBuffer.h"
#include "support/Fakes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace quorta;
using quorta::testing::FakeFileChooser;
using quorta::testing::FakeMessageBox;
using quorta::testing::FakeWindow;

namespace {

const QString kOld = QStringLiteral("<p>alt</p>");

// Starts each test with a small page opened from a real file, so that a refusal has something to
// preserve. The dialogs and the window are fakes that record what would have been shown.
class PageGuardTest : public ::testing::Test
{
protected:
    // The page that is open before: a refusal must leave it as it is.
    void SetUp() override
    {
        oldPath = write(kOld.toLatin1(), QStringLiteral("alt.htm"));
        open(oldPath);
        // Without this check a failed first opening would make the later comparisons with the old
        // page meaningless.
        ASSERT_EQ(buffer.text(), kOld);
    }

    // The file is closed when f goes out of scope, so its bytes are on hand for whoever opens the
    // returned path. A second call with the same name overwrites the first page.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("seite.htm"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }

    void open(const QString &path)
    {
        // The fake chooser takes its answer from this queue, so the path must be in it before
        // opendoc() asks.
        chooser.answers.push_back(path);
        doc.opendoc();
    }

    // The message must name both the page and the limit it broke, while text, path and changed
    // state stay those of the old page.
    void expectRefusedWith(const QString &path, const QString &limit)
    {
        // Guards the access to shown[0] below; on failure it leaves only this helper, not the
        // calling test. Exactly one also means that opening the old page showed none.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.contains(path)) << messages.shown[0].text.toStdString();
        EXPECT_TRUE(messages.shown[0].text.contains(limit)) << messages.shown[0].text.toStdString();
        EXPECT_EQ(buffer.text(), kOld);
        EXPECT_EQ(doc.docpath(), oldPath);
        EXPECT_EQ(doc.changed(), 0);
    }

    QTemporaryDir dir;
    QString oldPath;
    MemoryBuffer buffer;
    FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    FakeMessageBox messages;
    FakeWindow window;
    // Declared last because it is built from the members above, which must exist before it and
    // outlive it.
    DocumentCommands doc{buffer, dialog, messages, window};
};

// A line as long as the limit allows, made of tags, with a CR LF page around it.
QByteArray tagLine(qsizetype atLeast)
{
    // The loop stops past atLeast, so the line is one to eight bytes longer than asked. Places to
    // break lie only where one "</b>" meets the next "<b>".
    QByteArray line;
    while (line.size() <= atLeast)
        line += "<b>x</b>";
    return line;
}

TEST_F(PageGuardTest, ALineTooLongWithoutTagsIsRefusedAndTheOldPageStays)
{
    // The x's alone exceed the limit by one, and a single tag offers no place between two tags.
    const QString path = write("<p>" + QByteArray(PageGuard::kLayoutLimit + 1, 'x'));
    open(path);
    expectRefusedWith(path, QStringLiteral("1.000.000"));
}

TEST_F(PageGuardTest, ASlowLineIsNamedInTheStatusBarAndTheNoteGoesWithThePage)
{
    // The blank put between the tags takes away the places to break, so the line stays slow and
    // the page can only be named, not changed.
    open(write(tagLine(PageGuard::kSlowLine).replace("><", "> <")));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(doc.changed(), 0);
    EXPECT_TRUE(window.status.contains(QStringLiteral("Lange Zeilen umbrechen"))) << window.status.toStdString();
    open(write("<p>kurz</p>"));
    // The second page has no slow line, so the status text must be emptied rather than left from
    // the page before.
    EXPECT_EQ(window.status, QString());
}

TEST_F(PageGuardTest, AFileBeyondTheCharacterLimitIsRefusedWithoutReadingIt)
{
    // The file is created empty and closed, then lengthened through its name.
    const QString path = write(QByteArray());
    QFile f(path);
    // Sparse: no disk space is taken.
    ASSERT_TRUE(f.resize(PageGuard::kMaxCharacters + 1));
    open(path);
    // The size on disk is named in Zeichen here; a size checked while loading is named as bytes in
    // UTF-8.
    expectRefusedWith(path, QStringLiteral("2.147.483.647 Zeichen"));
}

TEST_F(PageGuardTest, APageLargerThanTheFreeMemoryIsRefusedBeforeTheBufferChanges)
{
    const QString path = write(QByteArray(1000, 'x'));
    // One byte short of the need for 1000 characters, the closest case that must still be refused.
    PageGuard guard(path, PageGuard::memoryNeeded(1000) - 1);
    EXPECT_FALSE(readDocument(path, buffer, nullptr, &guard));
    EXPECT_TRUE(guard.refusal().contains(path));
    EXPECT_TRUE(guard.refusal().contains(QStringLiteral("Arbeitsspeicher")));
    // The refusal stays with the guard: even 3 bytes from a working source are not loaded
    // afterwards.
    EXPECT_FALSE(guard.load(buffer, [](QByteArray &piece) { piece = "neu"; return true; }, 3));
    EXPECT_EQ(buffer.text(), kOld);
}

TEST_F(PageGuardTest, TheUtf8SizeIsCheckedBeforeTheBufferChanges)
{
    // No file of this name is written; a guard can be made for it without a refusal, and load()
    // takes its text from the source alone.
    PageGuard guard(dir.filePath(QStringLiteral("fehlt.htm")), -1);
    EXPECT_TRUE(guard.refusal().isEmpty());
    bool asked = false;
    // The source notes that it was called. The announced size alone is one too many, so it must
    // not be asked for a piece.
    EXPECT_FALSE(guard.load(buffer, [&](QByteArray &) { return asked = true; }, PageGuard::kMaxCharacters + 1));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(guard.refusal().contains(QStringLiteral("2.147.483.647 Byte in UTF-8")));
    EXPECT_EQ(buffer.text(), kOld);
}

// A page from the recovery journal, handed over whole as the offer does.
struct RestoreCase
{
    const char *name;
    QByteArray text;
    qsizetype size; // what the journal says the page holds
    QString limit;  // named in the refusal
    friend void PrintTo(const RestoreCase &c, std::ostream *os) { *os << c.name; }
};

// Takes the old page from PageGuardTest's SetUp and adds the parameter, so the cases can use
// expectRefusedWith().
class RefusedRestoreTest : public PageGuardTest, public ::testing::WithParamInterface<RestoreCase>
{};

TEST_P(RefusedRestoreTest, SaysSoAndKeepsTheCurrentPage)
{
    DocumentCommands::RestoredPage page;
    page.docpath = dir.filePath(QStringLiteral("gerettet.htm"));
    // A copy, since the parameter is const and the swap below takes the text away: the source
    // gives it once and an empty piece after that.
    QByteArray text = GetParam().text;
    EXPECT_FALSE(doc.restore(page, [&](QByteArray &piece) { piece.swap(text); return true; }, GetParam().size));
    // The refusal names the restored page's path, yet docpath() must still be the old page's.
    expectRefusedWith(page.docpath, GetParam().limit);
    EXPECT_EQ(messages.shown[0].style, MessageBox::OkOnly + MessageBox::StopIcon);
    EXPECT_EQ(messages.shown[0].title, "Fehler");
}

// The first case passes no text, so only the announced size can refuse it. In the second the size
// is right, "<p>" and limit + 1 x's making limit + 4, and the line itself is refused.
INSTANTIATE_TEST_SUITE_P(
    Limits, RefusedRestoreTest,
    ::testing::Values(RestoreCase{"BeyondTheCharacterLimit", QByteArray(), PageGuard::kMaxCharacters + 1,
                                  QStringLiteral("2.147.483.647 Byte in UTF-8")},
                      RestoreCase{"ALineTooLongWithoutTags", "<p>" + QByteArray(PageGuard::kLayoutLimit + 1, 'x'),
                                  PageGuard::kLayoutLimit + 4, QStringLiteral("1.000.000")}),
    [](const auto &info) { return std::string(info.param.name); });

// Arrival's function takes the fixture and the fixture takes Arrival as its parameter, so one must
// be named first.
class BrokenLineTest;

// How a page comes in: opened from its file, or restored from the journal with the caret at a place
// of the text before its lines were broken. Gives the page's path.
struct Arrival
{
    const char *name;
    qsizetype lineLength; // at least
    // The returned path is what docpath() must give afterwards; it is empty for a page without a
    // file.
    std::function<QString(BrokenLineTest &, QByteArray text)> bringIn;
    friend void PrintTo(const Arrival &c, std::ostream *os) { *os << c.name; }
};

// The functions in Arrival stand outside the class, so the protected members they use are made
// public here.
class BrokenLineTest : public PageGuardTest, public ::testing::WithParamInterface<Arrival>
{
public:
    using PageGuardTest::doc;
    using PageGuardTest::open;
    using PageGuardTest::write;
};

TEST_P(BrokenLineTest, ALineTooLongToLayOutIsBrokenAtTagsAndThePageIsChanged)
{
    const QByteArray longLine = tagLine(GetParam().lineLength);
    const QByteArray text = "<html>\r\n" + longLine + "\r\n</html>";
    const QString path = GetParam().bringIn(*this, text);
    EXPECT_TRUE(messages.shown.isEmpty());
    QByteArray expected = longLine;
    // A break is expected at each place of the long line; the short lines around it stay as they
    // are.
    expected.replace("><", ">\r\n<");
    EXPECT_EQ(buffer.text().toLatin1(), "<html>\r\n" + expected + "\r\n</html>");
    // Breaks shift the places behind them, so even a restored selection near the end is dropped
    // for the start of the page.
    EXPECT_EQ(buffer.selStart(), 0);
    EXPECT_EQ(buffer.selLength(), 0);
    EXPECT_EQ(doc.changed(), 1);
    EXPECT_EQ(doc.docpath(), path);
    EXPECT_TRUE(window.status.contains(QStringLiteral("umgebrochen"))) << window.status.toStdString();
    if (path.isEmpty())
        return;
    // The file stays as it is until the user saves.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, BrokenLineTest,
    ::testing::Values(Arrival{"Opened", PageGuard::kLayoutLimit,
                              [](BrokenLineTest &t, QByteArray text) {
                                  const QString path = t.write(text);
                                  t.open(path);
                                  return path;
                              }},
                      Arrival{"Restored", 2 * 1000 * 1000,
                              [](BrokenLineTest &t, QByteArray text) {
                                  DocumentCommands::RestoredPage page;
                                  // Selects "ml" in the closing "</html>", behind all the breaks,
                                  // where the old numbers would no longer fit the text.
                                  page.selStart = int(text.size()) - 3;
                                  page.selLength = 2;
                                  // Read before the source runs, since its swap leaves text empty.
                                  const qsizetype size = text.size();
                                  EXPECT_TRUE(t.doc.restore(
                                      page, [&](QByteArray &piece) { piece.swap(text); return true; }, size));
                                  return QString();
                              }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
