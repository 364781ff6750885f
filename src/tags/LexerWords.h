#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>

namespace quorta {

// The element and attribute names the HTML colouring knows, as the lexer's first word list:
// the tables' names, and data-* and aria-* as prefixes.
QByteArray htmlLexerWords();

// The lexer knows words, not rules: the custom elements (names with a hyphen) a page uses are
// added to its words. Adds those in utf8 to names, lower case; a name cut at the end is left.
void collectCustomElements(QByteArrayView utf8, QSet<QByteArray> &names);

} // namespace quorta
