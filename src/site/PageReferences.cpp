/*
 * Gathers the addresses and jump targets of a page, with the place of each address in the page's
 * text. findLinks() runs the tokenizer once, sends style text to cssAddresses() and srcset values
 * to srcsetAddresses(), and puts the results into one Collector. Those two scanners give places
 * relative to the piece they were handed, so the caller adds the piece's own start. References are
 * appended in text order, which later users of the places can build on.
 */
#include "site/PageReferences.h"

#include "html/References.h"
#include "html/Tokenizer.h"

namespace quorta::site {
namespace {

bool isBlank(QChar c)
{
    return html::Tokenizer::isSpace(c.unicode());
}

// An attribute's value with its character references read, as the tree builder would.
QString attributeValue(QStringView value)
{
    if (!value.contains(u'&'))
        return value.toString();
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size();) {
        if (value[i] == u'&') {
            // A length of 0 means no character reference starts here, and the '&' is then copied
            // as plain text. Some named references stand for two characters, hence second;
            // fromUcs4() also turns a code beyond 16 bits into its surrogate pair.
            const html::Reference r = html::decodeReference(value, i, true);
            if (r.length > 0) {
                out += QString::fromUcs4(&r.code, 1);
                if (r.second)
                    out += QString::fromUcs4(&r.second, 1);
                i += r.length;
                continue;
            }
        }
        out += value[i++];
    }
    return out;
}

// Which attributes of which element hold an address (type=image decides for input).
bool holdsAddress(QStringView element, QStringView attribute)
{
    // The names are compared exactly, so the caller must pass both in lower case.
    if (attribute == u"href")
        return element == u"a" || element == u"area" || element == u"link" || element == u"base";
    if (attribute == u"src")
        return element == u"img" || element == u"script" || element == u"iframe" || element == u"source"
               || element == u"audio" || element == u"video" || element == u"track" || element == u"embed"
               || element == u"input";
    if (attribute == u"srcset")
        return element == u"img" || element == u"source";
    if (attribute == u"poster")
        return element == u"video";
    if (attribute == u"data")
        return element == u"object";
    if (attribute == u"action")
        return element == u"form";
    return false;
}

// Collects the references of one page. text must be the whole page, since the starts handed to
// add() and addCss() count from its beginning.
struct Collector
{
    QStringView text;
    PageLinks links;

    void add(int start, int length, const QString &element, const QString &attribute)
    {
        PageReference ref;
        // start and length measure the raw text, not the decoded address: "a.html?x&amp;y" covers
        // 14 units of the page, while address holds the 10 of "a.html?x&y". Code that marks the
        // place must use length, not the size of address.
        ref.start = start;
        ref.length = length;
        ref.address = attributeValue(text.sliced(start, length));
        ref.element = element;
        ref.attribute = attribute;
        links.references.push_back(std::move(ref));
    }

    void addCss(int start, int length, const QString &element)
    {
        for (const CssAddress &a : cssAddresses(text.sliced(start, length)))
            add(start + a.start, a.length, element, QStringLiteral("url"));
    }
};

} // namespace

// Scans the text once from left to right; each branch moves i behind what it has read. Comments
// and strings are skipped whole, so a "url(" inside them is not taken for an address. A comment,
// string or url() that is not closed ends the scan, and the addresses found up to there are kept.
std::vector<CssAddress> cssAddresses(QStringView css)
{
    std::vector<CssAddress> out;
    auto quoted = [&](qsizetype i) -> qsizetype {
        // i at a quote: the address up to the same quote.
        const QChar q = css[i];
        const qsizetype close = css.indexOf(q, i + 1);
        if (close < 0)
            return -1;
        // The place leaves out both quotes. The returned position is behind the closing one, so a
        // ')' that follows is passed over by the main loop as an ordinary character.
        out.push_back({int(i + 1), int(close - i - 1)});
        return close + 1;
    };
    qsizetype i = 0;
    while (i < css.size()) {
        const QChar c = css[i];
        if (c == u'/' && i + 1 < css.size() && css[i + 1] == u'*') {
            const qsizetype end = css.indexOf(u"*/", i + 2);
            if (end < 0)
                break;
            i = end + 2;
            continue;
        }
        // The character before is checked so that a longer name ending in the same letters, such
        // as "curl(", is not read as url().
        if ((c == u'u' || c == u'U') && css.sliced(i).startsWith(u"url(", Qt::CaseInsensitive)
            && (i == 0 || !css[i - 1].isLetterOrNumber())) {
            qsizetype j = i + 4;
            while (j < css.size() && isBlank(css[j]))
                ++j;
            if (j < css.size() && (css[j] == u'"' || css[j] == u'\'')) {
                const qsizetype after = quoted(j);
                if (after < 0)
                    break;
                i = after;
                continue;
            }
            const qsizetype close = css.indexOf(u')', j);
            if (close < 0)
                break;
            // Blanks inside the brackets do not belong to the address: "url( a.png )" has j at 5
            // and close at 11, end goes back to 10, and the place is start 5, length 5. Empty
            // brackets add nothing.
            qsizetype end = close;
            while (end > j && isBlank(css[end - 1]))
                --end;
            if (end > j)
                out.push_back({int(j), int(end - j)});
            i = close + 1;
            continue;
        }
        if (c == u'@' && css.sliced(i).startsWith(u"@import", Qt::CaseInsensitive)) {
            qsizetype j = i + 7;
            while (j < css.size() && isBlank(css[j]))
                ++j;
            if (j < css.size() && (css[j] == u'"' || css[j] == u'\'')) {
                const qsizetype after = quoted(j);
                if (after < 0)
                    break;
                i = after;
                continue;
            }
            i = j; // url(...) follows, read above
            continue;
        }
        if (c == u'"' || c == u'\'') {
            // A string that is no address (content: "url(") is passed over.
            const qsizetype close = css.indexOf(c, i + 1);
            if (close < 0)
                break;
            i = close + 1;
            continue;
        }
        ++i;
    }
    return out;
}

std::vector<CssAddress> srcsetAddresses(QStringView value)
{
    std::vector<CssAddress> out;
    qsizetype i = 0;
    while (i < value.size()) {
        while (i < value.size() && (isBlank(value[i]) || value[i] == u','))
            ++i;
        if (i >= value.size())
            break;
        const qsizetype start = i;
        while (i < value.size() && !isBlank(value[i]))
            ++i;
        qsizetype end = i;
        // A URL ends at a blank; commas at its end separate it from the next candidate.
        bool endedByComma = false;
        while (end > start && value[end - 1] == u',') {
            --end;
            endedByComma = true;
        }
        if (end > start)
            out.push_back({int(start), int(end - start)});
        // After "a.png," the next candidate follows at once; reading on for descriptors here would
        // swallow its URL.
        if (endedByComma)
            continue;
        // The descriptors ("100w", "2x") up to the next comma outside brackets.
        int depth = 0;
        while (i < value.size()) {
            const QChar c = value[i];
            // A ')' without its '(' must not take depth below 0, or the next comma would no longer
            // end the candidate.
            if (c == u'(')
                ++depth;
            else if (c == u')' && depth > 0)
                --depth;
            else if (c == u',' && depth == 0)
                break;
            ++i;
        }
    }
    return out;
}

// Token and attribute positions are offsets into text, so the slices below need no copy of the
// page. Text tokens matter only inside style elements, and of the tags only start tags, as they
// carry the attributes.
PageLinks findLinks(QStringView text)
{
    Collector c{text, {}};
    html::Tokenizer tokenizer(text);
    html::Token token;
    while (tokenizer.next(token)) {
        if (token.kind == html::TokenKind::Text) {
            if (token.raw == html::RawElement::Style)
                c.addCss(token.start, token.end - token.start, QStringLiteral("style"));
            continue;
        }
        if (token.kind != html::TokenKind::StartTag)
            continue;
        const QString element = text.sliced(token.nameStart, token.nameEnd - token.nameStart).toString().toLower();
        const std::vector<html::Attribute> &attributes = tokenizer.attributes();
        // Stays true for elements other than input, where it has no effect. An input must show
        // type=image, with case and outer blanks ignored, before its src counts as an address.
        bool imageInput = true;
        if (element == u"input") {
            imageInput = false;
            for (const html::Attribute &a : attributes) {
                if (a.valueStart >= 0
                    && text.sliced(a.nameStart, a.nameEnd - a.nameStart).compare(u"type", Qt::CaseInsensitive) == 0)
                    imageInput = attributeValue(text.sliced(a.valueStart, a.valueEnd - a.valueStart)).trimmed()
                                     .compare(u"image", Qt::CaseInsensitive) == 0;
            }
        }
        QSet<QString> seen; // the first of an attribute given twice counts, as in browsers
        for (const html::Attribute &a : attributes) {
            const QString name = text.sliced(a.nameStart, a.nameEnd - a.nameStart).toString().toLower();
            if (seen.contains(name))
                continue;
            // Noted before the value is looked at, so a first attribute without a value still
            // shuts out a later one of the same name that has one.
            seen.insert(name);
            if (a.valueStart < 0)
                continue;
            const int length = a.valueEnd - a.valueStart;
            if (name == u"id") {
                c.links.anchors.insert(attributeValue(text.sliced(a.valueStart, length)));
                continue;
            }
            if (name == u"name" && element == u"a") {
                c.links.anchors.insert(attributeValue(text.sliced(a.valueStart, length)));
                continue;
            }
            if (name == u"style") {
                const QStringView raw = text.sliced(a.valueStart, length);
                if (!raw.contains(u'&')) {
                    // Without a '&' the raw value equals the decoded one, so the places found in
                    // it hold in the page as well.
                    c.addCss(a.valueStart, length, element);
                    continue;
                }
                // Quotes written as &quot; are the CSS's own: read it decoded, mark the whole value.
                const QString css = attributeValue(raw);
                for (const CssAddress &s : cssAddresses(css)) {
                    PageReference ref;
                    ref.start = a.valueStart;
                    ref.length = length;
                    ref.address = css.sliced(s.start, s.length);
                    ref.element = element;
                    ref.attribute = QStringLiteral("url");
                    c.links.references.push_back(std::move(ref));
                }
                continue;
            }
            if (!holdsAddress(element, name) || (element == u"input" && !imageInput))
                continue;
            if (element == u"base") {
                // The first base with an href value wins. It is kept apart from the references, so
                // it shifts the other addresses, even those written before it, without being
                // listed as a link itself.
                if (!c.links.hasBase) {
                    c.links.hasBase = true;
                    c.links.baseHref = attributeValue(text.sliced(a.valueStart, length));
                }
                continue;
            }
            if (name == u"srcset") {
                // The value is split while still raw, which keeps each entry's place exact; add()
                // then decodes the entry on its own.
                for (const CssAddress &s : srcsetAddresses(text.sliced(a.valueStart, length)))
                    c.add(a.valueStart + s.start, s.length, element, name);
                continue;
            }
            c.add(a.valueStart, length, element, name);
        }
    }
    // links is a member of a local, which a plain return would copy; std::move hands over the
    // lists instead.
    return std::move(c.links);
}

QSet<QString> findAnchors(QStringView text)
{
    // Goes through the same reading as the page's own links, so ids and names are collected by the
    // same rules for both.
    return findLinks(text).anchors;
}

} // namespace quorta::site
