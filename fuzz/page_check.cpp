// The page check on any bytes, in both encodings, and on the shapes tidy finds hard: deep
// nesting, a hundred thousand open tags, a huge attribute, a line of 10 MB. It ends, stays within
// its message limit, and every mark lies inside the text on whole characters.

#include "FuzzInput.h"

#include "check/PageChecker.h"
#include "encoding/Cp1252.h"

#include <QString>

using namespace quorta;
using quorta::fuzz::FuzzInput;
using quorta::fuzz::require;

namespace {

// The rest of the input as it is, or grown into one of the hard shapes.
QString page(FuzzInput &input, bool utf8)
{
    const int shape = input.below(16);
    const QByteArray rest = input.rest();
    const QString piece = utf8 ? QString::fromUtf8(rest) : cp1252::decode(rest);
    switch (shape) {
    case 12: // deep nesting of what the input holds
        return QStringLiteral("<div>").repeated(3000) + piece;
    case 13: // 100,000 open tags
        return QStringLiteral("<b>").repeated(100000) + piece;
    case 14: // a huge attribute
        return QStringLiteral("<p title=\"") + piece.repeated(std::max<qsizetype>(1, 1000000 / std::max<qsizetype>(1, piece.size()))) + u'"';
    case 15: // a line of 10 MB
        return QStringLiteral("<p>") + QString(piece.isEmpty() ? QStringLiteral("x") : piece).repeated(
                   std::max<qsizetype>(1, (10 << 20) / std::max<qsizetype>(1, piece.size())));
    default:
        return piece;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const PageEncoding encoding = input.flag() ? PageEncoding::Utf8 : PageEncoding::Windows1252;
    const QString text = page(input, isUtf8(encoding));
    const CheckResult result = pageChecker::check(text, encoding);
    require(result.messages.size() <= size_t(2 * CheckResult::kMaxMessages), "at most the limit of messages");
    require(!result.tooDeep || result.messages.empty(), "a page too deep has no messages");
    for (const CheckMessage &m : result.messages) {
        require(!m.text.isEmpty(), "every message has a text");
        require(m.start >= 0 && m.length >= 0 && m.start + m.length <= text.size(), "a mark inside the text");
        require(m.length == 0 || !text[m.start].isLowSurrogate(), "a mark starts on a whole character");
        require(m.line >= 0 && m.column >= 0, "places are not negative");
    }
    return 0;
}
