/*
 * Checks what PrintCommands sends to a Printer, with no real printer involved. A recording printer
 * turns each call into a string, a MemoryBuffer supplies text and selection, and callbacks supply
 * path and date. A table of documents goes through printall() or printsel() and is compared with
 * the whole event list; separate tests cover the date text, a failed document and the printer
 * set-up.
 */
#include "text/MemoryBuffer.h"
#include "output/PrintCommands.h"
#include "support/Fakes.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace quorta;
using quorta::testing::FakeFileChooser;

namespace {

// Records the printed page as lines, with the font changes and the document's end in brackets.
class FakePrinter final : public Printer
{
public:
    void setFontSize(int points) override { events << QStringLiteral("[size %1]").arg(points); }
    void setBold(bool on) override { events << (on ? "[bold on]" : "[bold off]"); }
    bool endDocument() override
    {
        // Text that was written but never closed by endLine() would otherwise vanish from the
        // record. No expected list contains this marker, so such a line fails the comparison.
        if (!line.isEmpty())
            events << QStringLiteral("[open line: %1]").arg(line);
        events << "[end]";
        return endResult;
    }

    QStringList events;
    // Set to false before printing to play a document that fails at its end.
    bool endResult = true;

protected:
    // A line may arrive in several pieces; they are joined until endLine() moves the line to the
    // events.
    void writeText(const QString &piece) override { line += piece; }
    void endLine() override
    {
        events << line;
        line.clear();
    }

private:
    QString line;
};

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct Page
{
    const char *name;
    bool selection;
    QString docpath;
    QString text;
    // Zero-based character offset; a line end of CR LF counts as two. In kPage, start 8 and length
    // 6 give "<body>", since "<html>" and its line end take up 0 to 7.
    int selStart;
    int selLength;
    QStringList expected;
};

// The text expected for the date that the fixture's callback returns.
const QString kDate = QStringLiteral("03-15-1997");

class PrintTest : public ::testing::TestWithParam<Page>
{
protected:
    MemoryBuffer buffer;
    FakePrinter printer;
    FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    // Read by the callback at print time, so a test can still set it after the commands object has
    // been built.
    QString docpath;
    // Declared last because it is built from the members above.
    PrintCommands commands{buffer, printer, dialog, [this] { return docpath; },
                           [] { return QDate(1997, 3, 15); }};
};

TEST_P(PrintTest, PrintsHeadingEmptyLineAndBody)
{
    const Page &page = GetParam();
    docpath = page.docpath;
    buffer.setText(page.text);
    // The selection is set after the text, as its offsets count in that text.
    ASSERT_TRUE(buffer.setSelStart(page.selStart));
    ASSERT_TRUE(buffer.setSelLength(page.selLength));

    EXPECT_TRUE(page.selection ? commands.printsel() : commands.printall());
    EXPECT_EQ(printer.events, page.expected);
}

const QString kPage = QStringLiteral("<html>\r\n<body>Hallo</body>\r\n</html>");

// The path is printed in lower case, and a selection puts "Auszug aus" before it; without a path
// that whole line is dropped, for a selection too. CR LF is one line end, a lone CR or LF is one
// each, so "c\n\rd" gives "c", an empty line and "d". Text after the last line end is a line even
// when empty: "<p>\r\n" prints two lines, and an empty document or selection prints one.
INSTANTIATE_TEST_SUITE_P(
    Pages, PrintTest,
    ::testing::Values(
        Page{"AllWithPath", false, "/Web/Start.HTM", kPage, 8, 6,
             {"[size 10]", "[bold on]", "/web/start.htm", kDate, "[bold off]", "", "<html>",
              "<body>Hallo</body>", "</html>", "[end]"}},
        Page{"SelectionWithPath", true, "/Web/Start.HTM", kPage, 8, 6,
             {"[size 10]", "[bold on]", "Auszug aus /web/start.htm", kDate, "[bold off]", "",
              "<body>", "[end]"}},
        Page{"AllUntitled", false, "", kPage, 0, 0,
             {"[size 10]", "[bold on]", kDate, "[bold off]", "", "<html>", "<body>Hallo</body>",
              "</html>", "[end]"}},
        Page{"SelectionUntitled", true, "", kPage, 0, 19,
             {"[size 10]", "[bold on]", kDate, "[bold off]", "", "<html>", "<body>Hallo",
              "[end]"}},
        Page{"NothingSelected", true, "/Web/Start.HTM", kPage, 5, 0,
             {"[size 10]", "[bold on]", "Auszug aus /web/start.htm", kDate, "[bold off]", "", "",
              "[end]"}},
        Page{"NoDocumentOpen", false, "", "", 0, 0,
             {"[size 10]", "[bold on]", kDate, "[bold off]", "", "", "[end]"}},
        Page{"BodyEndsInLineEnd", false, "", "<p>\r\n", 0, 0,
             {"[size 10]", "[bold on]", kDate, "[bold off]", "", "<p>", "", "[end]"}},
        Page{"LoneCrAndLoneLf", false, "", "a\rb\nc\n\rd", 0, 0,
             {"[size 10]", "[bold on]", kDate, "[bold off]", "", "a", "b", "c", "", "d",
              "[end]"}}),
    [](const ::testing::TestParamInfo<Page> &info) { return std::string(info.param.name); });

TEST(PrintDate, MonthFirstWithLeadingZerosWhateverTheLocale)
{
    // Holds the default locale in force now. The loop uses EXPECT, which does not leave the test,
    // so the restoring call at the end is reached after a mismatch too.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct
    {
        QDate date;
        const char *text;
    } cases[] = {
        {QDate(1997, 3, 15), "03-15-1997"},
        {QDate(2001, 12, 1), "12-01-2001"},
        {QDate(987, 1, 9), "01-09-0987"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrintCommands::dateText(c.date), c.text) << c.text;
    QLocale::setDefault(before);
}

TEST(PrintResult, AFailedDocumentIsReported)
{
    MemoryBuffer buffer;
    FakePrinter printer;
    printer.endResult = false;
    FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    PrintCommands commands{buffer, printer, dialog, [] { return QString(); }};
    // The buffer is empty, yet a heading is still printed and the document ended, so both commands
    // have a result to report.
    EXPECT_FALSE(commands.printall());
    EXPECT_FALSE(commands.printsel());
}

TEST(PrinterSetup, PassesThePrintSetupFlagAndLeavesCancelErrorOn)
{
    for (const bool confirmed : {true, false}) {
        MemoryBuffer buffer;
        FakePrinter printer;
        FakeFileChooser chooser;
        CommonDialog dialog{chooser};
        // A flag from an earlier file dialog. The flags must later equal 64 exactly, so the set-up
        // has to replace them rather than add to them.
        dialog.setFlags(CommonDialog::FileMustExist);
        PrintCommands commands{buffer, printer, dialog, [] { return QString(); }};
        int shown = 0;
        // These start values differ from the expected ones, so the checks fail if the callback is
        // not run.
        int flagsSeen = -1;
        bool cancelErrorSeen = true;
        // Runs in place of the dialog and looks at the properties while it would be open. Cancel
        // errors must be off at that moment, so that a refusal does not throw, and on again
        // afterwards.
        dialog.setPrinterSetup([&] {
            ++shown;
            flagsSeen = dialog.flags();
            cancelErrorSeen = dialog.cancelError();
            return confirmed;
        });

        EXPECT_NO_THROW(commands.printersetup()) << confirmed;
        EXPECT_EQ(shown, 1) << confirmed;
        EXPECT_EQ(flagsSeen, 64) << confirmed;
        EXPECT_FALSE(cancelErrorSeen) << confirmed;
        EXPECT_EQ(dialog.flags(), 64) << confirmed;
        EXPECT_TRUE(dialog.cancelError()) << confirmed;
        // The set-up alone must neither print nor open a file dialog.
        EXPECT_TRUE(printer.events.isEmpty()) << confirmed;
        EXPECT_TRUE(chooser.requests.isEmpty()) << confirmed;
    }
}

} // namespace
