#include "check/PageChecker.h"

#include "check/GermanMessages.h"
#include "check/Html5Mends.h"
#include "check/NestingGuard.h"
#include "check/TextPlaces.h"
#include "check/TidyRunner.h"
#include "encoding/Cp1252.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace quorta::pageChecker {
namespace {

// The tag name inside tidy's "<name>" or "</name>" argument, in lower case.
QString tagName(const QString &arg)
{
    QString name = arg;
    if (name.startsWith(u'<'))
        name.remove(0, 1);
    if (name.startsWith(u'/'))
        name.remove(0, 1);
    if (name.endsWith(u'>'))
        name.chop(1);
    return name.toLower();
}

// Tags that this program's own commands write and that browsers pass over: what they hold
// shows as plain text. They are worth a word, not a fault.
QString ignoredTagText(const QString &name)
{
    if (name == u"left" || name == u"right")
        return QStringLiteral("<%1> ist kein HTML-Element: Browser übergehen es, der Text bleibt ohne Ausrichtung")
            .arg(name);
    if (name == u"list")
        return QStringLiteral("<list> ist kein HTML-Element: Browser übergehen es und zeigen die Einträge trotzdem");
    return QString();
}

// Attributes the browsers that show classic pages know though no HTML version has them, such as
// the height of a table, which the table assistant writes.
bool isClassicAttribute(const QString &element, const QString &attribute)
{
    static const QSet<QString> kClassic{
        QStringLiteral("table:height"), QStringLiteral("td:bordercolor"), QStringLiteral("table:bordercolor"),
        QStringLiteral("body:leftmargin"), QStringLiteral("body:topmargin"), QStringLiteral("body:marginwidth"),
        QStringLiteral("body:marginheight"), QStringLiteral("td:background"), QStringLiteral("table:background"),
    };
    return kClassic.contains(tagName(element) + u':' + attribute.toLower());
}

struct Classified
{
    bool keep = true;
    germanMessages::Text text;
};

Classified classify(const TidyReport &report, QSet<QString> &unknown)
{
    Classified out;
    const QByteArray &key = report.key;
    const QString first = report.args.value(0);
    if (key == "UNKNOWN_ELEMENT" || key == "UNKNOWN_ELEMENT_LOOKS_CUSTOM") {
        const QString name = tagName(first);
        unknown.insert(name);
        const QString ignored = ignoredTagText(name);
        if (!ignored.isEmpty()) {
            out.text = {CheckLevel::Warning, ignored, true};
            return out;
        }
    }
    // Its start and end tags are dropped because the element is unknown: said once already.
    if (key == "DISCARDING_UNEXPECTED" && unknown.contains(tagName(first))) {
        out.keep = false;
        return out;
    }
    out.text = germanMessages::lookup(key, report.args);
    if (!out.text.known && tidyRunner::isTidyError(report.tidyLevel))
        out.text.level = CheckLevel::Error;
    const bool html5 = report.args.value(2).contains(QLatin1String("HTML5"));
    if ((key == "MISMATCHED_ATTRIBUTE_WARN" || key == "MISMATCHED_ATTRIBUTE_ERROR") && html5) {
        out.text = {CheckLevel::Note,
                    QStringLiteral("%1: das Attribut „%2“ gibt es in HTML5 nicht mehr; Browser verstehen es weiterhin")
                        .arg(first, report.args.value(1)),
                    true};
    }
    if (key == "PROPRIETARY_ATTRIBUTE" && isClassicAttribute(first, report.args.value(1))) {
        out.text = {CheckLevel::Note,
                    QStringLiteral("%1: das Attribut „%2“ ist kein HTML; Browser verstehen es trotzdem")
                        .arg(first, report.args.value(1)),
                    true};
    }
    return out;
}

} // namespace

QString crowdedTagText()
{
    return QStringLiteral("Dieses Tag hat mehr als %1 Attribute; die Seite ist nur bis hierher geprüft")
        .arg(QLocale(QLocale::German).toString(nestingGuard::kMaxAttributes));
}

QString tooDeepText()
{
    return QStringLiteral("Die Seite ist zu tief verschachtelt, um sie zu prüfen");
}

CheckResult check(const QString &text, PageEncoding encoding, const PageRules *rules)
{
    CheckResult result;
    const nestingGuard::Reading reading = nestingGuard::read(text);
    if (reading.tooDeep) {
        result.tooDeep = true;
        return result;
    }
    const bool utf8 = isUtf8(encoding);
    // tidy loses count of its lines after a CR that is no CR LF; an LF ends the same line. A tag
    // with too many attributes ends what tidy reads.
    QString page = reading.crowdedAt >= 0 ? text.first(reading.crowdedAt) : text;
    for (qsizetype i = page.indexOf(u'\r'); i >= 0; i = page.indexOf(u'\r', i + 1)) {
        if (i + 1 >= page.size() || page[i + 1] != u'\n')
            page[i] = u'\n';
    }
    const QByteArray bytes = utf8 ? page.toUtf8() : cp1252::encode(page);
    page = QString();
    bool more = false;
    std::vector<TidyReport> reports = tidyRunner::run(bytes, utf8, kTidyLimit, &more);
    result.cut = more;
    result.tidyCut = more;
    // tidy reports some findings after the parse (the HTML5 ones, missing alt): text order.
    std::stable_sort(reports.begin(), reports.end(), [](const TidyReport &a, const TidyReport &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });

    TextPlaces places(text, utf8);
    Html5Mends mends(text);
    QSet<QString> unknown;
    int shownCount = 0;
    int noteCount = 0;
    for (const TidyReport &report : reports) {
        // What tidy says about the page as a whole ("looks like HTML5") is no finding.
        if (report.key.startsWith("STRING_"))
            continue;
        Classified classified = classify(report, unknown);
        if (!classified.keep)
            continue;
        const int pos = places.position(report.line, report.column);
        if (mends.drops(report, pos))
            continue;
        classified.text.text = mends.mendedText(report, pos, classified.text.text);
        // A page without a doctype is a classic page, which browsers show as written.
        if (report.key == "MISSING_DOCTYPE")
            classified.text.level = CheckLevel::Note;
        // The marked faults and the notes are cut apart, so that many notes hide no fault.
        int &count = classified.text.level == CheckLevel::Note ? noteCount : shownCount;
        const bool listed = count < CheckResult::kMaxMessages;
        if (!listed) {
            result.cut = true;
            if (classified.text.level == CheckLevel::Note)
                continue;
        }
        ++count;
        if (!classified.text.known && !result.keysWithoutText.contains(QString::fromLatin1(report.key)))
            result.keysWithoutText << QString::fromLatin1(report.key);
        CheckMessage message;
        message.line = report.line;
        message.column = report.column;
        message.level = classified.text.level;
        message.key = report.key;
        message.text = classified.text.text;
        if (pos >= 0) {
            message.start = pos;
            message.length = places.markLength(pos);
        }
        // Past the list's limit a fault is still marked in the text, so that the whole page shows.
        (listed ? result.messages : result.beyond).push_back(std::move(message));
    }
    // Our own findings, the mends' and the rules' from the rooms above, under the same limit.
    std::vector<CheckMessage> own = mends.findings();
    if (rules) {
        std::vector<CheckMessage> ruled = rules->check(text);
        own.insert(own.end(), std::make_move_iterator(ruled.begin()), std::make_move_iterator(ruled.end()));
    }
    {
        bool added = false;
        for (CheckMessage &message : own) {
            int &count = message.level == CheckLevel::Note ? noteCount : shownCount;
            const bool listed = count < CheckResult::kMaxMessages;
            if (!listed) {
                result.cut = true;
                if (message.level == CheckLevel::Note)
                    continue;
            }
            ++count;
            (listed ? result.messages : result.beyond).push_back(std::move(message));
            added = true;
        }
        const auto inTextOrder = [](const CheckMessage &a, const CheckMessage &b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        };
        if (added) {
            std::stable_sort(result.messages.begin(), result.messages.end(), inTextOrder);
            std::stable_sort(result.beyond.begin(), result.beyond.end(), inTextOrder);
        }
    }
    if (reading.crowdedAt >= 0) {
        // Its place comes last in text order, as the check ended there.
        CheckMessage message;
        message.line = places.lineOf(reading.crowdedAt) + 1;
        message.column = reading.crowdedAt - places.lineStart(message.line - 1) + 1;
        message.level = CheckLevel::Warning;
        message.key = kCrowdedTagKey;
        message.text = crowdedTagText();
        message.start = reading.crowdedAt;
        message.length = places.markLength(reading.crowdedAt);
        result.messages.push_back(std::move(message));
    }
    return result;
}

} // namespace quorta::pageChecker

