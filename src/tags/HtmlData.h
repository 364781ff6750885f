#pragma once

#include <vector>

namespace quorta::html {

// The HTML names the tag helps and the colouring know (the character references and the elements'
// categories every reader shares are in src/html), generated from licensed data packages by
// scripts/gen_html_data.py into HtmlData.cpp. All names are lower case ASCII; lists of names are
// one string, separated by single blanks.

// An element and its own attributes, those a page needs most first, then in alphabetical order
// (whether it is void: html::categories); offered when the completion lists it: the HTML standard's
// elements and the older ones the menus write.
struct Element
{
    const char *name;
    const char *attributes;
    bool offered;
};

// The values an attribute takes; element is empty when the set holds for every element.
struct ValueSet
{
    const char *attribute;
    const char *element;
    const char *values;
};

// Sorted by name.
const std::vector<Element> &elements();
// Attributes every element takes, the common ones first, aria-* last.
const char *globalAttributes();
// Sorted by attribute, then element.
const std::vector<ValueSet> &valueSets();

} // namespace quorta::html
