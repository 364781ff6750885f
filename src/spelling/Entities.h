#pragma once

#include <QString>
#include <QStringView>

namespace quorta::entities {

// A character reference read from the page: the character and how many code units it took.
struct Decoded
{
    char32_t code = 0;
    int length = 0; // 0: no reference starts here
};

// Reads the reference starting at text[at] (an '&') as the page's text holds it, by the one table
// of html::decodeReference: named (&auml;, &auml), decimal (&#252;) or hex (&#xFC;).
Decoded decodeAt(QStringView text, qsizetype at);

// How a character is written as a reference: by its name when old pages know it too (the legacy
// names: Latin-1 and &amp; &lt; &gt; &quot;), else by number.
QString encode(char32_t code);

} // namespace quorta::entities
