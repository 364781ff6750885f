#pragma once

#include <QStringView>

#include <optional>
#include <vector>

namespace quorta::css {

// What a stretch of CSS is, for its colour in the text area: the roles QScintilla's CSS lexer
// tells apart.
enum class Role {
    Selector,  // p, .note, #main, a:hover
    Property,  // color
    Value,     // red, 12px, rgb(0 0 0)
    AtRule,    // @media
    Comment,
    String,
    Important, // !important
    Operator,  // { } : ; ,
};

struct Run
{
    qsizetype start = 0;
    qsizetype end = 0;
    Role role = Role::Value;
};

// A colour written in a value: #rgb, #rrggbb (with alpha too), rgb(), rgba(), hsl(), hsla() or
// a name; rgb is 0xRRGGBB, unset for a name (the caller knows the names' colours).
struct ColourToken
{
    qsizetype start = 0;
    qsizetype end = 0;
    std::optional<unsigned int> rgb;
};

struct Highlight
{
    std::vector<Run> runs;
    std::vector<ColourToken> colours;
};

// Reads css, a style sheet or (declarationsOnly) a style attribute's declarations, from its
// start; runs are in text order and never overlap, whitespace belongs to none.
Highlight highlight(QStringView css, bool declarationsOnly);

// The colour a value's token writes: hex forms and the functions; nothing for anything else.
std::optional<unsigned int> parseColour(QStringView text);
bool isNamedColour(QStringView name);

} // namespace quorta::css
