#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace quorta {

// German compounds that a dictionary does not hold: Dinkel|vollkorn|brot, Versicherte|n|karte,
// Gesundheits-Check-up, Elektro-Installation. Parts of at least kShortestPart letters, a known word or word stem, an
// optional linking element (s, es, n, en, e, er), the last part deciding the case: a noun's when the
// compound starts with a capital, else a word in small letters.
class Compounds
{
public:
    using Lookup = std::function<bool(const QString &word)>;

    // Whether the word splits into known parts (or, hyphenated, each of its parts is known).
    static bool splits(const QString &word, const Lookup &knows);
    // A noun derived from a known noun in -er as the trades' workshops are (Dachdecker|ei,
    // Metzger|eien), the noun itself known or a compound.
    static bool derived(const QString &word, const Lookup &knows);
    // The parts of a compound without hyphens as splits() found them, a linking element after a
    // '|' (Öffnung|s, zeiten); none when it does not split.
    static QStringList parts(const QString &word, const Lookup &knows);
    // Suggestions for a misspelt compound from its parts: the known first part(s) kept and the
    // rest's suggestions after them, or the other way round. suggest gives a part's suggestions.
    static QStringList suggest(const QString &word, const Lookup &knows,
                               const std::function<QStringList(const QString &)> &suggest, int most);

    static constexpr int kShortestPart = 3;
    // Longer words are not taken apart: none is that long, and the cost grows with the length.
    static constexpr int kLongestCompound = 48;
};

} // namespace quorta
