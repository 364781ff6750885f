#pragma once

#include <QStringView>
#include <vector>

namespace quorta::html {

// A named character reference without its '&' and ';', the text it stands for (UTF-8), and
// whether old pages may leave its ';' out (the standard's legacy names: &auml, &amp, ...).
struct NamedReference
{
    const char *name;
    const char *text;
    bool legacy;
};

// Sorted by name (generated into HtmlTables.cpp by scripts/gen_html_data.py).
const std::vector<NamedReference> &namedReferences();

// A character reference read as the HTML standard reads it: one or two characters and how many
// code units it took (0: none starts here).
struct Reference
{
    char32_t code = 0;
    char32_t second = 0; // a few names stand for two characters
    int length = 0;
};

// The reference at text[at] (an '&'): named by the longest name of the table (a legacy name also
// without its ';'), decimal or hex. In an attribute's value a legacy name followed by a letter,
// a digit or '=' is no reference. Numbers out of range give U+FFFD, those of C1 controls the
// Windows-1252 character.
Reference decodeReference(QStringView text, qsizetype at, bool inAttribute = false);

// How far the reference-like text at text[at] (an '&') runs, known or not: '&', a name or '#'
// and digits, and its ';'. 1 when nothing follows the '&' that could be one.
qsizetype referenceExtent(QStringView text, qsizetype at);

// The name a character is best written as (a legacy name; nullptr for none).
const char *legacyName(char32_t code);

} // namespace quorta::html
