#pragma once

namespace quorta::html {

// Where a long line of markup may take a line end without changing what the page shows: between
// adjacent tags, a '>' directly followed by a '<'. For UTF-8 bytes and UTF-16 units alike.
constexpr char kBreakBefore = '<';

template<typename Unit>
constexpr bool breaksBetween(Unit before, Unit after)
{
    return before == Unit('>') && after == Unit(kBreakBefore);
}

} // namespace quorta::html
