#include "platform/CommonDialog.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

using namespace quorta;
using quorta::testing::FakeFileChooser;

TEST(CommonDialog, FilterStringsBecomeQtFiltersWhereStarDotStarMeansEveryFile)
{
    EXPECT_EQ(CommonDialog::qtFilters(CommonDialog::kHtmlFilter),
              QStringList({"HTML Dateien (*.htm *.html)", "Alle Dateien (*.*) (*)"}));
    EXPECT_EQ(CommonDialog::qtFilters("Bilder|*.gif;*.jpg"), QStringList{"Bilder (*.gif *.jpg)"});
}

TEST(CommonDialog, AChoiceSetsFileNameAndTitleAndPassesTheProperties)
{
    FakeFileChooser chooser;
    CommonDialog dialog(chooser);
    dialog.setDialogTitle("Titel");
    dialog.setFlags(2050);
    dialog.setFileName("/alt/vorschlag.htm");
    chooser.answers.push_back(QString("/pfad/zu/datei.htm"));
    dialog.setAction(CommonDialog::ShowSave);

    ASSERT_EQ(chooser.requests.size(), 1);
    const FileRequest &r = chooser.requests[0];
    EXPECT_EQ(r.mode, FileRequest::Mode::Save);
    EXPECT_EQ(r.title, "Titel");
    EXPECT_EQ(r.fileName, "/alt/vorschlag.htm");
    EXPECT_TRUE(r.confirmOverwrite);
    EXPECT_TRUE(r.folderMustExist);
    EXPECT_FALSE(r.fileMustExist);
    EXPECT_EQ(r.filterIndex, 0);
    EXPECT_EQ(dialog.fileName(), "/pfad/zu/datei.htm");
    EXPECT_EQ(dialog.fileTitle(), "datei.htm");
}

TEST(CommonDialog, ACancelIsAFailureOnlyWhenCancelErrorIsSet)
{
    FakeFileChooser chooser;
    CommonDialog dialog(chooser);
    dialog.setFileName("bleibt");
    chooser.answers = {std::nullopt, std::nullopt};
    EXPECT_THROW(dialog.setAction(CommonDialog::ShowOpen), CommonDialog::Cancelled);
    EXPECT_EQ(dialog.fileName(), "bleibt");

    dialog.setCancelError(false);
    EXPECT_NO_THROW(dialog.setAction(CommonDialog::ShowOpen));
    EXPECT_EQ(dialog.fileName(), "bleibt");
}

TEST(CommonDialog, TheFilterEntryChosenLastIsOfferedAgain)
{
    struct PickSecond final : FileChooser
    {
        std::optional<QString> choose(FileRequest &r) override
        {
            seen = r.filterIndex;
            r.filterIndex = 1;
            return QString("/x");
        }
        int seen = -1;
    } picker;
    CommonDialog dialog(picker);
    dialog.setAction(CommonDialog::ShowOpen);
    EXPECT_EQ(picker.seen, 0);
    dialog.setAction(CommonDialog::ShowOpen);
    EXPECT_EQ(picker.seen, 1);
}
