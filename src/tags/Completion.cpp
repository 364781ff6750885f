/*
 * Decides what a completion list offers at the caret and supplies its entries, in two steps that
 * share nothing but the CompletionContext. contextAt() scans back to learn what the caret stands
 * in, then sets the kind, the start of the part to replace and the names the second step needs.
 * entries() turns that context into a list from the HTML and CSS tables. It doesn't filter by the
 * typed text. Attributes keep their table order, while the other lists are sorted the way the list
 * widget searches them.
 */
#include "tags/Completion.h"

#include "css/CssData.h"
#include "css/CssPlace.h"
#include "html/References.h"
#include "tags/HtmlData.h"
#include "tags/TagReach.h"
#include "text/Buffer.h"

#include <algorithm>
#include <vector>

namespace quorta {

namespace {

// A reference's name is short; the longest has 31 letters.
constexpr int kLongestReference = 40;

// Names are parted by spaces; an empty text gives an empty list.
QStringList split(const char *names)
{
    return QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts);
}

bool isReferenceChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// "&name" right before the caret: the '&' position, or -1.
int referenceStart(const Buffer &buffer, int caret)
{
    // Reads at most kLongestReference units before the caret, so a long run of letters costs
    // little and yields -1.
    const int from = std::max(0, caret - kLongestReference);
    const QString before = buffer.textRange(from, caret - from);
    int i = int(before.size());
    while (i > 0 && isReferenceChar(before[i - 1]))
        --i;
    // In "Tom &am" with the caret at 7, i stops at 5 and the result is 4. A bare '&' right before
    // the caret counts too, so the list can open before a letter is typed. "&#" gives -1, as '#'
    // is no name character.
    return (i > 0 && before[i - 1] == u'&') ? from + i - 1 : -1;
}

// In the order the list shows them: the element's own, then the global ones.
QStringList attributesOf(const QString &element)
{
    QStringList out;
    const QString lower = element.toLower();
    for (const html::Element &e : html::elements()) {
        if (lower == QLatin1String(e.name)) {
            out = split(e.attributes);
            break;
        }
    }
    for (const QString &global : split(html::globalAttributes())) {
        // An attribute in both tables keeps its place among the element's own. An unknown element
        // gets the global ones alone.
        if (!out.contains(global))
            out << global;
    }
    return out;
}

QStringList valuesOf(const QString &element, const QString &attribute)
{
    const QString el = element.toLower();
    const QString at = attribute.toLower();
    QStringList any;
    for (const html::ValueSet &set : html::valueSets()) {
        if (at != QLatin1String(set.attribute))
            continue;
        // A set for this very element wins wherever it stands in the table, so a set without an
        // element is only kept in "any" until the search is over. Of several such sets the first
        // that isn't empty counts.
        if (el == QLatin1String(set.element))
            return split(set.values);
        if (!*set.element && any.isEmpty())
            any = split(set.values);
    }
    return any;
}

// The CSS at the caret: a place in a style element's content or a style attribute's value.
bool cssContext(const Buffer &buffer, int cssStart, int caret, bool declarationsOnly, CompletionContext &context)
{
    // The text is cut at the caret, so what follows it has no influence. If the place is None, the
    // context stays as it was.
    const css::Place place = css::placeAtEnd(buffer.textRange(cssStart, caret - cssStart), declarationsOnly);
    switch (place.kind) {
    case css::Place::None:
        return false;
    case css::Place::PropertyName:
        context.kind = CompletionKind::CssProperties;
        break;
    case css::Place::Value:
        context.kind = CompletionKind::CssValues;
        context.attribute = place.property;
        break;
    }
    // typedStart counts from cssStart: with the CSS at 100 and typedStart 7, the replaced part
    // begins at 107.
    context.start = cssStart + int(place.typedStart);
    return true;
}

// Sorts by the bytes of the shown text and drops repeated entries. The index in each key settles
// ties, so entries with equal keys keep their order, and it leads back to the entry after sorting.
// The order must agree with ignoresCase(), or the list's search misses entries.
void sortFor(QList<CompletionEntry> &entries, CompletionKind kind)
{
    // The list finds entries by halving, in its own order: bytes, or bytes of upper case letters.
    const bool ignoreCase = Completion::ignoresCase(kind);
    std::vector<std::pair<QByteArray, qsizetype>> keys;
    keys.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray bytes = entries[i].shown.toUtf8();
        // Letter case changes where signs fall: '_' comes after 'Z' but before 'a', so sorting by
        // lower case would give another order.
        keys.emplace_back(ignoreCase ? bytes.toUpper() : bytes, i);
    }
    std::sort(keys.begin(), keys.end());
    QList<CompletionEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto &key : keys) {
        // Only neighbours are compared, and the whole entry counts: the same shown text with
        // another written text stays.
        if (sorted.isEmpty() || !(sorted.back() == entries[key.second]))
            sorted.append(entries[key.second]);
    }
    entries = std::move(sorted);
}

// The lists that never change are made once.
const QList<CompletionEntry> &fixedList(CompletionKind kind)
{
    static const QList<CompletionEntry> elements = [] {
        QList<CompletionEntry> out;
        for (const html::Element &e : html::elements()) {
            if (!e.offered)
                continue;
            const QString name = QString::fromLatin1(e.name);
            out.append({name, name, 0});
        }
        sortFor(out, CompletionKind::Elements);
        return out;
    }();
    static const QList<CompletionEntry> references = [] {
        QList<CompletionEntry> out;
        for (const html::NamedReference &r : html::namedReferences()) {
            const QString name = QString::fromLatin1(r.name);
            // The list shows the name, two spaces and the text it stands for; taking "amp" writes
            // "&amp;". A space sorts before letters and digits, so "lt" stays ahead of "lte".
            out.append({name + QStringLiteral("  ") + QString::fromUtf8(r.text), u'&' + name + u';', 0});
        }
        sortFor(out, CompletionKind::References);
        return out;
    }();
    // Anything but Elements gets the references, so callers must pass one of these two kinds.
    return kind == CompletionKind::Elements ? elements : references;
}

} // namespace

CompletionContext Completion::contextAt(const Buffer &buffer, int caret)
{
    CompletionContext context;
    // A caret at the very end of the buffer is valid; outside the buffer the context stays None.
    if (caret < 0 || caret > buffer.length())
        return context;
    const TagScanner scan = TagReach::scanBefore(buffer, caret, TagReach::kSteps[1]);
    switch (scan.place()) {
    case ScanPlace::Text: {
        const int amp = referenceStart(buffer, caret);
        if (amp >= 0) {
            context.kind = CompletionKind::References;
            context.start = amp;
        }
        break;
    }
    case ScanPlace::TagName:
        if (!scan.isEndTag()) {
            context.kind = CompletionKind::Elements;
            // The name read so far ends at the caret: with "di" typed and the caret at 12, start
            // is 10.
            context.start = caret - int(scan.tagName().size());
        }
        break;
    case ScanPlace::InTag: {
        if (scan.isEndTag())
            break;
        QStringList written = scan.attributes();
        // The last name counts as the one being typed. It leaves the list, or it would land in
        // "taken" and hide its own entry. With no names, start is the caret itself.
        const QString typed = written.isEmpty() ? QString() : written.takeLast();
        context.kind = CompletionKind::Attributes;
        context.start = caret - int(typed.size());
        context.element = scan.tagName();
        for (const QString &a : written)
            context.taken << a.toLower();
        break;
    }
    case ScanPlace::RawText: {
        const OpenElement &raw = scan.open().back();
        // Other raw text, such as a script, gets no list.
        if (raw.lower != QLatin1String("style"))
            break;
        // The content begins behind the start tag's '>'.
        const QString tag = buffer.textRange(raw.tagStart, caret - raw.tagStart);
        const qsizetype close = tag.indexOf(u'>');
        if (close >= 0)
            cssContext(buffer, raw.tagStart + int(close) + 1, caret, false, context);
        break;
    }
    case ScanPlace::AttributeValue:
        // The order decides: a quoted style value is read as CSS, a quoted value with a known set
        // gets that set, and the rest, unquoted values included, can only complete a reference.
        if (!scan.quote().isNull() && scan.attribute().compare(QLatin1String("style"), Qt::CaseInsensitive) == 0) {
            cssContext(buffer, scan.valueStart(), caret, true, context);
        } else if (!scan.quote().isNull() && !valuesOf(scan.tagName(), scan.attribute()).isEmpty()) {
            context.kind = CompletionKind::Values;
            // The whole value up to the caret is replaced, not just its last word.
            context.start = scan.valueStart();
            context.element = scan.tagName();
            context.attribute = scan.attribute();
        } else {
            const int amp = referenceStart(buffer, caret);
            if (amp >= 0) {
                context.kind = CompletionKind::References;
                context.start = amp;
            }
        }
        break;
    default:
        break;
    }
    // Filled in one place for all kinds, so each case above only has to set start.
    if (context.kind != CompletionKind::None)
        context.typed = buffer.textRange(context.start, caret - context.start);
    return context;
}

QList<CompletionEntry> Completion::entries(const CompletionContext &context)
{
    QList<CompletionEntry> out;
    switch (context.kind) {
    case CompletionKind::None:
        return out;
    case CompletionKind::Elements:
    case CompletionKind::References:
        return fixedList(context.kind);
    case CompletionKind::Attributes:
        for (const QString &a : attributesOf(context.element)) {
            if (!context.taken.contains(a))
                out.append({a, a + QStringLiteral("=\"\""), 1});
        }
        // Returned before the sorting below, which would lose the order that inOwnOrder()
        // promises.
        return out;
    case CompletionKind::Values:
        for (const QString &v : valuesOf(context.element, context.attribute))
            out.append({v, v, 0});
        break;
    case CompletionKind::CssProperties:
        for (const css::Property &p : css::properties()) {
            const QString name = QString::fromLatin1(p.name);
            out.append({name, name, 0});
        }
        break;
    case CompletionKind::CssValues: {
        // The search by halving needs the property table sorted by name. It finds the first name
        // not less than the wanted one, so the test below must still tell a hit from a neighbour;
        // an unknown property gives an empty list.
        const auto it = std::lower_bound(css::properties().cbegin(), css::properties().cend(), context.attribute,
                                         [](const css::Property &p, const QString &name) {
                                             return QLatin1String(p.name) < name;
                                         });
        if (it == css::properties().cend() || context.attribute != QLatin1String(it->name))
            return out;
        // A keyword may stand in more than one of these lists; sortFor() drops the repeats.
        QStringList values = split(it->keywords) + split(css::wideKeywords());
        if (it->colour)
            values += split(css::namedColours());
        for (const QString &v : values)
            out.append({v, v, 0});
        break;
    }
    }
    sortFor(out, context.kind);
    return out;
}

} // namespace quorta
