#include "css/CssPlace.h"

#include "css/CssTokenizer.h"

#include <algorithm>

namespace quorta::css {

Place placeAtEnd(QStringView css, bool declarationsOnly)
{
    // Outside a block a style sheet holds selectors; inside one, declarations: a name, a colon and
    // its value up to ';' or the block's end. Blocks nest (@media), and an at-rule's prelude is
    // no declaration.
    enum class State { Selector, Name, AfterName, Value };
    State state = declarationsOnly ? State::Name : State::Selector;
    int depth = 0;
    int parens = 0;
    QString property;
    Tokenizer tokenizer(css);
    Token t;
    Token last{TokenKind::Whitespace, 0, 0, true};
    bool any = false;
    while (tokenizer.next(t)) {
        any = true;
        last = t;
        switch (t.kind) {
        case TokenKind::Whitespace:
        case TokenKind::Comment:
            break;
        case TokenKind::OpenBrace:
            ++depth;
            state = State::Name;
            break;
        case TokenKind::CloseBrace:
            depth = std::max(0, depth - 1);
            state = (declarationsOnly || depth > 0) ? State::Name : State::Selector;
            // A nested rule's block closed: its parent holds declarations or rules again.
            break;
        case TokenKind::Semicolon:
            if (parens == 0 && state != State::Selector)
                state = State::Name;
            else if (state == State::Selector && depth == 0)
                state = State::Selector; // "@import ...;"
            break;
        case TokenKind::Colon:
            if (state == State::AfterName)
                state = State::Value;
            break;
        case TokenKind::Ident:
            if (state == State::Name) {
                property = tokenizer.view(t).toString().toLower();
                state = State::AfterName;
            } else if (state == State::AfterName) {
                // "a b": no declaration, a nested rule's selector perhaps.
                state = State::Selector;
            }
            break;
        case TokenKind::Function:
        case TokenKind::OpenParen:
            if (state == State::Value)
                ++parens;
            else if (state != State::Selector)
                state = State::Selector;
            break;
        case TokenKind::CloseParen:
            parens = std::max(0, parens - 1);
            break;
        case TokenKind::AtKeyword:
            state = State::Selector;
            break;
        default:
            if (state == State::Name || state == State::AfterName)
                state = State::Selector;
            break;
        }
    }
    Place place;
    // In a comment or a string, or right behind one: nothing to complete.
    if (any && (last.kind == TokenKind::Comment || last.kind == TokenKind::String))
        return place;
    const bool typing = any && last.kind == TokenKind::Ident && last.end == css.size();
    if (state == State::Name || (state == State::AfterName && typing)) {
        place.kind = Place::PropertyName;
        place.typedStart = typing ? last.start : css.size();
    } else if (state == State::Value && parens == 0) {
        place.kind = Place::Value;
        place.typedStart = typing ? last.start : css.size();
        place.property = property;
    }
    return place;
}

} // namespace quorta::css
