#include "check/NestingGuard.h"

#include "html/Elements.h"
#include "html/Tokenizer.h"

#include <algorithm>
#include <limits>

#include <QString>

namespace quorta::nestingGuard {
namespace {

// The attributes of "<?xml ...>", read as the attributes of a tag would be, within the token.
size_t declarationAttributes(QStringView text, const html::Token &t)
{
    const QStringView content = text.sliced(t.nameStart, t.nameEnd - t.nameStart);
    if (!content.startsWith(QLatin1String("?xml"), Qt::CaseInsensitive))
        return 0;
    html::Tokenizer attributes(text.first(t.end), 0, html::Resume{t.nameStart + 4, html::State::BeforeAttributeName});
    html::Token tag;
    return attributes.next(tag) ? attributes.attributes().size() : 0;
}

} // namespace

Reading read(QStringView text, int depthLimit, int attributeLimit, qint64 depthSumLimit)
{
    if (depthSumLimit < 0)
        depthSumLimit = kDepthSumBase + kDepthSumPerByte * text.size();
    Reading reading;
    int now = 0;
    html::Tokenizer tokenizer(text);
    html::Token t;
    while (tokenizer.next(t)) {
        const size_t attributes = t.kind == html::TokenKind::StartTag ? tokenizer.attributes().size()
                                  : t.kind == html::TokenKind::Comment ? declarationAttributes(text, t)
                                                                       : 0;
        if (attributes > size_t(attributeLimit)) {
            reading.crowdedAt = t.start;
            return reading;
        }
        if (t.kind != html::TokenKind::StartTag && t.kind != html::TokenKind::EndTag)
            continue;
        reading.depthSum += now;
        if (reading.depthSum > depthSumLimit) {
            reading.tooDeep = true;
            return reading;
        }
        // Elements without an end tag, or whose end tag may be left out, never pile up. A "/>" on
        // any other element opens it all the same, as browsers read it, and tidy nests it too when
        // junk stands before the slash (<i;x/> a million times overflowed its stack).
        if (html::categories(tokenizer.view(t.nameStart, t.nameEnd)) & (html::Void | html::OptionalEnd))
            continue;
        if (t.kind == html::TokenKind::EndTag) {
            now = std::max(now - 1, 0);
        } else if (++now > reading.depth) {
            reading.depth = now;
            if (reading.depth > depthLimit) {
                reading.tooDeep = true;
                return reading;
            }
        }
    }
    return reading;
}

int depth(QStringView text, int limit)
{
    return read(text, limit, std::numeric_limits<int>::max(), std::numeric_limits<qint64>::max()).depth;
}

} // namespace quorta::nestingGuard
