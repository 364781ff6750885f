#include "check/NestingGuard.h"

#include "html/Elements.h"
#include "html/Tokenizer.h"

#include <algorithm>

namespace quorta::nestingGuard {

int depth(QStringView text, int limit)
{
    int now = 0;
    int most = 0;
    html::Tokenizer tokenizer(text);
    html::Token t;
    while (tokenizer.next(t)) {
        if (t.kind != html::TokenKind::StartTag && t.kind != html::TokenKind::EndTag)
            continue;
        // Elements without an end tag, or whose end tag may be left out, never pile up.
        if (t.selfClosing || (html::categories(tokenizer.view(t.nameStart, t.nameEnd)) & (html::Void | html::OptionalEnd)))
            continue;
        if (t.kind == html::TokenKind::EndTag) {
            now = std::max(now - 1, 0);
        } else if (++now > most) {
            most = now;
            if (most > limit)
                return most;
        }
    }
    return most;
}

} // namespace quorta::nestingGuard
