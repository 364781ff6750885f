#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

namespace quorta::wcag {

// One of axe-core's rules as this program runs it: whether it is on, and the WCAG success
// criterion it tests ("1.4.3"; empty for a best practice outside WCAG that BITV testers ask for).
struct AxeRule
{
    const char *id;
    const char *criterion;
    bool on;
};

// The rules of WCAG 2.0 and 2.1, levels A and AA (axe's tags wcag2a, wcag2aa, wcag21a, wcag21aa),
// and the best practices heading-order, landmark-one-main, region and page-has-heading-one.
const std::vector<AxeRule> &axeRules();
const AxeRule *findRule(QStringView id);

// The options axe.run() is given: the rules that are on, by name, and only the results we show.
QByteArray runOptions();

// "WCAG 1.4.3 Kontrast (Minimum)" for a rule; "Empfehlung (kein WCAG-Kriterium)" for a best
// practice; empty for a rule not in the table.
QString criterionText(QStringView ruleId);
// The German name of a success criterion ("Kontrast (Minimum)" for "1.4.3"); empty if unknown.
QString criterionName(QStringView number);

} // namespace quorta::wcag
