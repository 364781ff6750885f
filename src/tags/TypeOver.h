#pragma once

#include <QString>

namespace quorta {

class Buffer;

// What the tag helps wrote ahead of the typing, so that typing it again by habit does not write it
// twice: after "</" closed an element, its name and '>' typed next are taken without writing
// (in any letter case); after an attribute's `=""`, the '"' typed right before the closing quote
// steps over it. Anything else typed, a caret move or a click ends it.
class TypeOver
{
public:
    // The closer wrote an end tag whose rest (name and '>') stands before caret.
    void endTagWritten(int caret, const QString &rest);
    // An attribute was written as name="" with its value starting at valueStart (the caret).
    void quotesWritten(int valueStart);
    // A character about to be typed at the caret: true when taken here (nothing is written, or the
    // caret stepped over the closing quote).
    bool type(Buffer &buffer, QChar c);
    // The caret is now here (with this long a selection): a pending end tag ends anywhere else, the
    // quote once the caret left its value.
    void caretAt(const Buffer &buffer, int caret, int selLength);
    // The text changed: a pending end tag ends (typing it over writes nothing).
    void changed() { m_rest.clear(); }
    void end();
    bool isPending() const { return !m_rest.isEmpty() || m_valueStart >= 0; }

private:
    // Whether the caret is in the value begun at m_valueStart, not past its closing quote.
    bool inValue(const Buffer &buffer, int caret) const;

    int m_caret = -1;
    QString m_rest;
    int m_valueStart = -1;
};

} // namespace quorta
