#pragma once

#include "text/Buffer.h"

#include <span>
#include <variant>

namespace quorta {

// The tags that go around the selection.
struct TagPair
{
    const char *open;
    const char *close;
};

// The paragraph mark: replaces the selection with "<p>" and a line end.
struct ParagraphMark
{};

// A font attribute: the keyword that finds an existing one, the attribute as written ("size=3",
// "color=\"#FF0000\"") and the tag that starts a new <font> element with it.
struct FontAttribute
{
    const char *keyword;
    const char *attribute;
    const char *opener;
};

// Writes open + selection + close in one replacement; with nothing selected the caret ends
// behind the closing tag.
void wrapSelection(Buffer &buffer, const TagPair &tags);

// The selection is replaced, not read; the caret ends at the start of the new line.
void insertParagraphMark(Buffer &buffer);

// Rewrites the attribute when its keyword begins in the window from the character before the
// selection to its last character; else adds it to a "font" beginning there; else wraps the
// selection in a new <font> element. Reads only that window and the old value.
void applyFontAttribute(Buffer &buffer, const FontAttribute &font);

// One entry of the Text menu.
struct TextCommand
{
    const char *entry; // the menu entry's object name
    std::variant<TagPair, ParagraphMark, FontAttribute> action;

    // One undo step.
    void run(Buffer &buffer) const;
};

// Every command of the Text menu, for the main window to attach by entry name.
std::span<const TextCommand> textCommands();

} // namespace quorta
