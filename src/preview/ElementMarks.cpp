/*
 * Walks the source from one '<' to the next and notes where elements that can hold text begin.
 * scan() numbers start tags per lower-case name as it meets them, then jumps behind the tag, so
 * that a '<' within a quoted attribute value is not taken for an element. positions() strips the
 * marks down to their offsets, which ascend because the walk only moves forward.
 */
#include "ElementMarks.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace quorta {
namespace {

bool isOneOf(QStringView name, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [name](const char *n) { return name == QLatin1String(n); });
}

// Elements with text after their start: the caret inside them is shown there.
bool holdsText(QStringView name)
{
    return isOneOf(name, {"body", "p", "div", "center", "blockquote", "h1", "h2", "h3", "h4", "h5", "h6", "li",
                          "dt", "dd", "td", "th", "pre", "address", "br", "hr", "section", "article", "main",
                          "header", "footer", "nav", "aside", "figure", "figcaption", "table", "ul", "ol", "dl"});
}

// Their content is not markup; a '<' in it starts no element.
bool holdsRawText(QStringView name)
{
    return isOneOf(name, {"script", "style", "title", "textarea", "xmp"});
}

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The position after the '>' that ends the tag whose name ends at from, or the source's end.
qsizetype tagEnd(QStringView s, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if ((c == u'"' || c == u'\'') && i > 0 && (s[i - 1] == u'=' || s[i - 1].isSpace())) {
            // A quote opens a value only after '=' or white space. In title=it's the apostrophe
            // follows a letter, so the tag still ends at its '>' instead of running on to the next
            // apostrophe.
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return s.size();
}

} // namespace

ElementMarks ElementMarks::scan(QStringView s)
{
    ElementMarks out;
    QHash<QString, int> seen;
    qsizetype i = 0;
    while ((i = s.indexOf(u'<', i)) >= 0) {
        const qsizetype lt = i;
        if (s.sliced(i).startsWith(u"<!--")) {
            const qsizetype end = s.indexOf(u"-->", i + 4);
            // A comment that is never closed takes in the rest of the source, so nothing after it
            // gets a mark.
            i = end < 0 ? s.size() : end + 3;
            continue;
        }
        if (i + 1 >= s.size() || !isLetter(s[i + 1])) {
            // An end tag, a declaration or a lone '<'.
            i = (i + 1 < s.size() && (s[i + 1] == u'!' || s[i + 1] == u'?' || s[i + 1] == u'/'))
                    ? tagEnd(s, i + 1) : i + 1;
            continue;
        }
        qsizetype e = i + 1;
        while (e < s.size() && (isLetter(s[e]) || (s[e] >= u'0' && s[e] <= u'9')))
            ++e;
        const QString name = s.sliced(i + 1, e - i - 1).toString().toLower();
        // Counted from 0 before the name is checked for a mark: the third td gets ordinal 2.
        const int ordinal = seen.value(name, 0);
        seen.insert(name, ordinal + 1);
        if (holdsText(name) && lt <= std::numeric_limits<int>::max())
            out.marks.push_back({int(lt), name, ordinal});
        i = tagEnd(s, e);
        if (holdsRawText(name)) {
            const QString close = QStringLiteral("</") + name;
            const qsizetype end = s.indexOf(close, i, Qt::CaseInsensitive);
            // Stops at the end tag rather than behind it; the loop then skips it like other end
            // tags.
            i = end < 0 ? s.size() : end;
        }
    }
    return out;
}

std::vector<int> ElementMarks::positions() const
{
    std::vector<int> out;
    out.reserve(marks.size());
    for (const Mark &mark : marks)
        out.push_back(mark.position);
    return out;
}

} // namespace quorta
