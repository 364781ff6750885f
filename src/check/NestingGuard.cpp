/*
 * Measures how deeply a page's tags nest in one forward scan, without building a tree, so that a
 * page can be refused before tidy sees it. depth() goes from one '<' to the next, skips comments,
 * reads the tag name and asks counted() whether it matters. Counted start tags raise a running
 * level, end tags lower it, and the highest level reached is the result.
 */
#include "check/NestingGuard.h"

#include <QString>

#include <algorithm>
#include <array>

namespace quorta::nestingGuard {
namespace {

// Elements without an end tag, or whose end tag may be left out: they never pile up.
constexpr std::array<QLatin1StringView, 37> kUncounted{
    QLatin1StringView("area"), QLatin1StringView("base"), QLatin1StringView("basefont"), QLatin1StringView("br"),
    QLatin1StringView("col"), QLatin1StringView("embed"), QLatin1StringView("frame"), QLatin1StringView("hr"),
    QLatin1StringView("img"), QLatin1StringView("input"), QLatin1StringView("isindex"), QLatin1StringView("keygen"),
    QLatin1StringView("link"), QLatin1StringView("meta"), QLatin1StringView("param"), QLatin1StringView("source"),
    QLatin1StringView("track"), QLatin1StringView("wbr"), QLatin1StringView("spacer"), QLatin1StringView("p"),
    QLatin1StringView("li"), QLatin1StringView("dt"), QLatin1StringView("dd"), QLatin1StringView("tr"),
    QLatin1StringView("td"), QLatin1StringView("th"), QLatin1StringView("option"), QLatin1StringView("optgroup"),
    QLatin1StringView("thead"), QLatin1StringView("tbody"), QLatin1StringView("tfoot"), QLatin1StringView("colgroup"),
    QLatin1StringView("rp"), QLatin1StringView("rt"), QLatin1StringView("html"), QLatin1StringView("head"),
    QLatin1StringView("body"),
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

bool counted(QStringView name)
{
    // The longest entry has 8 characters, so longer names need no search. A name not in the list
    // counts, unknown elements included.
    if (name.size() > 10)
        return true;
    return std::none_of(kUncounted.begin(), kUncounted.end(),
                        [name](QLatin1StringView u) { return name.compare(u, Qt::CaseInsensitive) == 0; });
}

} // namespace

// End tags are not matched to start tags by name. For "<div><p><b></b></div>" the level goes 1, 2,
// 1, 0 with p passed over, which gives 2.
int depth(QStringView text, int limit)
{
    int now = 0;
    int most = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        i = text.indexOf(u'<', i);
        if (i < 0)
            break;
        ++i;
        if (i >= n)
            break;
        if (text.sliced(i).startsWith(u"!--")) {
            const qsizetype close = text.indexOf(u"-->", i + 3);
            // An unclosed comment swallows the rest of the page.
            i = close < 0 ? n : close + 3;
            continue;
        }
        const bool closing = text[i] == u'/';
        const qsizetype nameStart = closing ? i + 1 : i;
        qsizetype nameEnd = nameStart;
        while (nameEnd < n && isNameChar(text[nameEnd]))
            ++nameEnd;
        // i stands just after the '<', so a doctype or a bare "a < b" is passed over and the
        // search resumes there.
        if (nameEnd == nameStart || !text[nameStart].isLetter())
            continue;
        const QStringView name = text.sliced(nameStart, nameEnd - nameStart);
        const qsizetype gt = text.indexOf(u'>', nameEnd);
        const bool selfClosing = gt > 0 && text[gt - 1] == u'/';
        i = gt < 0 ? n : gt + 1;
        if (!counted(name) || selfClosing)
            continue;
        if (closing) {
            // Held at zero, since a stray end tag would otherwise hide a level of the nesting that
            // follows.
            now = std::max(now - 1, 0);
        } else if (++now > most) {
            most = now;
            if (most > limit)
                return most;
        }
    }
    return most;
}

} // namespace quorta::nestingGuard
