/*
 * Turns axe-core's JSON answer into German findings and then gives each one a position in the
 * page's source. parseAxeResult walks from lists to rules to nodes and builds each text from the
 * rule's help, a detail of the node's checks and the WCAG criterion. placeFindings then resolves
 * the element paths, so it needs the same text the page was rendered from. Both work on their
 * arguments alone, which lets them run on a worker.
 */
#include "AxeFindings.h"

#include "AxeRules.h"
#include "html/ElementPath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace quorta::wcag {
namespace {

QString firstMessage(const QJsonObject &node)
{
    // The lists are searched in this order, so a message under "none" wins over one under "any". A
    // missing list reads as an empty array, and a message of nothing but white space is passed
    // over.
    for (const char *list : {"none", "all", "any"}) {
        for (const QJsonValue &check : node.value(QLatin1String(list)).toArray()) {
            const QString message = check.toObject().value(QLatin1String("message")).toString().simplified();
            if (!message.isEmpty())
                return message;
        }
    }
    return QString();
}

// The contrast check's data: axe puts it on its one check in "any".
QString contrastDetail(const QJsonObject &node)
{
    for (const QJsonValue &check : node.value(QLatin1String("any")).toArray()) {
        const QJsonObject data = check.toObject().value(QLatin1String("data")).toObject();
        const QJsonValue ratio = data.value(QLatin1String("contrastRatio"));
        const QString fg = data.value(QLatin1String("fgColor")).toString();
        const QString bg = data.value(QLatin1String("bgColor")).toString();
        if (ratio.isDouble() && ratio.toDouble() > 0 && !fg.isEmpty() && !bg.isEmpty())
            return contrastText(ratio.toDouble(), data.value(QLatin1String("expectedContrastRatio")).toString(), fg, bg);
    }
    return QString();
}

// Leaves out empty parts, so a missing criterion or contrast gives no dangling dash: "a", "" and
// "b" become "a – b".
QString joined(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString &part : parts)
        if (!part.isEmpty())
            kept << part;
    return kept.join(QStringLiteral(" – "));
}

} // namespace

QString failureText(const QString &reason)
{
    return QStringLiteral("Barrierefreiheit konnte nicht geprüft werden: %1").arg(reason);
}

QString contrastText(double ratio, QStringView needed, QStringView foreground, QStringView background)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // 4.48 becomes 44.8, then 44, and shows as "4,4"; formatting it straight to one decimal would
    // show "4,5".
    const double cut = std::floor(ratio * 10.0) / 10.0;
    QString need = needed.toString();
    // The needed value brings its own ":1", so "4.5:1" turns into "4,5:1"; the pattern below adds
    // ":1" to the measured ratio only.
    need.replace(u'.', u',');
    return QStringLiteral("Kontrast %1:1, nötig %2: Schrift %3 auf %4")
        .arg(german.toString(cut, 'f', 1), need, foreground.toString(), background.toString());
}

AxeOutcome parseAxeResult(QByteArrayView json)
{
    AxeOutcome outcome;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        outcome.reason = QStringLiteral("Das Ergebnis von axe-core ist unlesbar.");
        return outcome;
    }
    const QJsonObject result = document.object();
    // Both lists must be there but may be empty: a page without findings gives ok and an empty
    // vector, which callers can tell from a failed check.
    if (!result.value(QLatin1String("violations")).isArray() || !result.value(QLatin1String("incomplete")).isArray()) {
        outcome.reason = QStringLiteral("Das Ergebnis von axe-core ist unvollständig.");
        return outcome;
    }
    outcome.ok = true;
    for (const auto &[list, kind] : {std::pair{"violations", Finding::Kind::Fault}, std::pair{"incomplete", Finding::Kind::Review}}) {
        for (const QJsonValue &ruleValue : result.value(QLatin1String(list)).toArray()) {
            const QJsonObject rule = ruleValue.toObject();
            const QString id = rule.value(QLatin1String("id")).toString();
            const QString help = rule.value(QLatin1String("help")).toString().simplified();
            if (id.isEmpty())
                continue;
            const QString criterion = criterionText(id);
            for (const QJsonValue &nodeValue : rule.value(QLatin1String("nodes")).toArray()) {
                // Tested before a finding is added, so cut is set only when another node follows
                // the 2000th; exactly 2000 leave it false. The break ends this rule's nodes only,
                // and later rules stop at their first node. Violations are read first, so they
                // fill the room before the undecided results.
                if (int(outcome.findings.size()) >= AxeOutcome::kMaxFindings) {
                    outcome.cut = true;
                    break;
                }
                const QJsonObject node = nodeValue.toObject();
                Finding finding;
                finding.kind = kind;
                finding.rule = id;
                finding.path = node.value(QLatin1String("path")).toString();
                const QString contrast = id == u"color-contrast" ? contrastDetail(node) : QString();
                if (kind == Finding::Kind::Fault) {
                    finding.text = joined({help.isEmpty() ? id : help, contrast, criterion});
                } else {
                    const QString reason = firstMessage(node);
                    finding.text = QStringLiteral("Bitte selbst prüfen: ")
                        + joined({help.isEmpty() ? id : help, reason, criterion});
                }
                outcome.findings.push_back(std::move(finding));
            }
        }
    }
    return outcome;
}

QString notInSourceNote()
{
    return QStringLiteral("(Element nicht im Quelltext: vom Browser ergänzt oder von einem Skript erzeugt)");
}

std::vector<PlacedFinding> placeFindings(QStringView source, const std::vector<Finding> &findings)
{
    const html::ElementPlaces places(source);
    std::vector<PlacedFinding> placed;
    placed.reserve(findings.size());
    for (const Finding &finding : findings) {
        PlacedFinding p{finding};
        const html::TagPlace tag = places.place(finding.path);
        if (tag.found() && tag.end <= source.size()) {
            p.inSource = true;
            p.start = tag.start;
            p.end = tag.end;
        } else {
            p.finding.text += u' ' + notInSourceNote();
        }
        placed.push_back(std::move(p));
    }
    // Lines and columns in one pass over the source, in the order of the places.
    std::vector<size_t> order(placed.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return placed[a].start < placed[b].start; });
    int line = 1;
    int lineStart = 0;
    int at = 0;
    for (size_t i : order) {
        for (; at < placed[i].start; ++at) {
            if (source[at] == u'\n' || (source[at] == u'\r' && (at + 1 >= source.size() || source[at + 1] != u'\n'))) {
                ++line;
                lineStart = at + 1;
            }
        }
        placed[i].line = line;
        placed[i].column = placed[i].start - lineStart + 1;
    }
    return placed;
}

} // namespace quorta::wcag
