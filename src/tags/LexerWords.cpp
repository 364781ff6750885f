#include "tags/LexerWords.h"

#include "tags/HtmlData.h"

#include <QByteArrayList>
#include <algorithm>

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
    words.removeAll(QByteArray());
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words.join(' ');
}

} // namespace quorta
