#pragma once

#include <QStringView>

namespace quorta::css {

// The kinds of token CSS's syntax reads (the CSS Syntax module's tokenizer, without its number
// and escape details: the helps need where a token is, not its value).
enum class TokenKind {
    Whitespace,
    Comment,    // /* ... */, unclosed at the text's end too
    String,     // "..." or '...', unclosed at a line end or the text's end too
    Ident,      // a name: color, -webkit-box, --custom
    Function,   // a name and its '(': rgb(
    AtKeyword,  // @media
    Hash,       // #fff, #main
    Number,     // 12, 1.5, 50%, 12px (with its unit)
    Colon,
    Semicolon,
    Comma,
    OpenBrace,
    CloseBrace,
    OpenParen,
    CloseParen,
    Delim,      // any other character: > + ~ * . ! = ...
};

struct Token
{
    TokenKind kind = TokenKind::Delim;
    qsizetype start = 0;
    qsizetype end = 0;
    // For Comment and String: whether its end came before the text's.
    bool closed = true;
};

// Reads CSS text token by token; every character belongs to exactly one token, in order.
class Tokenizer
{
public:
    explicit Tokenizer(QStringView text) : m_text(text) {}
    // The next token; false at the text's end.
    bool next(Token &token);
    QStringView view(const Token &token) const { return m_text.mid(token.start, token.end - token.start); }

    static bool isNameStart(QChar c);
    static bool isNameChar(QChar c);

private:
    qsizetype nameEnd(qsizetype from) const;

    QStringView m_text;
    qsizetype m_at = 0;
};

} // namespace quorta::css
