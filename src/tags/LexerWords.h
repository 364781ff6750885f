#pragma once

#include <QByteArray>

namespace quorta {

// The element and attribute names the HTML colouring knows, as the lexer's first word list:
// the tables' names, and data-* and aria-* as prefixes.
QByteArray htmlLexerWords();

} // namespace quorta
