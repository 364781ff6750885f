#pragma once

#include <QString>
#include <vector>

namespace quorta {

// One character of a word and where the page holds it: itself, or a reference such as &auml;.
struct WordLetter
{
    int at = 0;     // in the buffer's units
    int length = 0; // source units: 1 or 2 for a character, more for a reference
    int units = 0;  // units it adds to the word's text (0 for a soft hyphen)
    bool reference = false;
};

// A word as the reader of the page reads it, with where its letters stand in the source. Markup
// between its letters (<b>Haus</b>tür) is not part of the word but lies inside [start, end).
struct PageWord
{
    QString text;
    int start = 0;
    int end = 0;
    std::vector<WordLetter> letters;
    // A period follows at once: an abbreviation's ("Nr.") or a sentence's end.
    bool period = false;
    // A hyphen ends it: a compound's first part whose rest follows later (Elektro- und Sanitärtechnik).
    bool hyphen = false;
    // The lang of the nearest element inside the page that names one; empty: the page's own.
    QString language;

    // A letter was written as a reference.
    bool usesReferences() const;
    // The stretches of source that hold its letters, without the markup between them.
    std::vector<std::pair<int, int>> pieces() const; // (start, length)
};

} // namespace quorta
