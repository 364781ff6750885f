#pragma once

#include "spelling/PageWord.h"

#include <QStringView>
#include <vector>

namespace quorta {

// Where a stretch of the page starts: in its text, inside a tag, a comment, a script or a style.
enum class ScanState { Text, Tag, Comment, Script, Style };

// Finds the words a reader of the page reads: text between tags and the values of alt and title,
// references decoded, words that markup splits joined. Leaves out markup, comments, script and
// style, and what is no prose: words with digits, '_' or '@', web and mail addresses, and
// abbreviations (capitals, up to five letters).
class WordSplitter
{
public:
    // Words whose start lies in [from, to), read from text, whose first unit is the page's
    // position base, in the given state. A word reaching past the text's end is cut there.
    static std::vector<PageWord> split(QStringView text, int base, ScanState state, int from, int to);
    // The whole text, read from its start.
    static std::vector<PageWord> split(QStringView text) { return split(text, 0, ScanState::Text, 0, int(text.size())); }
    // A guess of the state after the text that comes before a place (its last stretch suffices).
    static ScanState stateAfter(QStringView before);
    // Too long to be a word: never looked up, never offered suggestions.
    static constexpr int kLongestWord = 100;
};

} // namespace quorta
