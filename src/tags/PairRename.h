#pragma once

#include "tags/TagMatcher.h"

#include <QChar>

namespace quorta {

class Buffer;

// Renames a tag's partner with it: armed with the pair around the caret, each name character
// typed in the name (over a selection in it too), and Backspace or Delete there, changes both
// names as one undo step. A key that would spoil the name (a blank, a '>', the last letter gone),
// a caret outside it or any other change ends it.
class PairRename
{
public:
    enum class Key { Character, Backspace, Delete };

    // Arms for the pair when both its tags are whole (ended by their '>', nothing half typed in
    // them): a name being typed into a tag still open is no renaming.
    void arm(const Buffer &buffer, const TagPair &pair);
    void end() { m_armed = false; }
    bool isArmed() const { return m_armed; }
    const TagPair &pair() const { return m_pair; }

    // A key at the caret: true when it was applied to both names (the caret after it, as the key
    // would leave it); false leaves it to the text area, and ends the renaming unless the key
    // stands outside the name or writes nothing.
    bool key(Buffer &buffer, Key key, QChar c = {});

    // Whether c may stand in a renamed name at offset (a letter first).
    static bool fitsName(QChar c, int offset);

private:
    TagPair m_pair;
    bool m_armed = false;
};

} // namespace quorta
