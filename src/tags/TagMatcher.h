#pragma once

#include "text/Marks.h"

#include <optional>

namespace quorta {

class Buffer;

// A start or end tag's name under the caret and its partner's name.
struct TagPair
{
    MarkRange here;
    MarkRange partner;
};

// Finds the partner of the tag under the caret, reading at most TagReach::kBound either way.
class TagMatcher
{
public:
    // The caret is in a tag's name when it touches it (right behind it too). Nothing for void
    // elements, self-closed tags, tags in comments or values, a start tag that an implied end
    // closes, and a partner beyond the reach.
    static std::optional<TagPair> find(const Buffer &buffer, int caret);

    // The name under the caret; empty when it is in none. start is the '<'.
    struct NameAt
    {
        int tagStart = -1;
        MarkRange name;
        bool endTag = false;
    };
    static NameAt nameAt(const Buffer &buffer, int caret);
};

} // namespace quorta
