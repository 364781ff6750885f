/*
 * Finds text by UTF-16 position and, for whole words, tests the code points on both sides of each
 * hit. A rejected hit moves the search by one position, not by the match's length, so overlapping
 * hits are still tried. The neighbours come from the whole text, so a word that runs on past the
 * searched range still counts as one.
 */
#include "search/TextSearch.h"

#include <QChar>

#include <algorithm>

namespace quorta {

namespace {

// The code point that ends at pos, or 0 at the start.
char32_t codePointBefore(QStringView text, qsizetype pos)
{
    if (pos <= 0)
        return 0;
    const QChar last = text[pos - 1];
    if (last.isLowSurrogate() && pos >= 2 && text[pos - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[pos - 2], last);
    return last.unicode();
}

// The code point that starts at pos, or 0 at the end.
char32_t codePointAt(QStringView text, qsizetype pos)
{
    if (pos >= text.size())
        return 0;
    const QChar first = text[pos];
    if (first.isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[pos + 1]);
    return first.unicode();
}

// At either end of the text the neighbour is 0, which is no word character, so the edge bounds a
// word.
bool standsAlone(QStringView text, qsizetype start, qsizetype length)
{
    return !isWordCharacter(codePointBefore(text, start)) && !isWordCharacter(codePointAt(text, start + length));
}

} // namespace

bool isWordCharacter(char32_t c)
{
    if (c == 0)
        return false;
    if (c == U'_')
        return true;
    // A mark belongs to the letter before it: a followed by U+0308 is no whole word a.
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return QChar::isLetterOrNumber(c);
    }
}

TextMatch findInText(QStringView text, QStringView what, int from, int to, SearchFlags flags, bool backwards)
{
    const qsizetype n = what.size();
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, 0, text.size());
    if (n == 0 || to - from < n)
        return {};
    // Cut at to, so that no match runs past it.
    const QStringView range = text.first(to);
    const Qt::CaseSensitivity cs = flags.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (backwards) {
        // The last start that fits: to 10 and n 3 give 7.
        for (qsizetype last = to - n; last >= from;) {
            const qsizetype at = range.lastIndexOf(what, last, cs);
            if (at < from)
                return {};
            if (!flags.wholeWord || standsAlone(text, at, n))
                return {int(at), int(n)};
            // After a hit at 0 this is -1, which lastIndexOf would count from the end; the loop
            // stops first, as from is never negative.
            last = at - 1;
        }
        return {};
    }
    for (qsizetype pos = from; pos + n <= to;) {
        const qsizetype at = range.indexOf(what, pos, cs);
        if (at < 0)
            return {};
        if (!flags.wholeWord || standsAlone(text, at, n))
            return {int(at), int(n)};
        pos = at + 1;
    }
    return {};
}

} // namespace quorta
