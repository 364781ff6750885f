#pragma once

#include <vector>

namespace quorta::css {

// The names CSS defines, generated from the W3C's definitions by scripts/gen_css_data.py into
// CssData.cpp. All lower case ASCII; lists of names are one string, separated by single blanks.

// A property, the keywords its value takes (besides the CSS-wide ones) and whether it takes a
// colour (then the named colours too).
struct Property
{
    const char *name;
    const char *keywords;
    bool colour;
};

// Sorted by name; without vendor prefixes and old aliases.
const std::vector<Property> &properties();
const char *namedColours();
// inherit, initial and the like: every property takes them.
const char *wideKeywords();

} // namespace quorta::css
