#pragma once

#include <QStringView>

namespace quorta {

// How Buffer::find and Buffer::replaceAll compare: letters in any case (folded as Unicode does,
// so ä finds Ä) unless matchCase; wholeWord wants no letter, digit or underscore right before
// and right after the match.
struct SearchFlags
{
    bool matchCase = false;
    bool wholeWord = false;
};

// A found text: [start, start + length) in UTF-16 positions; start -1 when nothing was found.
struct TextMatch
{
    int start = -1;
    int length = 0;
    bool found() const { return start >= 0; }
    friend bool operator==(const TextMatch &, const TextMatch &) = default;
};

// A character that belongs to a word for the whole-word test: letters, digits, marks, '_'.
bool isWordCharacter(char32_t c);

// The first occurrence of what lying wholly within text[from, to) (the last one when backwards),
// with from and to clipped to the text. An empty what is found nowhere.
TextMatch findInText(QStringView text, QStringView what, int from, int to, SearchFlags flags, bool backwards);

} // namespace quorta
