/*
 * Builds the word list that tells the HTML lexer which names it knows, from the HtmlData tables,
 * and picks the custom element names out of page text.
 */
#include "tags/LexerWords.h"

#include "tags/HtmlData.h"

#include <QByteArrayList>
#include <algorithm>
#include <cctype>

namespace quorta {

QByteArray htmlLexerWords()
{
    QByteArrayList words;
    for (const html::Element &e : html::elements()) {
        words << e.name;
        words += QByteArray(e.attributes).split(' ');
    }
    words += QByteArray(html::globalAttributes()).split(' ');
    // The lexer's word lists take '^' for "begins with".
    words << "^data-" << "^aria-" << "!doctype";
    // Splitting an empty attribute list gives one empty word, which would end up as a stray blank
    // in the joined list.
    words.removeAll(QByteArray());
    // unique drops equal neighbours only, so equal words must be sorted together first.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words.join(' ');
}

void collectCustomElements(QByteArrayView utf8, QSet<QByteArray> &names)
{
    const qsizetype n = utf8.size();
    for (qsizetype i = utf8.indexOf('<'); i >= 0 && i < n; i = utf8.indexOf('<', i + 1)) {
        qsizetype at = i + 1;
        if (at < n && utf8[at] == '/')
            ++at;
        if (at >= n || !(utf8[at] >= 'a' && utf8[at] <= 'z') && !(utf8[at] >= 'A' && utf8[at] <= 'Z'))
            continue;
        qsizetype end = at;
        bool hyphen = false;
        // The cast matters: isalnum is undefined for negative values, which is what bytes above
        // 127 are where char is signed.
        while (end < n && (std::isalnum(static_cast<unsigned char>(utf8[end])) || utf8[end] == '-' || utf8[end] == '_'
                           || utf8[end] == '.')) {
            hyphen |= utf8[end] == '-';
            ++end;
        }
        // The lexer compares the first 30 characters only.
        if (hyphen && end < n && end - at <= 30)
            names.insert(utf8.sliced(at, end - at).toByteArray().toLower());
    }
}

} // namespace quorta
