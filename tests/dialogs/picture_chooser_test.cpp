/*
 * Runs PictureChooser with a FakeFileChooser that replays prepared answers and records the
 * requests. A chosen path travels through CommonDialog to the chooser, and the purpose set by
 * setPicmode() decides whether the name becomes an image tag in the buffer, goes to the link text
 * sink, or stays in the dialog for the caller. After each pick the purpose is back at InsertTag
 * and the dialog's file name is the document's path again.
 */
#include "dialogs/PictureChooser.h"
#include "text/MemoryBuffer.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>
#include <optional>

using namespace quorta;
using quorta::testing::FakeFileChooser;

namespace {

class PictureChooserTest : public ::testing::Test
{
protected:
    PictureChooserTest()
    {
        buffer.setText(QStringLiteral("<p>Hallo Welt</p>"));
        chooser.setLinkTextSink([this](const QString &name) { linkText = name; });
    }

    // Declaration order is construction order: dialog needs files, and chooser needs buffer and
    // dialog. The lambda reads docpath when it is called, so a test may change the path after the
    // chooser exists.
    MemoryBuffer buffer;
    FakeFileChooser files;
    CommonDialog dialog{files};
    QString docpath = QStringLiteral("/home/anna/seite.htm");
    PictureChooser chooser{buffer, dialog, [this] { return docpath; }};
    // Stays nullopt while the sink has not been called, which an empty string could not tell apart
    // from an empty name.
    std::optional<QString> linkText;
};

struct PickCase
{
    const char *label;
    int purpose;
    std::optional<QString> answer;  // nullopt: the user cancels
    int selStart, selLength;
    QString text;                   // the buffer afterwards
    int caret;
    std::optional<QString> linkText;
};

// The labels contain spaces and serve just as output; the tests themselves are numbered.
void PrintTo(const PickCase &c, std::ostream *os) { *os << c.label; }

class PickTable : public PictureChooserTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTable, NameGoesWhereThePurposeSays)
{
    const PickCase &c = GetParam();
    buffer.setSelStart(c.selStart);
    buffer.setSelLength(c.selLength);
    files.answers.push_back(c.answer);
    // Holds for the next pick alone, cancelled or not.
    chooser.setPicmode(c.purpose);

    chooser.pickpicture();

    EXPECT_EQ(buffer.text(), c.text);
    EXPECT_EQ(buffer.selStart(), c.caret);
    // The selection collapses when a tag went in. After a cancel or with another purpose it keeps
    // its length.
    EXPECT_EQ(buffer.selLength(), c.purpose == PictureChooser::InsertTag && c.answer ? 0 : c.selLength);
    EXPECT_EQ(linkText, c.linkText);
    EXPECT_EQ(chooser.picmode(), PictureChooser::InsertTag);
    EXPECT_EQ(dialog.fileName(), docpath);
}

// The caret follows from the tag's length: with logo.gif the tag has 20 characters, so inserting
// at 3 ends at 23. With äpfel.gif it has 21 and starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Purposes, PickTable,
    ::testing::Values(
        PickCase{"tag at the caret, folder dropped, lower case", 0, QStringLiteral("/bilder/Logo.GIF"),
                 3, 0, QStringLiteral("<p><img src=\"logo.gif\">Hallo Welt</p>"), 23, std::nullopt},
        PickCase{"tag replaces the selection", 0, QStringLiteral("/x/Foto.JPG"), 3, 5,
                 QStringLiteral("<p><img src=\"foto.jpg\"> Welt</p>"), 23, std::nullopt},
        PickCase{"umlaut lower-cased as well", 0, QStringLiteral("/x/ÄPFEL.GIF"), 0, 0,
                 QStringLiteral("<img src=\"äpfel.gif\"><p>Hallo Welt</p>"), 21, std::nullopt},
        PickCase{"cancel inserts nothing", 0, std::nullopt, 3, 5,
                 QStringLiteral("<p>Hallo Welt</p>"), 3, std::nullopt},
        PickCase{"link text purpose", 2, QStringLiteral("/x/Foto.JPG"), 3, 0,
                 QStringLiteral("<p>Hallo Welt</p>"), 3, QStringLiteral("foto.jpg")},
        PickCase{"link text purpose cancelled", 2, std::nullopt, 3, 0,
                 QStringLiteral("<p>Hallo Welt</p>"), 3, std::nullopt},
        PickCase{"background purpose leaves the name to the caller", 4, QStringLiteral("/x/Sky.GIF"),
                 3, 0, QStringLiteral("<p>Hallo Welt</p>"), 3, std::nullopt}));

TEST_F(PictureChooserTest, AsksForAnExistingPictureWithItsOwnTitleAndFilter)
{
    // Gives the dialog a name beforehand, so the empty name in the request proves that it was
    // cleared before asking.
    dialog.setFileName(docpath);
    files.answers.push_back(std::nullopt);
    chooser.pickpicture();

    ASSERT_EQ(files.requests.size(), 1);
    const FileRequest &r = files.requests.front();
    EXPECT_EQ(r.mode, FileRequest::Mode::Open);
    EXPECT_EQ(r.title, QStringLiteral("Grafik einfügen"));
    EXPECT_TRUE(r.fileMustExist);
    EXPECT_EQ(r.fileName, QString());
    EXPECT_EQ(r.filters, (QStringList{QStringLiteral("GIF und JPEG (*.gif *.jpg)"),
                                      QStringLiteral("Alle Dateien (*.*) (*)")}));
}

// The dialog keeps the title as chosen; lower-casing applies to the tag and the link text.
TEST_F(PictureChooserTest, BackgroundCallerReadsTheTitleInTheDialogsCase)
{
    files.answers.push_back(QStringLiteral("/x/Sky.GIF"));
    chooser.setPicmode(PictureChooser::Background);
    chooser.pickpicture();
    EXPECT_EQ(dialog.fileTitle(), QStringLiteral("Sky.GIF"));
}

TEST_F(PictureChooserTest, UnsavedDocumentLeavesAnEmptyFileNameAndTheNextCallInsertsAgain)
{
    docpath.clear();
    // Answers are used up in order: a.gif goes to the link text, B.gif to the second pick, which
    // becomes a tag although no purpose was set again.
    files.answers = {QStringLiteral("/x/a.gif"), QStringLiteral("/x/B.gif")};
    chooser.setPicmode(PictureChooser::LinkText);
    chooser.pickpicture();
    EXPECT_EQ(dialog.fileName(), QString());

    buffer.setSelStart(0);
    chooser.pickpicture();
    EXPECT_EQ(buffer.text(), QStringLiteral("<img src=\"b.gif\"><p>Hallo Welt</p>"));
    // Still the first name, so the second pick did not call the sink.
    EXPECT_EQ(linkText, QStringLiteral("a.gif"));
    EXPECT_EQ(dialog.fileName(), QString());
}

} // namespace
