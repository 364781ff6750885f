#pragma once

namespace quorta {

// Where each feature's key hook stands in the order the text area asks them in, lowest first:
// one table, so that no feature guesses at another's place.
enum class KeyHookOrder {
    TypeOver = 5,    // what the tag helps wrote ahead is typed over rather than written twice
    TagClose = 10,   // '/' after '<' closes the open element
    TagRename = 15,  // a key in a tag's name changes its partner's name too
    Completion = 20, // Ctrl+Space opens the completion list
};

} // namespace quorta
