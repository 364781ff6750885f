#pragma once

#include <QStringView>
#include <vector>

namespace quorta::html {

// What the readers of markup need to know of an element, one table for all of them (generated
// into HtmlTables.cpp by scripts/gen_html_data.py).
enum Category : unsigned {
    Void = 1u << 0,             // no content, no end tag
    RawText = 1u << 1,          // script, style, xmp, iframe, noembed, noframes: text up to its end tag
    EscapableRawText = 1u << 2, // textarea, title: the same, with character references
    OptionalEnd = 1u << 3,      // its end tag may be left out (p, li, td, ...)
    Inline = 1u << 4,           // set inside a line: words go on across its tags
};

struct ElementCategories
{
    const char *name; // lower case
    unsigned categories;
};

// Sorted by name; elements of no category are left out.
const std::vector<ElementCategories> &elementCategories();

// The categories of the element of that name, in any letter case; 0 for other names.
unsigned categories(QStringView name);

} // namespace quorta::html
