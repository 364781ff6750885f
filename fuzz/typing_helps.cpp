// Random keys with random caret moves, typed twice: once plainly, once with the tag helps that
// write ahead of the typing ('</' closing the open element, an attribute taken as name="") and
// type over what they wrote. The helped text must be the plain one plus what the helps wrote and
// nobody typed over: removing those characters gives the plain text back.

#include "FuzzInput.h"

#include "tags/TagCloser.h"
#include "tags/TypeOver.h"
#include "text/MemoryBuffer.h"

#include <vector>

using namespace quorta;
using quorta::fuzz::FuzzInput;
using quorta::fuzz::require;

namespace {

const char kKeys[] = "<</>>abpdiv \"=\"\r\nx";

// The helped page and the characters in it that only the helps wrote, as ranges.
struct Helped
{
    MemoryBuffer buffer;
    TypeOver typeOver;
    struct Extra
    {
        int start;
        int length;
    };
    std::vector<Extra> extras; // in text order, never overlapping

    // The plain page's place in the helped one: after every extra that starts at or before it.
    int placeOf(int plain) const
    {
        int at = plain;
        for (const Extra &e : extras) {
            if (e.start <= at)
                at += e.length;
        }
        return at;
    }
    void inserted(int at, int length, bool extra)
    {
        for (Extra &e : extras) {
            if (e.start >= at)
                e.start += length;
        }
        if (extra) {
            auto it = extras.begin();
            while (it != extras.end() && it->start < at)
                ++it;
            extras.insert(it, Extra{at, length});
        }
    }
    // The helps' character at `at` was typed over: it is the user's now.
    void confirmed(int at)
    {
        for (auto it = extras.begin(); it != extras.end(); ++it) {
            if (at >= it->start && at < it->start + it->length) {
                const Extra e = *it;
                it = extras.erase(it);
                if (at + 1 < e.start + e.length)
                    it = extras.insert(it, Extra{at + 1, e.start + e.length - at - 1});
                if (at > e.start)
                    extras.insert(it, Extra{e.start, at - e.start});
                return;
            }
        }
        require(false, "what was typed over was written by the helps");
    }
    QString withoutExtras() const
    {
        QString text = buffer.text();
        for (auto it = extras.rbegin(); it != extras.rend(); ++it)
            text.remove(it->start, it->length);
        return text;
    }
    void write(const QString &s, int extraFrom)
    {
        const int at = buffer.selStart();
        buffer.setSelText(s);
        typeOver.changed();
        if (extraFrom > 0)
            inserted(at, extraFrom, false);
        if (extraFrom < s.size())
            inserted(at + extraFrom, int(s.size()) - extraFrom, true);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    MemoryBuffer plain;
    Helped helped;
    const int steps = in.below(300);
    int pending = -1; // the end tag's first letter not typed over yet
    for (int k = 0; k < steps && !in.atEnd(); ++k) {
        const int action = in.below(10);
        if (action == 0) {
            // A caret move, by key or click: it ends what is pending.
            const int to = in.below(plain.length() + 1);
            plain.setSelStart(to);
            helped.buffer.setSelStart(helped.placeOf(to));
            if (in.below(2))
                helped.typeOver.end();
            else
                helped.typeOver.caretAt(helped.buffer, helped.buffer.selStart(), 0);
            continue;
        }
        if (action == 1) {
            // An attribute taken from the list: the user would have typed `x="`, the closing quote
            // is the list's.
            plain.setSelText(QStringLiteral("x=\""));
            helped.write(QStringLiteral("x=\"\""), 3);
            helped.buffer.setSelStart(helped.buffer.selStart() - 1);
            helped.typeOver.quotesWritten(helped.buffer.selStart());
            continue;
        }
        const QChar c = QLatin1Char(kKeys[in.below(int(sizeof kKeys) - 1)]);
        plain.setSelText(QString(c));
        Buffer &b = helped.buffer;
        const int caret = b.selStart();
        const int before = b.length();
        if (helped.typeOver.type(b, c)) {
            require(b.length() == before, "typing over writes nothing");
            // Over the end tag's next letter (before the caret) or the quote (at it).
            // Over the quote at the caret, or the end tag's next letter, which the caret stands behind.
            helped.confirmed(b.selStart() > caret ? caret : pending++);
            continue;
        }
        if (c == u'/' && caret > 0 && b.textRange(caret - 1, 1) == QLatin1String("<")) {
            const QString name = TagCloser::closingName(b, caret - 1);
            if (!name.isEmpty()) {
                helped.write(u'/' + name + u'>', 1);
                helped.typeOver.endTagWritten(b.selStart(), name + u'>');
                pending = caret + 1;
                continue;
            }
        }
        helped.write(QString(c), 1);
    }
    require(helped.withoutExtras() == plain.text(), "the helped page is the plain one and what the helps wrote");
    return 0;
}
