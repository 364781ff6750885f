/*
 * Drives a page settings dialog through scripted scenarios and compares its state after each step.
 * One parameterized test runs the steps of a scenario in order against the same buffer and dialog,
 * so an expectation depends on the steps before it. A fake file chooser supplies the picture
 * answers, and the int bgstate, shared with the dialog, is checked together with the lists and the
 * check box. Plain fixture tests cover the defaults, setting the box from code and the values kept
 * after OK.
 */
#include "text/MemoryBuffer.h"
#include "settings/PageSettings.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

// Readable values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace quorta;
using quorta::testing::FakeFileChooser;

namespace {

// 88 characters: 47 for the title line, 39 for the tag and 2 for the last line break. SetText puts
// the caret at 88, which the OK steps on this page expect. The colours are those of background
// entry 0 and link entry 5, so activating here selects the same entries as a fresh load.
const QString kTemplate = QStringLiteral("<html><title>Hier Seitenname eingeben</title>\r\n"
                                         "<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">\r\n");
// The capitals in the name matter: the list shows Sky.GIF as the page has it, while OK writes
// sky.gif.
const QString kSky = QStringLiteral("<body background=\"Sky.GIF\" link=\"#6633FF\">\r\n<p>");

// The dialog's state after a step.
struct Expect
{
    // In the tables {} means that there is no tenth entry, while QString() means that the entry
    // exists with an empty name.
    std::optional<QString> picture;  // the tenth entry; nullopt: the nine colours only
    int background;                  // selected index of the background list
    // Expected to be false exactly when the box is checked. A chooseBackground(3) in that state is
    // ignored and the index stays 9.
    bool enabled;                    // the background list
    bool checked;
    int link;
    // Becomes 2 when a click or activate changes the box, and also when the chooser is cancelled;
    // becomes 1 when activate finds a picture page with the box already checked. Activating a page
    // without a picture while the box is unchecked leaves it alone, and so does load, even when
    // load unchecks the box.
    int bgstate;
    // A running total that cancel and OK do not reset. A cancelled chooser counts too.
    int choosers;                    // picture choosers shown so far
};

// One action with the state expected right after it. Fields that a kind does not use keep their
// defaults and are not looked at.
struct Step
{
    // Click and Uncheck both call clickCheck(); the box's state decides whether a chooser opens.
    // LinkCommand calls nothing in the dialog and only resets the shared bgstate to 0.
    enum Kind { SetText, Load, Activate, Click, Uncheck, ChooseBackground, ChooseLink, Ok, Cancel, LinkCommand };
    Kind kind;
    Expect expect;
    int index = 0;
    QString text;                   // SetText: the page; Ok: the page afterwards
    std::optional<QString> answer;  // Click: the picture chooser's answer, nullopt = cancelled
    int caret = 0;                  // Ok: the caret afterwards
};

// Fills Step by position, so the values must follow the order of its fields.
Step make(Step::Kind kind, Expect e, int index = 0, const QString &text = QString(),
          std::optional<QString> answer = std::nullopt, int caret = 0)
{
    return Step{kind, e, index, text, std::move(answer), caret};
}
Step setText(const QString &text, Expect e) { return make(Step::SetText, e, 0, text); }
Step load(Expect e) { return make(Step::Load, e); }
Step activate(Expect e) { return make(Step::Activate, e); }
Step click(std::optional<QString> answer, Expect e) { return make(Step::Click, e, 0, {}, answer); }
Step uncheck(Expect e) { return make(Step::Uncheck, e); }
Step chooseBackground(int index, Expect e) { return make(Step::ChooseBackground, e, index); }
Step chooseLink(int index, Expect e) { return make(Step::ChooseLink, e, index); }
// The caret keeps its offset, cut down to the new length. On the a.gif page it stands at 58 and
// the tag shrinks to 40 characters, so 40 is expected. The template with sky.gif grows to 91
// characters, and the caret stays at 88 instead of moving to the end.
Step ok(const QString &text, int caret, Expect e) { return make(Step::Ok, e, 0, text, {}, caret); }
Step cancel(Expect e) { return make(Step::Cancel, e); }
Step linkCommand(Expect e) { return make(Step::LinkCommand, e); }

// Googletest builds a new fixture for each scenario, so state carries over between steps but not
// between scenarios.
struct Scenario
{
    const char *label;
    std::vector<Step> steps;
};

// Found by argument-dependent lookup, so it must stay in the namespace of Scenario. Without it
// googletest would print the parameter as raw bytes.
void PrintTo(const Scenario &s, std::ostream *os) { *os << s.label; }

class PageSettingsTest : public ::testing::TestWithParam<Scenario>
{
protected:
    // Runs after the members are built, so a test begins with a loaded dialog that has not yet
    // been activated on a page.
    PageSettingsTest() { settings.load(QStringLiteral("/usr/bin/firefox")); }

    // Declaration order is construction order: dialog takes files, pictures takes buffer and
    // dialog, and settings takes buffer, pictures, dialog and bgstate. Moving settings up would
    // hand it objects that do not exist yet.
    MemoryBuffer buffer;
    FakeFileChooser files;
    CommonDialog dialog{files};
    QString docpath = QStringLiteral("/home/anna/seite.htm");
    // The lambda captures this, not the string, so the path is read at the time of the call.
    PictureChooser pictures{buffer, dialog, [this] { return docpath; }};
    int bgstate = 0;
    PageSettings settings{buffer, pictures, dialog, bgstate};
};

// The two lists mark different entries as Standard, grey at 0 for the background and blue at 5 for
// links, and these are the indexes selected after loading.
TEST_F(PageSettingsTest, LoadGivesTheDefaults)
{
    EXPECT_EQ(settings.backgroundEntries(),
              QStringList({"Standard (Grau)", "Schwarz", "Weiß", "Rot", "Grün", "Blau", "Gelb", "Magenta", "Cyan"}));
    EXPECT_EQ(PageSettings::linkEntries(),
              QStringList({"Grau", "Schwarz", "Weiß", "Rot", "Grün", "Standard (Blau)", "Gelb", "Magenta", "Cyan"}));
    EXPECT_EQ(settings.backgroundIndex(), 0);
    EXPECT_EQ(settings.linkIndex(), 5);
    EXPECT_TRUE(settings.backgroundEnabled());
    EXPECT_FALSE(settings.checked());
    EXPECT_EQ(settings.tab(), 0);
    EXPECT_EQ(settings.browserBox(), QStringLiteral("/usr/bin/firefox"));
    EXPECT_EQ(bgstate, 0);
}

// Checking after each step catches a wrong state in the middle that a later step would repair.
TEST_P(PageSettingsTest, StateAfterEachStep)
{
    int stepNo = 0;
    for (const Step &step : GetParam().steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++stepNo);
        // Taken before the switch to show that steps other than SetText and OK leave the page and
        // the caret alone.
        const QString before = buffer.text();
        const int caretBefore = buffer.selStart();
        switch (step.kind) {
        case Step::SetText:
            buffer.setText(step.text);
            // With the caret at the end, the OK steps can show what happens to it when the tag
            // grows or shrinks.
            buffer.setSelStart(int(step.text.size()));
            break;
        case Step::Load: settings.load(QString()); break;
        case Step::Activate: settings.activate(); break;
        case Step::Click:
            // Queued before the click, because the chooser is asked while clickCheck() runs.
            files.answers.push_back(step.answer);
            settings.clickCheck();
            break;
        case Step::Uncheck:
            // On an unchecked box the same call would open a chooser, so a scenario that is out of
            // step stops here.
            ASSERT_TRUE(settings.checked());
            settings.clickCheck();
            break;
        case Step::ChooseBackground: settings.chooseBackground(step.index); break;
        case Step::ChooseLink: settings.chooseLink(step.index); break;
        case Step::Ok: settings.ok(); break;
        case Step::Cancel: settings.cancel(); break;
        case Step::LinkCommand: bgstate = 0; break;
        }

        if (step.kind == Step::Ok) {
            EXPECT_EQ(buffer.text(), step.text);
            EXPECT_EQ(buffer.selStart(), step.caret);
            EXPECT_EQ(buffer.selLength(), 0);
        } else if (step.kind != Step::SetText) {
            EXPECT_EQ(buffer.text(), before);
            EXPECT_EQ(buffer.selStart(), caretBefore);
        }
        const Expect &e = step.expect;
        QStringList entries = settings.backgroundEntries();
        // Fatal, because the last entry counts as the picture only in a list of ten. The upper
        // limit also catches a second picture entry added by a repeated activate or click.
        ASSERT_GE(entries.size(), 9);
        ASSERT_LE(entries.size(), 10);
        const std::optional<QString> picture =
            entries.size() == 10 ? std::optional<QString>(entries.last()) : std::nullopt;
        EXPECT_EQ(picture, e.picture);
        EXPECT_EQ(settings.backgroundIndex(), e.background);
        EXPECT_EQ(settings.backgroundEnabled(), e.enabled);
        EXPECT_EQ(settings.checked(), e.checked);
        EXPECT_EQ(settings.linkIndex(), e.link);
        EXPECT_EQ(bgstate, e.bgstate);
        EXPECT_EQ(files.requests.size(), e.choosers);
        // The box stands for a selected picture entry, and only for that.
        EXPECT_EQ(settings.checked(), picture.has_value() && settings.backgroundIndex() == 9);
    }
    for (const FileRequest &r : files.requests)
        EXPECT_EQ(r.title, QStringLiteral("Grafik einfügen"));
    // The picture chooser must end up in this mode whether a background was chosen, cancelled or
    // never asked for.
    EXPECT_EQ(pictures.picmode(), PictureChooser::InsertTag);
}

// 39 characters, as long as the grey and blue tag it replaces, so the caret stays at 39. The codes
// belong to background entry 3 and link entry 6.
const QString kRedYellow = QStringLiteral("<body bgcolor=\"#FF0000\" link=\"#FFFF00\">");
// The folder is dropped for the list entry, which is expected as Wolken.JPG with its capitals.
const QString kWolken = QStringLiteral("C:/Bilder/Wolken.JPG");
// What OK writes for that choice: the name in lower case, with background replacing bgcolor
// instead of standing beside it.
const QString kWolkenTag = QStringLiteral("<body background=\"wolken.jpg\" link=\"#6633FF\">");

// The braces follow the field order of Expect. In the third scenario the search for link= already
// matches inside vlink=, so the link becomes red at 3 and not cyan at 8. Its lower-case #ff0000
// matches no known code, so the background keeps the 4 chosen before.
INSTANTIATE_TEST_SUITE_P(
    Uses, PageSettingsTest,
    ::testing::Values(
        Scenario{"template selects the defaults and OK writes the same tag",
                 {setText(kTemplate, {{}, 0, true, false, 5, 0, 0}),
                  activate({{}, 0, true, false, 5, 0, 0}),
                  ok(kTemplate, 88, {{}, 0, true, false, 5, 0, 0})}},
        Scenario{"red and yellow are written and read back",
                 {setText(QStringLiteral("<body bgcolor=\"#C0C0C0\" link=\"#6633FF\">"), {{}, 0, true, false, 5, 0, 0}),
                  activate({{}, 0, true, false, 5, 0, 0}),
                  chooseBackground(3, {{}, 3, true, false, 5, 0, 0}),
                  chooseLink(6, {{}, 3, true, false, 6, 0, 0}),
                  ok(kRedYellow, 39, {{}, 3, true, false, 6, 0, 0}),
                  chooseBackground(0, {{}, 0, true, false, 6, 0, 0}),
                  chooseLink(0, {{}, 0, true, false, 0, 0, 0}),
                  activate({{}, 3, true, false, 6, 0, 0})}},
        Scenario{"first link= counts, unknown codes change nothing",
                 {setText(QStringLiteral("<body bgcolor=\"#ff0000\" vlink=\"#FF0000\" link=\"#33FFFF\">"),
                          {{}, 0, true, false, 5, 0, 0}),
                  chooseBackground(4, {{}, 4, true, false, 5, 0, 0}),
                  activate({{}, 4, true, false, 3, 0, 0})}},
        Scenario{"picture in the page: one entry however often shown",
                 {setText(kSky, {{}, 0, true, false, 5, 0, 0}),
                  activate({QStringLiteral("Sky.GIF"), 9, false, true, 5, 2, 0}),
                  chooseBackground(3, {QStringLiteral("Sky.GIF"), 9, false, true, 5, 2, 0}),
                  activate({QStringLiteral("Sky.GIF"), 9, false, true, 5, 1, 0}),
                  activate({QStringLiteral("Sky.GIF"), 9, false, true, 5, 1, 0}),
                  ok(QStringLiteral("<body background=\"sky.gif\" link=\"#6633FF\">\r\n<p>"), 47,
                     {QStringLiteral("Sky.GIF"), 9, false, true, 5, 1, 0}),
                  activate({QStringLiteral("sky.gif"), 9, false, true, 5, 1, 0})}},
        Scenario{"empty picture name is an entry and is written again",
                 {setText(QStringLiteral("<body background=\"\">"), {{}, 0, true, false, 5, 0, 0}),
                  activate({QString(), 9, false, true, 5, 2, 0}),
                  ok(QStringLiteral("<body background=\"\" link=\"#6633FF\">"), 20, {QString(), 9, false, true, 5, 2, 0})}},
        Scenario{"picture beside a known bgcolor stays selected",
                 {setText(QStringLiteral("<body background=\"a.gif\" bgcolor=\"#000000\" link=\"#FF0000\">"),
                          {{}, 0, true, false, 5, 0, 0}),
                  activate({QStringLiteral("a.gif"), 9, false, true, 3, 2, 0}),
                  ok(QStringLiteral("<body background=\"a.gif\" link=\"#FF0000\">"), 40,
                     {QStringLiteral("a.gif"), 9, false, true, 3, 2, 0})}},
        Scenario{"checking chooses a picture, Abbrechen takes it back",
                 {setText(kTemplate, {{}, 0, true, false, 5, 0, 0}),
                  activate({{}, 0, true, false, 5, 0, 0}),
                  chooseBackground(6, {{}, 6, true, false, 5, 0, 0}),
                  click(kWolken, {QStringLiteral("Wolken.JPG"), 9, false, true, 5, 2, 1}),
                  cancel({{}, 0, true, false, 5, 2, 1}),
                  cancel({{}, 0, true, false, 5, 2, 1})}},
        Scenario{"checking, unchecking and checking again shows one entry",
                 {setText(kTemplate, {{}, 0, true, false, 5, 0, 0}),
                  activate({{}, 0, true, false, 5, 0, 0}),
                  click(kWolken, {QStringLiteral("Wolken.JPG"), 9, false, true, 5, 2, 1}),
                  uncheck({{}, 0, true, false, 5, 2, 1}),
                  click(QStringLiteral("/x/Sky.GIF"), {QStringLiteral("Sky.GIF"), 9, false, true, 5, 2, 2}),
                  ok(QStringLiteral("<html><title>Hier Seitenname eingeben</title>\r\n"
                                    "<body background=\"sky.gif\" link=\"#6633FF\">\r\n"),
                     88, {QStringLiteral("Sky.GIF"), 9, false, true, 5, 2, 2})}},
        Scenario{"the same picture chosen again is a choice, not a cancel",
                 {setText(kTemplate, {{}, 0, true, false, 5, 0, 0}),
                  activate({{}, 0, true, false, 5, 0, 0}),
                  click(kWolken, {QStringLiteral("Wolken.JPG"), 9, false, true, 5, 2, 1}),
                  uncheck({{}, 0, true, false, 5, 2, 1}),
                  click(kWolken, {QStringLiteral("Wolken.JPG"), 9, false, true, 5, 2, 2})}},
        Scenario{"a cancelled chooser leaves the box unchecked and the colour chosen",
                 {setText(kTemplate, {{}, 0, true, false, 5, 0, 0}),
                  activate({{}, 0, true, false, 5, 0, 0}),
                  chooseBackground(3, {{}, 3, true, false, 5, 0, 0}),
                  click(std::nullopt, {{}, 3, true, false, 5, 2, 1}),
                  ok(QStringLiteral("<html><title>Hier Seitenname eingeben</title>\r\n"
                                    "<body bgcolor=\"#FF0000\" link=\"#6633FF\">\r\n"),
                     88, {{}, 3, true, false, 5, 2, 1})}},
        Scenario{"a box left checked is unchecked on a page without a picture",
                 {setText(kSky, {{}, 0, true, false, 5, 0, 0}),
                  activate({QStringLiteral("Sky.GIF"), 9, false, true, 5, 2, 0}),
                  linkCommand({QStringLiteral("Sky.GIF"), 9, false, true, 5, 0, 0}),
                  setText(kTemplate, {QStringLiteral("Sky.GIF"), 9, false, true, 5, 0, 0}),
                  activate({{}, 0, true, false, 5, 2, 0}),
                  ok(kTemplate, 88, {{}, 0, true, false, 5, 2, 0})}},
        Scenario{"bgstate untouched without the box: after a link command it stays 0",
                 {linkCommand({{}, 0, true, false, 5, 0, 0}),
                  setText(kRedYellow, {{}, 0, true, false, 5, 0, 0}),
                  activate({{}, 3, true, false, 6, 0, 0}),
                  cancel({{}, 3, true, false, 6, 0, 0}),
                  activate({{}, 3, true, false, 6, 0, 0}),
                  ok(kRedYellow, 39, {{}, 3, true, false, 6, 0, 0})}},
        Scenario{"a fresh load after bgstate 1 still lets the user choose",
                 {setText(kSky, {{}, 0, true, false, 5, 0, 0}),
                  activate({QStringLiteral("Sky.GIF"), 9, false, true, 5, 2, 0}),
                  activate({QStringLiteral("Sky.GIF"), 9, false, true, 5, 1, 0}),
                  load({{}, 0, true, false, 5, 1, 0}),
                  setText(kTemplate, {{}, 0, true, false, 5, 1, 0}),
                  activate({{}, 0, true, false, 5, 1, 0}),
                  click(kWolken, {QStringLiteral("Wolken.JPG"), 9, false, true, 5, 2, 1}),
                  ok(QStringLiteral("<html><title>Hier Seitenname eingeben</title>\r\n") + kWolkenTag
                         + QStringLiteral("\r\n"),
                     88, {QStringLiteral("Wolken.JPG"), 9, false, true, 5, 2, 1})}}));

// Changing the box from code acts like a click, chooser included; setting the value it already has
// does nothing.
TEST_F(PageSettingsTest, SettingTheBoxFromCodeRunsItsClickOnlyOnAChange)
{
    buffer.setText(kTemplate);
    settings.activate();
    files.answers.push_back(kWolken);
    settings.setChecked(true);
    EXPECT_EQ(files.requests.size(), 1);
    EXPECT_EQ(settings.backgroundEntries().size(), 10);
    settings.setChecked(true);
    EXPECT_EQ(files.requests.size(), 1);
    EXPECT_EQ(settings.backgroundEntries().size(), 10);
    // Cleared so that the 2 expected next can only come from the call in between.
    bgstate = 0;
    settings.setChecked(false);
    EXPECT_EQ(bgstate, 2);
    bgstate = 0;
    // The box is already unchecked, so a bgstate still at 0 shows that the click handler did not
    // run.
    settings.setChecked(false);
    EXPECT_EQ(bgstate, 0);
    EXPECT_EQ(settings.backgroundEntries().size(), 9);
}

TEST_F(PageSettingsTest, OkRemembersTheValuesAndChooserLeavesTheDocumentPath)
{
    buffer.setText(kTemplate);
    settings.activate();
    settings.chooseLink(8);
    settings.ok();
    // OK turns the selected entries into codes: background 0 gives this grey, link 8 gives the
    // cyan below.
    EXPECT_EQ(settings.bgcolor(), QStringLiteral("#C0C0C0"));
    EXPECT_EQ(settings.linkcolor(), QStringLiteral("#33FFFF"));
    files.answers.push_back(kWolken);
    settings.clickCheck();
    settings.ok();
    // With a picture selected, bgcolor() holds the file name instead of a code, and keeps the
    // capitals that the written tag loses.
    EXPECT_EQ(settings.bgcolor(), QStringLiteral("Wolken.JPG"));
    // The picture chooser works through this same dialog object, so the document's path must be in
    // it again afterwards.
    EXPECT_EQ(dialog.fileName(), docpath);
}

} // namespace
