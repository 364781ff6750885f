#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <vector>

namespace quorta::wcag {

// One finding of axe-core on the rendered page, in German, for the element at path (the
// preview helper's text form of an html::ElementPath).
struct Finding
{
    enum class Kind {
        Fault,  // a violation of a rule
        Review, // "Bitte selbst prüfen": axe could not decide (its "incomplete" results)
    };
    Kind kind = Kind::Fault;
    QString rule; // axe's rule id
    QString path;
    QString text;
};

// What one run of the check gave: the findings, or why there are none.
struct AxeOutcome
{
    bool ok = false;
    QString reason; // when not ok, German
    std::vector<Finding> findings;
    bool cut = false; // more were found than are kept
    static constexpr int kMaxFindings = 2000;
};

// Reads the result the helper's script reports: axe's own result (violations, incomplete, each
// with its nodes and their checks' messages and data), each node with a "path". Any text that
// is not such a result gives !ok with a reason, never a crash.
AxeOutcome parseAxeResult(QByteArrayView json);

// "Barrierefreiheit konnte nicht geprüft werden: <reason>".
QString failureText(const QString &reason);

// A contrast as the list gives it: "Kontrast 2,8:1, nötig 4,5:1: Schrift #777777 auf #999999".
// The ratio is cut, not rounded, so that a ratio just short of the need never reads as it.
QString contrastText(double ratio, QStringView needed, QStringView foreground, QStringView background);

// A finding placed at the start tag of its element in the source (UTF-16 places, 1-based line
// and column), or at line 1 with a note where the source holds no such element.
struct PlacedFinding
{
    Finding finding;
    int start = 0;
    int end = 0;
    int line = 1;
    int column = 1;
    bool inSource = false;
};

std::vector<PlacedFinding> placeFindings(QStringView source, const std::vector<Finding> &findings);

// The note a finding gets whose element the source does not hold.
QString notInSourceNote();

} // namespace quorta::wcag
