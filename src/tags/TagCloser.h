#pragma once

#include <QString>

namespace quorta {

class Buffer;

// What typing '/' right after a '<' closes.
class TagCloser
{
public:
    // The name, as its start tag writes it, of the innermost element open before the '<' at
    // lessThan; empty when none is, when the '<' stands in a comment, a tag or an attribute value,
    // or when the element is further back than the reach. In script, style, textarea and title
    // only their own element. Nothing either when that element's end tag follows on the same line:
    // the help would write a second one.
    static QString closingName(const Buffer &buffer, int lessThan);
    // Whether "</name" (any letter case, the name ending there) stands on the line from from on.
    static bool endFollowsOnLine(const Buffer &buffer, int from, const QString &name);
};

} // namespace quorta
