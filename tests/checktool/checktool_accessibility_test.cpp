// quorta-pruefen --barrierefreiheit: the pages rendered by the preview helper without a display
// and checked with axe-core, over pages of tests/accessibility/.
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *name;
    QStringList arguments;
    QString helper;             // QUORTA_PREVIEW_PROGRAM, when not the built one
    QStringList lines;          // lines the output holds
    QString notInOutput;        // a text it does not hold
    QString error;              // what standard error holds
    int exit;
};

class Accessibility : public testing::TestWithParam<Case>
{};

// Starts the built checker as a child process for one row of the table and compares both output
// streams and the exit code with it. The rows below tell three outcomes apart: 0 for no findings
// or only points to check by hand, 1 for a finding, 2 when the helper ended before the page could
// be checked.
TEST_P(Accessibility, PrintsTheFindingsAtTheirLinesAndExits)
{
    const Case &c = GetParam();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display at all: the helper renders off screen by itself.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Set in either case, so that a value from the environment the tests run in never decides
    // which helper is used.
    environment.insert(QStringLiteral("QUORTA_PREVIEW_PROGRAM"), c.helper.isEmpty() ? QStringLiteral(QUORTA_HELPER) : c.helper);
    program.setProcessEnvironment(environment);
    // The rows name pages without a folder, and the expected lines begin with the same bare names,
    // so both depend on this folder.
    program.setWorkingDirectory(QStringLiteral(QUORTA_ACCESSIBILITY_CORPUS));
    program.start(QStringLiteral(QUORTA_CHECKTOOL), QStringList{QStringLiteral("--barrierefreiheit")} + c.arguments);
    // Also false when the program could not be started. Stopping here keeps the checks below from
    // judging incomplete output.
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // A line has to match whole, since the list compares its entries for equality: a finding at
    // 10:2 instead of 10:1 fails. The text in notInOutput is searched for anywhere, so part of a
    // line is enough there.
    for (const QString &line : c.lines)
        EXPECT_TRUE(out.split(u'\n').contains(line)) << qPrintable(line) << "\nin:\n" << qPrintable(out);
    // An empty text is contained in every string, so without this condition the rows that leave it
    // out would fail.
    if (!c.notInOutput.isEmpty())
        EXPECT_FALSE(out.contains(c.notInOutput)) << qPrintable(out);
    // For the same reason a row without an error text passes here whatever standard error holds.
    EXPECT_TRUE(err.contains(c.error)) << qPrintable(err);
    EXPECT_EQ(program.exitCode(), c.exit) << qPrintable(out) << qPrintable(err);
}

INSTANTIATE_TEST_SUITE_P(
    CheckTool, Accessibility,
    testing::Values(
        Case{"FaultyAndCleanPage",
             {"bild-ohne-alt.htm", "bild-ohne-alt.ok.htm"},
             {},
             {"bild-ohne-alt.htm:10:1: Barrierefreiheit: Abbildungen müssen einen Alternativtext besitzen. – WCAG 1.1.1 "
              "Nicht-Text-Inhalt",
              "2 Seiten geprüft: keine Fehler, 3 Warnungen, 0 Hinweise, 1 Barrierefreiheit, 0 selbst zu prüfen"},
             "bild-ohne-alt.ok.htm:10:1: Barrierefreiheit",
             {},
             1},
        Case{"CleanPageAlone",
             {"kontrast-stylesheet.ok.htm"},
             {},
             {"1 Seite geprüft: keine Fehler, 0 Warnungen, 0 Hinweise, 0 Barrierefreiheit, 0 selbst zu prüfen"},
             "Barrierefreiheit:",
             {},
             0},
        Case{"ReviewOnlyWithNotes",
             {"autoplay-audio.htm"},
             {},
             {"1 Seite geprüft: keine Fehler, 0 Warnungen, 0 Hinweise, 0 Barrierefreiheit, 1 selbst zu prüfen (mit --hinweise ausgeben)"},
             "Bitte selbst prüfen",
             {},
             0},
        Case{"ReviewWithNotes",
             {"--hinweise", "autoplay-audio.htm"},
             {},
             {"autoplay-audio.htm:10:1: Barrierefreiheit: Bitte selbst prüfen: <video> oder <audio> Elemente geben keine Töne "
              "automatisch aus. – Die <video> oder <audio>-Elemente geben Ton über die erlaubte Zeitspanne aus oder haben keine "
              "Kontrollmöglichkeiten. – WCAG 1.4.2 Audio-Steuerelement"},
             {},
             {},
             0},
        Case{"HelperThatEnds",
             {"bild-ohne-alt.htm"},
             "/bin/false",
             {},
             "Barrierefreiheit:",
             "bild-ohne-alt.htm: Barrierefreiheit konnte nicht geprüft werden: Das Vorschauprogramm wurde unerwartet beendet.",
             2}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
