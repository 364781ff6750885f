#pragma once

#include "html/Tokenizer.h"
#include "spelling/PageWord.h"

#include <QStringView>
#include <vector>

namespace quorta {

// An element whose content is read otherwise than the page around it.
struct ReadingElement
{
    QString name;       // lower case
    int depth = 1;      // with the elements of the same name inside it
    bool code = false;  // code, kbd, samp, var, pre: never prose
    qint8 spellcheck = -1; // -1: not said; 0: false; 1: true
    qint8 translate = -1;  // -1: not said; 0: no; 1: yes
    QString language;   // its lang; empty when it names none
};

// Where a reading goes on: the tokenizer's state, and the elements open there that change what is read.
struct ReadingState
{
    html::Resume resume;
    std::vector<ReadingElement> open;
};

// Finds the words a reader of the page reads, over the tokens of html::Tokenizer: text between tags
// and the values of alt and title, references decoded, words that inline markup splits joined.
// Leaves out markup, comments, script and style, and what is no prose: words with digits, '_' or '@', web and mail addresses,
// file names, references to no known character, abbreviations (capitals, up to five letters), and the content of
// code, kbd, samp, var and pre and of elements with spellcheck="false" or translate="no". Words inside an element
// with a lang carry it.
class WordSplitter
{
public:
    static std::vector<PageWord> split(QStringView text, int base, const ReadingState &state, int from, int to);
    // The same, from where the reading before stopped, read in that state; elements open there are not known.
    // Words whose start lies in [from, to), read from text, whose first unit is the page's
    // position base, from where and in the state the reading of what came before stopped
    // (state.pos within the text). A word reaching past the text's end is cut there.
    static std::vector<PageWord> split(QStringView text, int base, const html::Resume &state, int from, int to);
    // The whole text, read from its start.
    static std::vector<PageWord> split(QStringView text) { return split(text, 0, html::Resume{}, 0, int(text.size())); }
    // Where and how a reading goes on after before (whose first unit is at base), read from its
    // start as text: its last stretch suffices for a guess.
    static html::Resume stateAfter(QStringView before, int base = 0);
    // The same with the elements open there; ended inside a tag, the reading takes up at its '<'.
    static ReadingState readingAfter(QStringView before, int base = 0);
    // Open elements followed at most; deeper ones are not told apart.
    static constexpr size_t kMostOpen = 64;
    // Too long to be a word: never looked up, never offered suggestions.
    static constexpr int kLongestWord = 100;
};

} // namespace quorta
