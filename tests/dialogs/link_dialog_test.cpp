/*
 * Exercises the link dialog's logic without any widgets, using an in-memory text buffer and a file
 * chooser with scripted answers. One table checks the pure markup composition; the other tests
 * share a fixture whose constructor places the caret and calls created() once, after which open()
 * stands for one showing. A test then changes the boxes, option or check mark, ends with ok() or
 * cancel(), and reads the result back from the buffer. Because the dialog object lives on between
 * showings, several tests open it twice to pin down what is kept and what is reset.
 */
#include "dialogs/LinkDialog.h"
#include "text/MemoryBuffer.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>
#include <optional>

using namespace quorta;
using quorta::testing::FakeFileChooser;

namespace {

const QString kPage = QStringLiteral("<p>Hallo Welt</p>");

struct LinkMarkupCase
{
    const char *label;
    bool email;
    bool picture;
    // For a picture link, text holds the image's file name, not words to display.
    QString address, text;
    QString markup;
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the struct's
// namespace; failures then show the label rather than raw bytes.
void PrintTo(const LinkMarkupCase &c, std::ostream *os) { *os << c.label; }

// Carries only the parameter: markup() is called on the class, so no buffer or dialog has to be
// built.
class LinkMarkupTable : public ::testing::TestWithParam<LinkMarkupCase> {};

TEST_P(LinkMarkupTable, ComposesTheAnchor)
{
    const LinkMarkupCase &c = GetParam();
    EXPECT_EQ(LinkDialog::markup(c.address, c.text, c.email, c.picture), c.markup);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LinkMarkupTable,
    ::testing::Values(
        LinkMarkupCase{"web address, text", false, false, QStringLiteral("www.quorta.de"),
                   QStringLiteral("Startseite"),
                   QStringLiteral("<a href=\"http://www.quorta.de\">Startseite</a>")},
        LinkMarkupCase{"web address, picture", false, true, QStringLiteral("www.quorta.de"),
                   QStringLiteral("logo.gif"),
                   QStringLiteral("<a href=\"http://www.quorta.de\"><img src=\"logo.gif\"></a>")},
        LinkMarkupCase{"e-mail address, text", true, false, QStringLiteral("anna@quorta.de"),
                   QStringLiteral("Schreiben Sie mir"),
                   QStringLiteral("<a href=\"mailto:anna@quorta.de\">Schreiben Sie mir</a>")},
        LinkMarkupCase{"e-mail address, picture", true, true, QStringLiteral("anna@quorta.de"),
                   QStringLiteral("brief.gif"),
                   QStringLiteral("<a href=\"mailto:anna@quorta.de\"><img src=\"brief.gif\"></a>")}));

// Members are constructed in declaration order and hand references down the line: buffer and
// fileDialog go into chooser, and chooser into dialog. Moving dialog or chooser further up would
// pass on objects not yet constructed.
class LinkDialogTest : public ::testing::Test
{
protected:
    LinkDialogTest()
    {
        buffer.setText(kPage);
        // Offset 3 is just behind "<p>", so an insertion lands between the tag and "Hallo".
        buffer.setSelStart(3);
        dialog.created();
    }

    // What Insert > "Link..." does before the dialog comes up.
    void open()
    {
        // The dialog gets this value through a callback, so a test that wants the busy state sets
        // it after open(), which clears it.
        bgstate = 0;
        dialog.shown();
    }

    MemoryBuffer buffer;
    FakeFileChooser files;
    CommonDialog fileDialog{files};
    QString docpath = QStringLiteral("/home/anna/seite.htm");
    PictureChooser chooser{buffer, fileDialog, [this] { return docpath; }};
    int bgstate = 0;
    LinkDialog dialog{buffer, chooser, [this] { return bgstate; }};
};

TEST_F(LinkDialogTest, OkAtOnceInsertsThePromptsAsAWebLink)
{
    open();
    EXPECT_EQ(dialog.linkname(), LinkDialog::kAddressPrompt);
    EXPECT_EQ(dialog.linktext(), LinkDialog::kTextPrompt);
    EXPECT_FALSE(dialog.checked());
    EXPECT_FALSE(dialog.email());
    EXPECT_TRUE(dialog.okEnabled());
    EXPECT_TRUE(dialog.isShown());

    dialog.ok();

    // ok() treats the prompts like typed input, so even the prompt with its spaces gets the
    // prefix.
    const QString anchor = QStringLiteral(
        "<a href=\"http://Hier Link-Adresse eingeben\">Beschreibung für den Link hier eingeben</a>");
    EXPECT_EQ(buffer.text(), QStringLiteral("<p>") + anchor + QStringLiteral("Hallo Welt</p>"));
    // The caret ends up behind the closing tag, with nothing selected.
    EXPECT_EQ(buffer.selStart(), 3 + anchor.size());
    EXPECT_EQ(buffer.selLength(), 0);
    EXPECT_FALSE(dialog.isShown());
    EXPECT_TRUE(files.requests.isEmpty());
}

TEST_F(LinkDialogTest, TypedTextGoesInAsTypedAndATypedPrefixIsDoubled)
{
    open();
    dialog.setLinkname(QStringLiteral("http://www.quorta.de/?a=1&b=2"));
    // The outer spaces and the tags have to come out unchanged; trimming or escaping on the way
    // would fail this test.
    dialog.setLinktext(QStringLiteral(" <b>Hier</b> "));
    dialog.ok();

    const QString anchor =
        QStringLiteral("<a href=\"http://http://www.quorta.de/?a=1&b=2\"> <b>Hier</b> </a>");
    EXPECT_EQ(buffer.text(), QStringLiteral("<p>") + anchor + QStringLiteral("Hallo Welt</p>"));
    EXPECT_EQ(buffer.selStart(), 3 + anchor.size());
}

TEST_F(LinkDialogTest, TheSelectionIsReplacedNotUsedAsTheLinkText)
{
    buffer.setSelStart(3);
    buffer.setSelLength(5);  // "Hallo"
    open();
    dialog.setLinkname(QStringLiteral("www.quorta.de"));
    dialog.setLinktext(QStringLiteral("Quorta"));
    dialog.ok();

    const QString anchor = QStringLiteral("<a href=\"http://www.quorta.de\">Quorta</a>");
    // Offsets 3 to 7 are replaced, so what follows the anchor starts with the space before "Welt".
    EXPECT_EQ(buffer.text(), QStringLiteral("<p>") + anchor + QStringLiteral(" Welt</p>"));
    EXPECT_EQ(buffer.selStart(), 3 + anchor.size());
    EXPECT_EQ(buffer.selLength(), 0);
}

TEST_F(LinkDialogTest, EmailChoiceIsRememberedWhileTheBoxesAreReset)
{
    open();
    dialog.chooseEmail();
    dialog.setLinkname(QStringLiteral("anna@quorta.de"));
    dialog.setLinktext(QStringLiteral("Post"));
    dialog.ok();
    EXPECT_EQ(buffer.text(),
              QStringLiteral("<p><a href=\"mailto:anna@quorta.de\">Post</a>Hallo Welt</p>"));

    open();
    EXPECT_TRUE(dialog.email());
    EXPECT_EQ(dialog.linkname(), LinkDialog::kAddressPrompt);
    EXPECT_EQ(dialog.linktext(), LinkDialog::kTextPrompt);
    EXPECT_TRUE(dialog.okEnabled());

    // The option sticks as soon as it is chosen: cancel() hides the dialog but doesn't bring back
    // the e-mail setting.
    dialog.choosePage();
    dialog.cancel();
    open();
    EXPECT_FALSE(dialog.email());
}

TEST_F(LinkDialogTest, PictureLinkThenTheNextShowingFindsTheTextBoxEmpty)
{
    open();
    dialog.setLinkname(QStringLiteral("www.quorta.de"));
    // The answer must be queued before the click, because checking the box asks for the file at
    // once.
    files.answers.push_back(QStringLiteral("/bilder/Logo.GIF"));
    dialog.clickCheck();

    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_TRUE(dialog.checked());
    // Only the file name is taken over, in lower case and without its directory.
    EXPECT_EQ(dialog.linktext(), QStringLiteral("logo.gif"));
    EXPECT_EQ(chooser.picmode(), PictureChooser::InsertTag);
    // After the choice the shared file dialog names the document again, not the picture just
    // picked.
    EXPECT_EQ(fileDialog.fileName(), docpath);
    EXPECT_EQ(buffer.text(), kPage);  // the chooser's link purpose leaves the editor alone

    dialog.ok();
    const QString anchor =
        QStringLiteral("<a href=\"http://www.quorta.de\"><img src=\"logo.gif\"></a>");
    EXPECT_EQ(buffer.text(), QStringLiteral("<p>") + anchor + QStringLiteral("Hallo Welt</p>"));
    EXPECT_EQ(buffer.selStart(), 3 + anchor.size());

    open();
    EXPECT_FALSE(dialog.checked());
    EXPECT_EQ(dialog.linkname(), LinkDialog::kAddressPrompt);
    // Resetting the check mark empties the text box, as a user's unchecking does, and no prompt
    // replaces it. With one box empty, OK starts out disabled.
    EXPECT_EQ(dialog.linktext(), QString());
    EXPECT_FALSE(dialog.okEnabled());
    EXPECT_EQ(files.requests.size(), 1);  // unchecking asks for no picture
}

TEST_F(LinkDialogTest, CancelledPictureChoiceKeepsTheBoxCheckedAndTheText)
{
    open();
    dialog.setLinktext(QStringLiteral("Bild"));
    // An empty optional plays the user dismissing the file dialog.
    files.answers.push_back(std::nullopt);
    dialog.setChecked(true);

    EXPECT_EQ(files.requests.size(), 1);
    EXPECT_TRUE(dialog.checked());
    EXPECT_EQ(dialog.linktext(), QStringLiteral("Bild"));
    EXPECT_EQ(chooser.picmode(), PictureChooser::InsertTag);
    EXPECT_EQ(fileDialog.fileName(), docpath);

    // Setting the state it already has is no change and asks again for nothing.
    dialog.setChecked(true);
    EXPECT_EQ(files.requests.size(), 1);

    dialog.ok();
    // Since the box stayed checked, the typed "Bild" is used as the picture's source.
    EXPECT_EQ(buffer.text(), QStringLiteral(
        "<p><a href=\"http://Hier Link-Adresse eingeben\"><img src=\"Bild\"></a>Hallo Welt</p>"));
}

TEST_F(LinkDialogTest, UncheckingByTheUserEmptiesTheTextBox)
{
    open();
    files.answers.push_back(QStringLiteral("/x/Foto.JPG"));
    dialog.clickCheck();
    ASSERT_EQ(dialog.linktext(), QStringLiteral("foto.jpg"));
    dialog.clickCheck();
    EXPECT_FALSE(dialog.checked());
    EXPECT_EQ(dialog.linktext(), QString());
    EXPECT_FALSE(dialog.okEnabled());
    EXPECT_EQ(files.requests.size(), 1);
}

struct LinkEmptyingCase
{
    const char *label;
    bool address;  // which box is emptied: the address or the text
};

void PrintTo(const LinkEmptyingCase &c, std::ostream *os) { *os << c.label; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LinkEmptyingTable : public LinkDialogTest, public ::testing::WithParamInterface<LinkEmptyingCase> {};

TEST_P(LinkEmptyingTable, AnEmptyBoxDisablesOkAndACharacterEnablesItAgain)
{
    const LinkEmptyingCase &c = GetParam();
    open();
    // Writes to the box under test; the other one still holds its prompt, so this one alone
    // decides about OK.
    auto set = [&](const QString &t) { c.address ? dialog.setLinkname(t) : dialog.setLinktext(t); };
    set(QString());
    EXPECT_FALSE(dialog.okEnabled());
    set(QStringLiteral("x"));
    EXPECT_TRUE(dialog.okEnabled());

    // Both empty, then one filled: still disabled.
    dialog.setLinkname(QString());
    dialog.setLinktext(QString());
    set(QStringLiteral("x"));
    EXPECT_FALSE(dialog.okEnabled());
}

INSTANTIATE_TEST_SUITE_P(Boxes, LinkEmptyingTable,
                         ::testing::Values(LinkEmptyingCase{"linkname", true},
                                           LinkEmptyingCase{"linktext", false}));

TEST_F(LinkDialogTest, WhileThePageSettingsAreBusyOkInsertsNothing)
{
    buffer.setSelLength(5);
    open();
    // Set after open(), so the state has to be looked up when OK is pressed, not when the dialog
    // comes up.
    bgstate = 1;
    dialog.ok();
    EXPECT_EQ(buffer.text(), kPage);
    EXPECT_EQ(buffer.selStart(), 3);
    EXPECT_EQ(buffer.selLength(), 5);
    EXPECT_FALSE(dialog.isShown());
}

TEST_F(LinkDialogTest, CancelLeavesTheEditorAlone)
{
    buffer.setSelLength(5);
    open();
    dialog.setLinkname(QStringLiteral("www.quorta.de"));
    dialog.cancel();
    EXPECT_EQ(buffer.text(), kPage);
    EXPECT_EQ(buffer.selStart(), 3);
    EXPECT_EQ(buffer.selLength(), 5);
    EXPECT_FALSE(dialog.isShown());
}

TEST_F(LinkDialogTest, AfterThePictureLinkTheInsertMenusPictureInsertsATagAgain)
{
    open();
    // Answers are used in order: the first goes to the check box, the second to pickpicture().
    files.answers = {QStringLiteral("/x/Logo.GIF"), QStringLiteral("/x/B.gif")};
    dialog.clickCheck();
    dialog.cancel();
    ASSERT_EQ(chooser.picmode(), PictureChooser::InsertTag);

    chooser.pickpicture();
    EXPECT_EQ(buffer.text(), QStringLiteral("<p><img src=\"b.gif\">Hallo Welt</p>"));
    // 3 for "<p>" plus the 17 characters of the inserted tag.
    EXPECT_EQ(buffer.selStart(), 20);
    EXPECT_EQ(dialog.linktext(), QStringLiteral("logo.gif"));
}

} // namespace
