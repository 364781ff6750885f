/*
 * Holds the table of axe-core rules this program runs and derives from it both what axe is asked
 * and how its answers are labelled. runOptions turns the rows that are on into the options for
 * axe.run(). criterionText later takes a rule id from the result through findRule and
 * criterionName to a German label. The tables do not change once set up, so the calls need no
 * order.
 */
#include "AxeRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorta::wcag {

// The one list behind runOptions and findRule, so a rule is added or switched off here alone. It
// is filled on the first call, and C++ lets only one thread do that, which matters because
// findings are labelled on a worker. Each criterion here that is not empty has its row in
// criterionName; a new one needs a row there too.
const std::vector<AxeRule> &axeRules()
{
    // axe-core 4.14's rules with a WCAG 2.0/2.1 A or AA tag, and four best practices. Rules axe
    // marks experimental are on where they find faults of ordinary hand-written pages (a data
    // table's cells without headers, a caption faked by a cell, a paragraph set like a heading);
    // css-orientation-lock reads every stylesheet's media queries and finds nothing on such pages.
    static const std::vector<AxeRule> rules = {
        {"area-alt", "2.4.4", true},
        {"aria-allowed-attr", "4.1.2", true},
        {"aria-braille-equivalent", "4.1.2", true},
        {"aria-command-name", "4.1.2", true},
        {"aria-conditional-attr", "4.1.2", true},
        {"aria-deprecated-role", "4.1.2", true},
        {"aria-hidden-body", "4.1.2", true},
        {"aria-hidden-focus", "4.1.2", true},
        {"aria-input-field-name", "4.1.2", true},
        {"aria-meter-name", "1.1.1", true},
        {"aria-progressbar-name", "1.1.1", true},
        {"aria-prohibited-attr", "4.1.2", true},
        {"aria-required-attr", "4.1.2", true},
        {"aria-required-children", "1.3.1", true},
        {"aria-required-parent", "1.3.1", true},
        {"aria-roledescription", "4.1.2", true},
        {"aria-roles", "4.1.2", true},
        {"aria-tab-name", "4.1.2", true},
        {"aria-toggle-field-name", "4.1.2", true},
        {"aria-tooltip-name", "4.1.2", true},
        {"aria-valid-attr-value", "4.1.2", true},
        {"aria-valid-attr", "4.1.2", true},
        {"audio-caption", "1.2.1", true},
        {"autocomplete-valid", "1.3.5", true},
        {"avoid-inline-spacing", "1.4.12", true},
        {"blink", "2.2.2", true},
        {"button-name", "4.1.2", true},
        {"bypass", "2.4.1", true},
        {"color-contrast", "1.4.3", true},
        {"css-orientation-lock", "1.3.4", false},
        {"definition-list", "1.3.1", true},
        {"dlitem", "1.3.1", true},
        {"document-title", "2.4.2", true},
        {"duplicate-id-aria", "4.1.2", true},
        {"form-field-multiple-labels", "3.3.2", true},
        {"frame-focusable-content", "2.1.1", true},
        {"frame-title-unique", "4.1.2", true},
        {"frame-title", "4.1.2", true},
        {"heading-order", "", true},
        {"html-has-lang", "3.1.1", true},
        {"html-lang-valid", "3.1.1", true},
        {"html-xml-lang-mismatch", "3.1.1", true},
        {"image-alt", "1.1.1", true},
        {"input-button-name", "4.1.2", true},
        {"input-image-alt", "1.1.1", true},
        {"label-content-name-mismatch", "2.5.3", true},
        {"label", "4.1.2", true},
        {"landmark-one-main", "", true},
        {"link-in-text-block", "1.4.1", true},
        {"link-name", "2.4.4", true},
        {"list", "1.3.1", true},
        {"listitem", "1.3.1", true},
        {"marquee", "2.2.2", true},
        {"meta-refresh", "2.2.1", true},
        {"meta-viewport", "1.4.4", true},
        {"nested-interactive", "4.1.2", true},
        {"no-autoplay-audio", "1.4.2", true},
        {"object-alt", "1.1.1", true},
        {"p-as-heading", "1.3.1", true},
        {"page-has-heading-one", "", true},
        {"region", "", true},
        {"role-img-alt", "1.1.1", true},
        {"scrollable-region-focusable", "2.1.1", true},
        {"select-name", "4.1.2", true},
        {"server-side-image-map", "2.1.1", true},
        {"summary-name", "4.1.2", true},
        {"svg-img-alt", "1.1.1", true},
        {"table-fake-caption", "1.3.1", true},
        {"td-has-header", "1.3.1", true},
        {"td-headers-attr", "1.3.1", true},
        {"th-has-data-cells", "1.3.1", true},
        {"valid-lang", "3.1.2", true},
        {"video-caption", "1.2.2", true},
    };
    return rules;
}

// Compares the whole id, case included, and ignores the on field: a rule that is switched off is
// still found. The pointer goes into the static table, so the caller does not own it; an id not in
// the table gives nullptr, which callers must test for.
const AxeRule *findRule(QStringView id)
{
    for (const AxeRule &rule : axeRules())
        if (id == QLatin1String(rule.id))
            return &rule;
    return nullptr;
}

QByteArray runOptions()
{
    QJsonArray on;
    // With runOnly naming rules, leaving a row out of this list is what switches it off:
    // css-orientation-lock is not asked for.
    for (const AxeRule &rule : axeRules())
        if (rule.on)
            on.append(QString::fromLatin1(rule.id));
    // The result types are the two lists parseAxeResult insists on, so both places must change
    // together.
    const QJsonObject options{
        {"runOnly", QJsonObject{{"type", "rule"}, {"values", on}}},
        {"resultTypes", QJsonArray{"violations", "incomplete"}},
        // Elements are named by their path, made from the element itself, not by selectors.
        {"selectors", false},
        {"elementRef", true},
        // The page's frames are checked by axe only where axe runs in them too: it would wait for
        // an answer from each.
        {"iframes", false},
    };
    return QJsonDocument(options).toJson(QJsonDocument::Compact);
}

QString criterionName(QStringView number)
{
    // The names of the German translation of WCAG 2.1 that EN 301 549 and BITV 2.0 use.
    static const struct
    {
        const char *number;
        const char *name;
    } names[] = {
        {"1.1.1", "Nicht-Text-Inhalt"},
        {"1.2.1", "Reine Audio- und Videoinhalte (aufgezeichnet)"},
        {"1.2.2", "Untertitel (aufgezeichnet)"},
        {"1.3.1", "Info und Beziehungen"},
        {"1.3.4", "Ausrichtung"},
        {"1.3.5", "Bestimmung des Eingabezwecks"},
        {"1.4.1", "Benutzung von Farbe"},
        {"1.4.2", "Audio-Steuerelement"},
        {"1.4.3", "Kontrast (Minimum)"},
        {"1.4.4", "Textgröße ändern"},
        {"1.4.12", "Textabstand"},
        {"2.1.1", "Tastatur"},
        {"2.2.1", "Zeiteinteilung anpassbar"},
        {"2.2.2", "Pausieren, beenden, ausblenden"},
        {"2.4.1", "Blöcke umgehen"},
        {"2.4.2", "Seite mit Titel"},
        {"2.4.4", "Linkzweck (im Kontext)"},
        {"2.5.3", "Beschriftung im Namen"},
        {"3.1.1", "Sprache der Seite"},
        {"3.1.2", "Sprache von Teilen"},
        {"3.3.2", "Beschriftungen oder Anweisungen"},
        {"4.1.2", "Name, Rolle, Wert"},
    };
    // The whole number must match, so "1.4.1" does not find the row of "1.4.12". The names hold
    // umlauts and are read as UTF-8; read as Latin-1, the "ö" in "Textgröße" would come out as two
    // characters.
    for (const auto &n : names)
        if (number == QLatin1String(n.number))
            return QString::fromUtf8(n.name);
    return QString();
}

QString criterionText(QStringView ruleId)
{
    // An id not in the table is no error: the empty label simply drops out of the finding's text.
    const AxeRule *rule = findRule(ruleId);
    if (!rule)
        return QString();
    // Reads the first character, so criterion must not be a null pointer; a best practice such as
    // "region" has "" instead.
    if (!*rule->criterion)
        return QStringLiteral("Empfehlung (kein WCAG-Kriterium)");
    const QString number = QString::fromLatin1(rule->criterion);
    // Where criterionName knows no name, the second part is empty and trimmed() takes off the
    // blank before it, leaving "WCAG" and the number.
    return QStringLiteral("WCAG %1 %2").arg(number, criterionName(number)).trimmed();
}

} // namespace quorta::wcag
