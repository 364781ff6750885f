#pragma once

#include "spelling/PageWord.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace quorta {

// A change of the page's source: [start, start + length) becomes text.
struct SourceChange
{
    int start = 0;
    int length = 0;
    QString text;
    friend bool operator==(const SourceChange &, const SourceChange &) = default;
};

// How a chosen suggestion is written over a word: only the letters that differ change, written
// as the word wrote its letters (references where it used them), and markup inside stays.
class WordForm
{
public:
    // source: the page's text from word.start to word.end. Nothing when the two are the same.
    static std::optional<SourceChange> replacement(const PageWord &word, QStringView source, const QString &suggestion);
};

} // namespace quorta
