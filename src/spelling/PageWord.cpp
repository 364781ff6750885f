/*
 * Derives its answers from the letters alone, on each call, so they follow any change to that
 * list.
 */
#include "spelling/PageWord.h"

namespace quorta {

bool PageWord::usesReferences() const
{
    for (const WordLetter &letter : letters)
        if (letter.reference)
            return true;
    return false;
}

std::vector<std::pair<int, int>> PageWord::pieces() const
{
    std::vector<std::pair<int, int>> out;
    for (const WordLetter &letter : letters) {
        // One-unit letters at 3, 4 and 8 give (3, 2) and (8, 1).
        if (!out.empty() && out.back().first + out.back().second == letter.at)
            out.back().second += letter.length;
        else
            out.emplace_back(letter.at, letter.length);
    }
    return out;
}

} // namespace quorta
