/*
 * Walks the page's start tags once, front to back, and records those whose elements hold text.
 * positions() returns the bare offsets in the same order, so an index means the same mark in both
 * lists.
 */
#include "ElementMarks.h"

#include "html/Tokenizer.h"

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

} // namespace

ElementMarks ElementMarks::scan(QStringView s)
{
    ElementMarks out;
    QHash<QString, int> seen;
    html::Tokenizer tokenizer(s);
    html::Token t;
    while (tokenizer.next(t)) {
        if (t.kind != html::TokenKind::StartTag)
            continue;
        // Lower-cased first, so that P and p share one count and match the list in holdsText(),
        // which is compared case-sensitively.
        const QString name = tokenizer.view(t.nameStart, t.nameEnd).toString().toLower();
        // A name not seen yet starts at 0, so the third td gets ordinal 2.
        const int ordinal = seen.value(name, 0);
        seen.insert(name, ordinal + 1);
        // A start beyond int's range gets no mark, since the cast below could not hold it.
        if (holdsText(name) && t.start <= std::numeric_limits<int>::max())
            out.marks.push_back({int(t.start), name, ordinal});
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
