/*
 * Finds the element that an end tag begun at a '<' would close. closingName() asks
 * innermostOpen(), which scans growing stretches before the '<' until one shows an open element or
 * settles that there is none; endFollowsOnLine() then holds the name back if its end tag already
 * stands further along the line.
 */
#include "tags/TagCloser.h"

#include "tags/TagReach.h"
#include "text/Buffer.h"

namespace quorta {

namespace {

// Further along one line nobody looks for an end tag of their own.
constexpr int kLineLook = 4096;

QString innermostOpen(const Buffer &buffer, int lessThan)
{
    for (const int reach : TagReach::kSteps) {
        const TagScanner scanner = TagReach::scanBefore(buffer, lessThan, reach);
        switch (scanner.place()) {
        case ScanPlace::Text:
            if (!scanner.open().empty())
                return scanner.open().back().name;
            // Nothing open in this stretch proves nothing until it reaches the page's start, so
            // the next, longer one is tried.
            if (TagReach::reachesStart(lessThan, reach))
                return {};
            break;
        case ScanPlace::RawText:
            return scanner.open().back().name;
        default:
            return {};
        }
    }
    return {};
}

} // namespace

bool TagCloser::endFollowsOnLine(const Buffer &buffer, int from, const QString &name)
{
    const QString after = buffer.textRange(from, kLineLook);
    const qsizetype lineEnd = [&after] {
        for (qsizetype i = 0; i < after.size(); ++i) {
            if (after[i] == u'\r' || after[i] == u'\n')
                return i;
        }
        return after.size();
    }();
    const QStringView line = QStringView(after).left(lineEnd);
    for (qsizetype at = line.indexOf(QLatin1String("</")); at >= 0; at = line.indexOf(QLatin1String("</"), at + 2)) {
        // The name must end here: for "b", "</body>" is no match, but "</b" at the line's end is.
        const qsizetype end = at + 2 + name.size();
        if (line.mid(at + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0
            && (end >= line.size() || !TagScanner::isNameChar(line[end])))
            return true;
    }
    return false;
}

QString TagCloser::closingName(const Buffer &buffer, int lessThan)
{
    if (lessThan < 0 || lessThan > buffer.length())
        return {};
    const QString name = innermostOpen(buffer, lessThan);
    // The look starts behind the '<' itself, so that this one does not count.
    if (name.isEmpty() || endFollowsOnLine(buffer, lessThan + 1, name))
        return {};
    return name;
}

} // namespace quorta
