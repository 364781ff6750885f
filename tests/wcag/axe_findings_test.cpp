/*
 * Turns a fixed axe-core result into German findings and places them in a source text, with no
 * browser involved. The same JSON goes through parseAxeResult for the wording and then on to
 * placeFindings for lines, columns and offsets, so a change to its nodes or their order affects
 * both tests. The rule table is checked on its own, through the options handed to axe and the
 * criterion texts that end each finding.
 */
#include "wcag/AxeFindings.h"
#include "wcag/AxeRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace quorta::wcag;

namespace {

// Lets a failed comparison print readable text, as gtest has no printer of its own for QString.
std::string s(const QString &text)
{
    return text.toStdString();
}

TEST(AxeRules, RunsTheWcagLevelsAAndAaAndTheBestPracticesTestersAskFor)
{
    const QJsonObject options = QJsonDocument::fromJson(runOptions()).object();
    const QJsonArray on = options["runOnly"].toObject()["values"].toArray();
    // With the type "rule", axe reads the values as rule ids and runs just those, so a rule
    // missing from the list is switched off.
    EXPECT_EQ(options["runOnly"].toObject()["type"].toString(), "rule");
    for (const char *id : {"color-contrast", "image-alt", "html-has-lang", "label", "heading-order", "landmark-one-main",
                           "region", "page-has-heading-one", "td-has-header"})
        EXPECT_TRUE(on.contains(QString::fromLatin1(id))) << id;
    EXPECT_FALSE(on.contains(QStringLiteral("css-orientation-lock")));
    EXPECT_EQ(s(criterionText(u"color-contrast")), "WCAG 1.4.3 Kontrast (Minimum)");
    EXPECT_EQ(s(criterionText(u"heading-order")), "Empfehlung (kein WCAG-Kriterium)");
    // An unknown id gives no text at all, so it can't pass for a recommendation.
    EXPECT_TRUE(criterionText(u"no-such-rule").isEmpty());
    // Every criterion of the table has its German name.
    for (const AxeRule &rule : axeRules()) {
        // An empty criterion string marks a rule with no criterion to name, so it is skipped.
        if (*rule.criterion) {
            EXPECT_FALSE(criterionName(QString::fromLatin1(rule.criterion)).isEmpty()) << rule.id;
        }
    }
}

TEST(AxeFindings, ContrastIsCutNotRounded)
{
    EXPECT_EQ(s(contrastText(2.85, u"4.5:1", u"#777777", u"#999999")), "Kontrast 2,8:1, nötig 4,5:1: Schrift #777777 auf #999999");
    // Rounded, 4.49 would read 4,5:1 beside a required 4,5:1, and the fault would seem to
    // contradict itself.
    EXPECT_EQ(s(contrastText(4.49, u"4.5:1", u"#767676", u"#ffffff")), "Kontrast 4,4:1, nötig 4,5:1: Schrift #767676 auf #ffffff");
}

// A result as the helper's script reports it: axe's own, each node with its path.
const char *kResult = R"({
  "violations": [
    {"id": "color-contrast", "help": "Elemente müssen einen ausreichenden Farbkontrast haben.",
     "nodes": [{"path": "/html[1]/body[1]/p[2]",
                "any": [{"id": "color-contrast", "message": "Das Element hat einen unzureichenden Kontrast",
                         "data": {"fgColor": "#777777", "bgColor": "#999999", "contrastRatio": 1.57,
                                  "expectedContrastRatio": "4.5:1"}}],
                "all": [], "none": []}]},
    {"id": "image-alt", "help": "Bilder müssen einen alternativen Text haben.",
     "nodes": [{"path": "/html[1]/body[1]/img[1]", "any": [], "all": [], "none": []},
               {"path": "/html[1]/body[1]/div[1]/img[1]", "any": [], "all": [], "none": []}]},
    {"id": "html-has-lang", "help": "Das <html>-Element muss ein lang-Attribut haben.",
     "nodes": [{"path": "/html[1]", "any": [], "all": [], "none": []}]}
  ],
  "incomplete": [
    {"id": "color-contrast", "help": "Elemente müssen einen ausreichenden Farbkontrast haben.",
     "nodes": [{"path": "/html[1]/body[1]/h1[1]",
                "any": [{"id": "color-contrast", "message": "Die Hintergrundfarbe des Elementes konnte aufgrund eines Hintergrundbildes nicht bestimmt werden.", "data": {"messageKey": "bgImage"}}],
                "all": [], "none": []}]}
  ]
})";

TEST(AxeFindings, ReadsFaultsAndWhatToReviewInGerman)
{
    const AxeOutcome outcome = parseAxeResult(kResult);
    ASSERT_TRUE(outcome.ok) << s(outcome.reason);
    // One finding comes from each node, not from each rule: 1 + 2 + 1 violations, then 1
    // incomplete. It is an ASSERT because the lines below index up to 4.
    ASSERT_EQ(outcome.findings.size(), 5u);
    // Where the check's data has colours and a ratio, the text is built from them and axe's own
    // message is dropped.
    EXPECT_EQ(s(outcome.findings[0].text), "Elemente müssen einen ausreichenden Farbkontrast haben. – Kontrast 1,5:1, nötig 4,5:1: "
                                           "Schrift #777777 auf #999999 – WCAG 1.4.3 Kontrast (Minimum)");
    EXPECT_EQ(outcome.findings[0].kind, Finding::Kind::Fault);
    EXPECT_EQ(s(outcome.findings[0].path), "/html[1]/body[1]/p[2]");
    // This node has no check results, so only the help text and the criterion remain.
    EXPECT_EQ(s(outcome.findings[1].text), "Bilder müssen einen alternativen Text haben. – WCAG 1.1.1 Nicht-Text-Inhalt");
    EXPECT_EQ(outcome.findings[4].kind, Finding::Kind::Review);
    // The data here holds only a messageKey and no colours, so axe's message gives the reason
    // instead.
    EXPECT_EQ(s(outcome.findings[4].text), "Bitte selbst prüfen: Elemente müssen einen ausreichenden Farbkontrast haben. – "
                                           "Die Hintergrundfarbe des Elementes konnte aufgrund eines Hintergrundbildes nicht "
                                           "bestimmt werden. – WCAG 1.4.3 Kontrast (Minimum)");
}

TEST(AxeFindings, AResultThatIsNoneSaysWhy)
{
    // Two of these don't parse, two hold no object, and one lacks the "incomplete" list. That last
    // one must fail too, or half a result could pass for a page without faults.
    for (const char *bad : {"", "[]", "{", "{\"violations\": []}", "null"}) {
        const AxeOutcome outcome = parseAxeResult(bad);
        EXPECT_FALSE(outcome.ok) << bad;
        EXPECT_FALSE(outcome.reason.isEmpty()) << bad;
    }
    EXPECT_EQ(s(failureText(QStringLiteral("Zeit abgelaufen."))), "Barrierefreiheit konnte nicht geprüft werden: Zeit abgelaufen.");
}

TEST(AxeFindings, EachIsPlacedAtItsStartTagOrAtLineOneWithANote)
{
    const QString source = QStringLiteral("<title>T</title>\r\n<p>eins\n<p style=\"color:#777\">zwei</p>\n"
                                          "<img src=a.png>\n<div>\n  <img src=b.png></div>");
    const std::vector<PlacedFinding> placed = placeFindings(source, parseAxeResult(kResult).findings);
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_TRUE(placed[0].inSource);
    EXPECT_EQ(placed[0].line, 3);
    EXPECT_EQ(placed[0].column, 1);
    // The offsets count the source as it stands, carriage return included, with end just past the
    // start tag's closing bracket.
    EXPECT_EQ(source.mid(placed[0].start, placed[0].end - placed[0].start), "<p style=\"color:#777\">");
    EXPECT_EQ(placed[1].line, 4);
    EXPECT_EQ(placed[2].line, 6);
    // Columns count from 1, so two spaces of indent give 3.
    EXPECT_EQ(placed[2].column, 3);
    // The html element is implied here, and so is the h1 a script would have made.
    for (int i : {3, 4}) {
        // An element without a start tag in the source still gets a valid position, the very
        // beginning, and the note at the end of its text tells the reader why.
        EXPECT_FALSE(placed[size_t(i)].inSource);
        EXPECT_EQ(placed[size_t(i)].line, 1);
        EXPECT_EQ(placed[size_t(i)].start, 0);
        EXPECT_TRUE(placed[size_t(i)].finding.text.endsWith(notInSourceNote())) << s(placed[size_t(i)].finding.text);
    }
}

} // namespace
