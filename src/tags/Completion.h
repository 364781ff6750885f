#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorta {

class Buffer;

// What the completion list offers at a place of the page.
enum class CompletionKind { None, Elements, Attributes, Values, References, CssProperties, CssValues };

// The list that fits the caret: its kind, where the typed part begins and what it knows there.
struct CompletionContext
{
    CompletionKind kind = CompletionKind::None;
    int start = 0;      // where taking an entry starts replacing
    QString typed;      // what stands between start and the caret
    QString element;    // for Attributes and Values
    QString attribute;  // for Values; for CssValues, the property
    QStringList taken;  // for Attributes: those already in the tag
};

// One entry of the list: what it shows, what taking it writes and where the caret goes then.
struct CompletionEntry
{
    QString shown;
    QString written;
    int caretFromEnd = 0;
    friend bool operator==(const CompletionEntry &, const CompletionEntry &) = default;
};

// The completion's decisions, over the Buffer.
class Completion
{
public:
    // The list for the caret; None in text, comments and script, except after '&' in text. In a
    // style element and a style attribute: CSS's property names and the values of the property.
    static CompletionContext contextAt(const Buffer &buffer, int caret);
    // The entries for a context, as the list shows them: attributes in their own order (see
    // inOwnOrder), the others sorted.
    static QList<CompletionEntry> entries(const CompletionContext &context);
    // Whether the list keeps the entries' order rather than sorting them: the attributes, so that
    // an element's own and common ones come first and a typed prefix picks the first that fits.
    static bool inOwnOrder(CompletionKind kind) { return kind == CompletionKind::Attributes; }
    // Whether the list compares what is typed in any letter case (not for references).
    static bool ignoresCase(CompletionKind kind) { return kind != CompletionKind::References; }
};

} // namespace quorta
