/*
 * Works out the smallest change of the page's source that turns a marked word into the chosen
 * suggestion. It compares both texts from the front and from the back, maps the differing middle
 * to source positions through the word's letters, and then writes the new letters, followed by the
 * markup that stood between the replaced ones.
 */
#include "spelling/WordForm.h"

#include "spelling/Entities.h"

#include <QList>

#include <algorithm>

namespace quorta {

std::optional<SourceChange> WordForm::replacement(const PageWord &word, QStringView source, const QString &suggestion)
{
    const QString &old = word.text;
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(old.size(), suggestion.size());
    while (prefix < shorter && old[prefix] == suggestion[prefix])
        ++prefix;
    // A shared high surrogate with different low halves is no shared character: step back rather
    // than split the pair.
    if (prefix > 0 && old[prefix - 1].isHighSurrogate())
        --prefix;
    // Bounded by what the prefix left, so no unit counts twice. "Strase" to "Strasse" gives prefix
    // 5 and suffix 1: an "s" is inserted before the "e".
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == suggestion[suggestion.size() - 1 - suffix])
        ++suffix;
    if (suffix > 0 && old[old.size() - suffix].isLowSurrogate())
        --suffix;
    if (prefix == old.size() && prefix == suggestion.size())
        return std::nullopt;

    // The letters that hold the text's units [prefix, old.size() - suffix).
    const qsizetype changedEnd = old.size() - suffix;
    int from = word.end, to = -1;
    qsizetype unit = 0;
    for (const WordLetter &letter : word.letters) {
        const qsizetype next = unit + letter.units;
        if (letter.units > 0 && unit >= prefix && next <= changedEnd) {
            from = std::min(from, letter.at);
            to = std::max(to, letter.at + letter.length);
        } else if (letter.units > 0 && unit >= changedEnd && from == word.end) {
            from = letter.at; // an insertion before this letter
        }
        unit = next;
    }
    // No letter is replaced: a pure insertion, before the letter found or at word.end.
    if (to < from)
        to = from;

    QString text;
    const QString middle = suggestion.mid(prefix, suggestion.size() - suffix - prefix);
    const bool references = word.usesReferences();
    for (char32_t code : middle.toUcs4()) {
        if (references && code >= 128)
            text += entities::encode(code);
        else
            text += QStringView(QChar::fromUcs4(code));
    }
    // Markup between the changed letters stays, after them.
    for (size_t i = 0; i + 1 < word.letters.size(); ++i) {
        const int gapFrom = word.letters[i].at + word.letters[i].length;
        const int gapTo = word.letters[i + 1].at;
        if (gapTo > gapFrom && gapFrom >= from && gapTo <= to)
            text += source.sliced(gapFrom - word.start, gapTo - gapFrom);
    }
    return SourceChange{from, to - from, text};
}

} // namespace quorta
