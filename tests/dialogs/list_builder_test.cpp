/*
 * Runs a ListBuilder against an in-memory MemoryBuffer and a FakeMessageBox, with no window
 * involved. The tests fill the list through its setters and add(), take entries out by selected
 * index, and then look at three places: the list's own state, the buffer's text and selection, and
 * the messages the fake recorded. Two tables drive the parametrised tests, one for the block that
 * done() inserts and one for remove() without a usable selection. The single tests cover what
 * survives an add, a removal, done() and cancel().
 */
#include "dialogs/ListBuilder.h"
#include "text/MemoryBuffer.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>
#include <vector>

// Readable failures: show line ends as \r\n.
inline void PrintTo(const QString &s, std::ostream *os)
{
    // The copy is needed because replace() edits in place and s is const. A missing or halved line
    // end then shows up in the failure report instead of breaking its layout.
    QString shown = s;
    shown.replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
    *os << '"' << shown.toStdString() << '"';
}

using namespace quorta;
using quorta::testing::FakeMessageBox;

namespace {

const QString kMessage = QStringLiteral("Bitte w\u00E4hlen Sie erst einen Eintrag aus der Liste aus.");
const QString kTitle = QStringLiteral("Eintrag entfernen");

// The leading :: matters: quorta has a testing namespace too, so a bare testing would be ambiguous
// after the using directive above.
class ListBuilderTest : public ::testing::Test
{
protected:
    // Sets both inputs before the add, so a tick or a text left by an earlier entry cannot leak
    // into this one.
    void addEntry(const QString &text, bool link = false)
    {
        list.setText(text);
        list.setChecked(link);
        list.add();
    }

    // Order matters: list is built from buffer and messages, and members are constructed in the
    // order they are declared.
    MemoryBuffer buffer;
    FakeMessageBox messages;
    ListBuilder list{buffer, messages};
};

// One user action in the dialog before "Fertig".
struct Step
{
    enum Kind { Add, AddLink, Remove } kind;
    QString text;  // for Add and AddLink
    int index = -1;  // for Remove
};

struct BlockCase
{
    const char *label;
    std::vector<Step> steps;
    QString block;
};

// Without this, GoogleTest would report a failing case as raw bytes.
void PrintTo(const BlockCase &c, std::ostream *os) { *os << c.label; }

class BlockTable : public ListBuilderTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTable, FertigWritesTheBlockAtTheCaret)
{
    const BlockCase &c = GetParam();
    for (const Step &step : c.steps) {
        if (step.kind == Step::Remove) {
            // The index refers to the list as it stands at this step. In every_entry_removed,
            // taking 0 from A, B leaves B at 0, so the second step removes 0 again. It has to be
            // set anew because remove() clears the selection.
            list.setSelected(step.index);
            list.remove();
        } else {
            addEntry(step.text, step.kind == Step::AddLink);
        }
    }
    // Checks the text by itself first, so a wrong block can be told apart from a wrong insertion
    // below.
    EXPECT_EQ(ListBuilder::block(list.entries()), c.block);

    list.open();
    list.done();

    EXPECT_EQ(buffer.text(), c.block);
    // The buffer started empty, so the caret ends at the block's length: 17 for no_entries, 8 for
    // the opening line and 9 for the closing one, line ends included.
    EXPECT_EQ(buffer.selStart(), c.block.size());
    EXPECT_EQ(buffer.selLength(), 0);
    EXPECT_FALSE(list.isOpen());
    // The Remove steps had a valid index, so none of them may have raised the message.
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The lambda turns the labels into test names, where GoogleTest accepts just letters, digits and
// underscores, and no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockTable,
    ::testing::Values(
        BlockCase{"no_entries", {}, QStringLiteral("<list>\r\n</list>\r\n")},
        BlockCase{"one_entry", {{Step::Add, QStringLiteral("Erster Punkt")}},
                  QStringLiteral("<list>\r\n<li>Erster Punkt</li><br>\r\n</list>\r\n")},
        BlockCase{"two_entries_in_the_order_added",
                  {{Step::Add, QStringLiteral("Zebra")}, {Step::Add, QStringLiteral("Affe")}},
                  QStringLiteral("<list>\r\n<li>Zebra</li><br>\r\n<li>Affe</li><br>\r\n</list>\r\n")},
        BlockCase{"link_entry",
                  {{Step::AddLink, QStringLiteral("seite.htm")}},
                  QStringLiteral("<list>\r\n<li><a href=\"seite.htm\">Hier Text eingeben</a></li><br>\r\n</list>\r\n")},
        BlockCase{"empty_entry", {{Step::Add, QString()}}, QStringLiteral("<list>\r\n<li></li><br>\r\n</list>\r\n")},
        BlockCase{"text_kept_as_typed",
                  {{Step::Add, QStringLiteral("  <b>\u00C4rger</b> ")}},
                  QStringLiteral("<list>\r\n<li>  <b>\u00C4rger</b> </li><br>\r\n</list>\r\n")},
        BlockCase{"every_entry_removed",
                  {{Step::Add, QStringLiteral("A")}, {Step::Add, QStringLiteral("B")},
                   {Step::Remove, {}, 0}, {Step::Remove, {}, 0}},
                  QStringLiteral("<list>\r\n</list>\r\n")},
        BlockCase{"middle_entry_removed",
                  {{Step::Add, QStringLiteral("A")}, {Step::Add, QStringLiteral("B")},
                   {Step::Add, QStringLiteral("C")}, {Step::Remove, {}, 1}},
                  QStringLiteral("<list>\r\n<li>A</li><br>\r\n<li>C</li><br>\r\n</list>\r\n")}),
    [](const ::testing::TestParamInfo<BlockCase> &info) { return std::string(info.param.label); });

// An empty text still counts as an entry: the expected list has one empty string in it and is not
// an empty list. Taking that entry out again leaves Fertig enabled, so the flag follows "something
// was added", not the current count.
TEST_F(ListBuilderTest, FertigIsDisabledAtFirstAndOneEmptyAddEnablesItForGood)
{
    EXPECT_FALSE(list.isDoneEnabled());
    list.add();
    EXPECT_TRUE(list.isDoneEnabled());
    EXPECT_EQ(list.entries(), QStringList{QString()});

    list.setSelected(0);
    list.remove();
    EXPECT_TRUE(list.entries().isEmpty());
    EXPECT_TRUE(list.isDoneEnabled());
}

// add() resets the tick but not the text, which is why a second add() with no setter in between
// yields the bare address.
TEST_F(ListBuilderTest, LinkEntryKeepsTheAddressAndUnchecksTheBox)
{
    addEntry(QStringLiteral("seite.htm"), true);

    EXPECT_EQ(list.entries(), QStringList{QStringLiteral("<a href=\"seite.htm\">Hier Text eingeben</a>")});
    EXPECT_FALSE(list.isChecked());
    EXPECT_EQ(list.text(), QStringLiteral("seite.htm"));

    // The next add is a plain entry again.
    list.add();
    EXPECT_EQ(list.entries().last(), QStringLiteral("seite.htm"));
}

struct NothingSelectedCase
{
    const char *label;
    QStringList entries;
    int selected;  // what the list box reports
};

void PrintTo(const NothingSelectedCase &c, std::ostream *os) { *os << c.label; }

class NothingSelectedTable : public ListBuilderTest, public ::testing::WithParamInterface<NothingSelectedCase> {};

// remove() has to treat -1 and an index beyond the last entry alike. With one entry, 0 is the sole
// valid index, so 1 counts as nothing selected and selected() reads -1 afterwards.
TEST_P(NothingSelectedTable, EntfernenShowsTheMessageOncePerPressAndChangesNothing)
{
    const NothingSelectedCase &c = GetParam();
    for (const QString &entry : c.entries)
        addEntry(entry);
    // Differs by case: false for the empty list, true once entries were added, so it is recorded
    // here rather than written into the table.
    const bool doneEnabled = list.isDoneEnabled();
    list.setSelected(c.selected);

    for (int press = 1; press <= 2; ++press) {
        list.remove();
        // ASSERT, because last() below must not run on an empty list.
        ASSERT_EQ(messages.shown.size(), press);
        EXPECT_EQ(messages.shown.last().text, kMessage);
        EXPECT_EQ(messages.shown.last().style, 16);
        EXPECT_EQ(messages.shown.last().title, kTitle);
    }
    EXPECT_EQ(list.entries(), c.entries);
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(list.isDoneEnabled(), doneEnabled);
    EXPECT_EQ(buffer.text(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingSelectedTable,
    ::testing::Values(NothingSelectedCase{"empty_list", {}, -1},
                      NothingSelectedCase{"entries_none_selected", {QStringLiteral("A"), QStringLiteral("B")}, -1},
                      NothingSelectedCase{"index_past_the_end", {QStringLiteral("A")}, 1}),
    [](const ::testing::TestParamInfo<NothingSelectedCase> &info) { return std::string(info.param.label); });

TEST_F(ListBuilderTest, RemovalLeavesNoSelectionSoASecondPressShowsTheMessage)
{
    addEntry(QStringLiteral("A"));
    addEntry(QStringLiteral("B"));
    addEntry(QStringLiteral("C"));
    list.setSelected(0);

    list.remove();
    EXPECT_EQ(list.entries(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(list.selected(), -1);
    EXPECT_TRUE(messages.shown.isEmpty());

    list.remove();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.front().text, kMessage);
    EXPECT_EQ(list.entries(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(ListBuilderTest, EntriesStayAfterFertigAndASecondFertigInsertsThemAgain)
{
    addEntry(QStringLiteral("A"));
    addEntry(QStringLiteral("B"));
    const QString block = QStringLiteral("<list>\r\n<li>A</li><br>\r\n<li>B</li><br>\r\n</list>\r\n");

    list.open();
    list.done();
    EXPECT_EQ(list.entries(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(list.isDoneEnabled());
    EXPECT_EQ(list.text(), QStringLiteral("B"));

    // The caret stood at 49 behind the first block, so the second lands directly after it and the
    // caret ends at 98.
    list.open();
    list.done();
    EXPECT_EQ(buffer.text(), block + block);
    EXPECT_EQ(buffer.selStart(), 2 * block.size());
    EXPECT_EQ(buffer.selLength(), 0);
}

TEST_F(ListBuilderTest, FertigReplacesTheEditorsSelectionInOneUndoStep)
{
    buffer.setText(QStringLiteral("<p>alt</p>\r\nRest"));
    buffer.setSelStart(3);
    buffer.setSelLength(3);
    addEntry(QStringLiteral("neu"));
    std::vector<int> depths;
    // Installed after setText(), so the setup is not recorded. The vector expected below is built
    // with parentheses, count then value: four changes, each seen at depth 1.
    buffer.setChangeHandler([&] { depths.push_back(buffer.undoDepth()); });

    list.done();

    // This block has 35 characters and replaces "alt" at 3, so the caret must end at 38.
    const QString block = QStringLiteral("<list>\r\n<li>neu</li><br>\r\n</list>\r\n");
    EXPECT_EQ(buffer.text(), QStringLiteral("<p>") + block + QStringLiteral("</p>\r\nRest"));
    EXPECT_EQ(buffer.selStart(), 3 + block.size());
    EXPECT_EQ(buffer.selLength(), 0);
    // Every piece went in inside the one group, and the group is closed again.
    EXPECT_EQ(depths, std::vector<int>(4, 1));
    EXPECT_EQ(buffer.undoDepth(), 0);
}

// cancel() closes the dialog but is no reset: the entry, the half-typed text and the tick all wait
// for the next opening, and the editor's selection is untouched.
TEST_F(ListBuilderTest, AbbrechenInsertsNothingAndKeepsEverything)
{
    buffer.setText(QStringLiteral("Text"));
    buffer.setSelStart(1);
    buffer.setSelLength(2);
    addEntry(QStringLiteral("A"));
    list.setText(QStringLiteral("halb getippt"));
    list.setChecked(true);
    list.setSelected(0);
    list.open();

    list.cancel();

    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(buffer.text(), QStringLiteral("Text"));
    EXPECT_EQ(buffer.selStart(), 1);
    EXPECT_EQ(buffer.selLength(), 2);
    EXPECT_EQ(list.entries(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(list.text(), QStringLiteral("halb getippt"));
    EXPECT_TRUE(list.isChecked());
}

} // namespace
