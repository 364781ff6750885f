#pragma once

#include "html/Tokenizer.h"
#include "spelling/PageWord.h"

#include <QStringView>
#include <vector>

namespace quorta {

// Finds the words a reader of the page reads, over the tokens of html::Tokenizer: text between tags
// and the values of alt and title, references decoded, words that inline markup splits joined.
// Leaves out markup, comments, script and style, and what is no prose: words with digits, '_' or '@', web and mail addresses, and
// abbreviations (capitals, up to five letters).
class WordSplitter
{
public:
    // Words whose start lies in [from, to), read from text, whose first unit is the page's
    // position base, from where and in the state the reading of what came before stopped
    // (state.pos within the text). A word reaching past the text's end is cut there.
    static std::vector<PageWord> split(QStringView text, int base, const html::Resume &state, int from, int to);
    // The whole text, read from its start.
    static std::vector<PageWord> split(QStringView text) { return split(text, 0, html::Resume{}, 0, int(text.size())); }
    // Where and how a reading goes on after before (whose first unit is at base), read from its
    // start as text: its last stretch suffices for a guess.
    static html::Resume stateAfter(QStringView before, int base = 0);
    // Too long to be a word: never looked up, never offered suggestions.
    static constexpr int kLongestWord = 100;
};

} // namespace quorta
