/*
 * Pairs the tag whose name touches the caret with its partner. nameAt finds the name from the
 * nearby characters alone; find then uses a TagScanner to confirm that a tag can stand there. For
 * an end tag, that same backward scan has the partner among its open elements; a start tag needs a
 * second scan, forward from its own '<'. Both go through the TagReach steps until one settles it.
 */
#include "tags/TagMatcher.h"

#include "tags/TagReach.h"
#include "text/Buffer.h"

namespace quorta {

namespace {

// Longer names are no element anyone types.
constexpr int kLongestName = 256;

} // namespace

TagMatcher::NameAt TagMatcher::nameAt(const Buffer &buffer, int caret)
{
    // The extra 2 leaves room for "</" before a name of full length.
    const int from = std::max(0, caret - kLongestName - 2);
    const QString around = buffer.textRange(from, caret - from + kLongestName);
    const int at = caret - from;
    if (at > around.size())
        return {};
    int start = at;
    while (start > 0 && TagScanner::isNameChar(around[start - 1]))
        --start;
    int end = at;
    while (end < around.size() && TagScanner::isNameChar(around[end]))
        ++end;
    if (start == end || end - start > kLongestName || !around[start].isLetter() || around[start].unicode() > 127)
        return {};
    NameAt name;
    if (start >= 1 && around[start - 1] == u'<') {
        name.tagStart = from + start - 1;
    } else if (start >= 2 && around[start - 1] == u'/' && around[start - 2] == u'<') {
        name.tagStart = from + start - 2;
        name.endTag = true;
    } else {
        return {};
    }
    // In "</div>" with the caret at 4, start is 2 and end is 5, which gives tagStart 0 and the
    // name {2, 3}.
    name.name = {from + start, end - start};
    return name;
}

std::optional<TagPair> TagMatcher::find(const Buffer &buffer, int caret)
{
    const NameAt here = nameAt(buffer, caret);
    if (here.tagStart < 0)
        return std::nullopt;
    const QString name = buffer.textRange(here.name.start, here.name.length);
    if (TagScanner::isVoid(name))
        return std::nullopt;

    // The tag must be one: not in a comment, a value or another tag, and in raw text only the
    // element's own end.
    std::optional<TagScanner> before;
    for (const int reach : TagReach::kSteps) {
        before = TagReach::scanBefore(buffer, here.tagStart, reach);
        if (before->place() == ScanPlace::RawText) {
            if (!here.endTag || before->open().back().name.compare(name, Qt::CaseInsensitive) != 0)
                return std::nullopt;
        } else if (before->place() != ScanPlace::Text) {
            return std::nullopt;
        }
        // For a start tag only the place matters here, so the first stretch is enough.
        if (!here.endTag)
            break;
        const auto &open = before->open();
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->name.compare(name, Qt::CaseInsensitive) == 0)
                return TagPair{here.name, {it->nameStart, int(it->name.size())}};
        }
        if (TagReach::reachesStart(here.tagStart, reach))
            return std::nullopt;
    }
    if (here.endTag)
        return std::nullopt;

    // A start tag: read on from its '<' until the element ends.
    const int length = buffer.length();
    for (const int reach : TagReach::kSteps) {
        // The stretch begins with the tag itself, so the watched first element is the one under
        // the caret. Each step reads again from there with a new scanner.
        TagScanner after(false);
        after.watchFirst();
        after.scan(buffer.textRange(here.tagStart, reach), here.tagStart);
        if (after.watchedEnded()) {
            // The element ended without an end tag of its own: it was self-closed or closed by
            // implication.
            if (after.endNameStart() < 0)
                return std::nullopt;
            return TagPair{here.name, {after.endNameStart(), int(name.size())}};
        }
        // The stretch already reached the page's end, so a longer one would read nothing new. The
        // qint64 keeps the sum from overflowing.
        if (qint64(here.tagStart) + reach >= length)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quorta
