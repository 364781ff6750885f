/*
 * Scans the text before a '<' in growing stretches and takes the innermost element still open,
 * stopping at the first stretch that settles the answer.
 */
#include "tags/TagCloser.h"

#include "tags/TagReach.h"
#include "text/Buffer.h"

namespace quorta {

QString TagCloser::closingName(const Buffer &buffer, int lessThan)
{
    if (lessThan < 0 || lessThan > buffer.length())
        return {};
    for (const int reach : TagReach::kSteps) {
        const TagScanner scanner = TagReach::scanBefore(buffer, lessThan, reach);
        switch (scanner.place()) {
        case ScanPlace::Text:
            if (!scanner.open().empty())
                return scanner.open().back().name;
            // Finding nothing open is final only when the stretch began at the page's start;
            // otherwise a wider one may hold the start tag.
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

} // namespace quorta
