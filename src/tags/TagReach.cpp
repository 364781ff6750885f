/*
 * Scans the stretch before a position with a new scanner, telling it whether the stretch starts
 * the page.
 */
#include "tags/TagReach.h"

#include "text/Buffer.h"

namespace quorta {

TagScanner TagReach::scanBefore(const Buffer &buffer, int pos, int reach)
{
    const int from = std::max(0, pos - reach);
    TagScanner scanner(from == 0);
    scanner.scan(buffer.textRange(from, pos - from), from);
    return scanner;
}

} // namespace quorta
