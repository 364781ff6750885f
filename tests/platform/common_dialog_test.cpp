/*
 * Checks how CommonDialog turns its properties into a request for a FileChooser and takes the
 * answer back. A table covers the translation of filter strings. The other tests pass in a chooser
 * with prepared behaviour, run the dialog, and then compare the request it received and the
 * properties left behind.
 */
#include "platform/CommonDialog.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

using namespace quorta;
using quorta::testing::FakeFileChooser;

// The filter string alternates labels and pattern lists, separated by bars; each pair becomes one
// Qt filter. The programs field is a zero-based index into those.
struct FilterCase
{
    const char *filter;
    QStringList qt;
    int programs;  // the entry that lists what may be run, -1: none
};

// GoogleTest finds this by argument-dependent lookup and shows the filter string instead of the
// raw bytes.
void PrintTo(const FilterCase &c, std::ostream *os) { *os << c.filter; }

class FilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTable, FilterStringsBecomeQtFiltersWhereStarDotStarAndProgramTypesMatchEveryName)
{
    const FilterCase &c = GetParam();
    EXPECT_EQ(CommonDialog::qtFilters(QString::fromUtf8(c.filter)), c.qt);
    EXPECT_EQ(CommonDialog::programFilter(QString::fromUtf8(c.filter)), c.programs);
}

// Semicolons become spaces and "*.*" becomes "*", which also matches names without a dot; labels
// stay as written. A list made only of program types turns into "*" and gives its index, whatever
// the case or spacing: "*.EXE; *.Bat" is entry 1. One other type among them, as in "*.exe;*.htm",
// keeps the patterns and gives -1.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTable,
    ::testing::Values(
        FilterCase{"HTML Dateien|*.htm;*.html|Alle Dateien (*.*)|*.*",
                   {"HTML Dateien (*.htm *.html)", "Alle Dateien (*.*) (*)"}, -1},
        FilterCase{"Bilder|*.gif;*.jpg", {"Bilder (*.gif *.jpg)"}, -1},
        FilterCase{"Programme|*.exe;*.pif;*.bat;*.com|Alle Dateien (*.*)|*.*",
                   {"Programme (*)", "Alle Dateien (*.*) (*)"}, 0},
        FilterCase{"Alle|*.*|Start|*.EXE; *.Bat", {"Alle (*)", "Start (*)"}, 1},
        FilterCase{"Gemischt|*.exe;*.htm", {"Gemischt (*.exe *.htm)"}, -1}));

TEST(CommonDialog, TheOpenOfAnExistingFileStartsInItsFolderAndLeavesInitDirAsItWas)
{
    FakeFileChooser chooser;
    CommonDialog dialog(chooser);
    dialog.setInitDir("/home/anna/bilder");
    // Used in order, one per dialog; std::nullopt is a cancel.
    chooser.answers = {QString("/usr/bin/firefox"), std::nullopt, std::nullopt};

    EXPECT_EQ(dialog.chooseExisting("Titel", CommonDialog::kHtmlFilter, "/doc.htm", "/usr/bin"),
              QString("/usr/bin/firefox"));
    EXPECT_EQ(dialog.initDir(), "/home/anna/bilder");
    // Here a cancel comes back as an empty optional, although the same cancel makes setAction()
    // throw below.
    EXPECT_EQ(dialog.chooseExisting("Titel", CommonDialog::kHtmlFilter, "/doc.htm", "/usr/bin"),
              std::nullopt);
    EXPECT_EQ(dialog.initDir(), "/home/anna/bilder");
    EXPECT_THROW(dialog.setAction(CommonDialog::ShowOpen), CommonDialog::Cancelled);

    ASSERT_EQ(chooser.requests.size(), 3);
    EXPECT_EQ(chooser.requests[0].folder, "/usr/bin");
    // "/doc.htm" is not offered as the name; it is what the file name property holds afterwards,
    // as the third request shows.
    EXPECT_EQ(chooser.requests[0].fileName, "");
    EXPECT_EQ(chooser.requests[1].folder, "/usr/bin");
    EXPECT_EQ(chooser.requests[2].folder, "/home/anna/bilder");
    EXPECT_EQ(chooser.requests[2].fileName, "/doc.htm");
}

TEST(CommonDialog, AChoiceSetsFileNameAndTitleAndPassesTheProperties)
{
    FakeFileChooser chooser;
    CommonDialog dialog(chooser);
    dialog.setDialogTitle("Titel");
    // The request carries the number as separate booleans, checked below.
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
    // The choice replaces the proposed name, and the title is the same name without its folder.
    EXPECT_EQ(dialog.fileName(), "/pfad/zu/datei.htm");
    EXPECT_EQ(dialog.fileTitle(), "datei.htm");
}

TEST(CommonDialog, ACancelIsAFailureOnlyWhenCancelErrorIsSet)
{
    FakeFileChooser chooser;
    CommonDialog dialog(chooser);
    dialog.setFileName("bleibt");
    chooser.answers = {std::nullopt, std::nullopt};
    // Cancel errors are on from the start, as nothing has set them here. The earlier file name
    // survives a cancel either way.
    EXPECT_THROW(dialog.setAction(CommonDialog::ShowOpen), CommonDialog::Cancelled);
    EXPECT_EQ(dialog.fileName(), "bleibt");

    dialog.setCancelError(false);
    EXPECT_NO_THROW(dialog.setAction(CommonDialog::ShowOpen));
    EXPECT_EQ(dialog.fileName(), "bleibt");
}

TEST(CommonDialog, TheFilterEntryChosenLastIsOfferedAgain)
{
    // Writes its pick back through the reference, as a chooser does when the user changes the
    // filter.
    struct PickSecond final : FileChooser
    {
        std::optional<QString> choose(FileRequest &r) override
        {
            seen = r.filterIndex;
            r.filterIndex = 1;
            return QString("/x");
        }
        // Starts at -1, which is no valid entry, so a dialog that never asked would be noticed.
        int seen = -1;
    } picker;
    CommonDialog dialog(picker);
    dialog.setAction(CommonDialog::ShowOpen);
    EXPECT_EQ(picker.seen, 0);
    dialog.setAction(CommonDialog::ShowOpen);
    // The index 1 written during the first call has to be the one offered in the second.
    EXPECT_EQ(picker.seen, 1);
}
