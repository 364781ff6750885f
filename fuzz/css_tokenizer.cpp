// Arbitrary text read as CSS: every character lands in exactly one token, in order, each token
// moving on; the place at the end of any prefix, as a style sheet and as declarations, lies
// inside the text and names a property only for a value.

#include "FuzzInput.h"

#include "css/CssPlace.h"
#include "css/CssTokenizer.h"

#include <QString>

using namespace quorta;
using quorta::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    css::Tokenizer tokenizer(text);
    css::Token t;
    qsizetype at = 0;
    while (tokenizer.next(t)) {
        require(t.start == at && t.end > t.start && t.end <= text.size(), "tokens follow each other");
        at = t.end;
    }
    require(at == text.size(), "the tokens cover the text");
    const qsizetype cut = size > 0 ? qsizetype(data[0]) * text.size() / 255 : 0;
    for (const QStringView css : {QStringView(text), QStringView(text).left(cut)}) {
        for (const bool declarations : {false, true}) {
            const css::Place place = css::placeAtEnd(css, declarations);
            require(place.typedStart >= 0 && place.typedStart <= css.size(), "the typed part lies in the text");
            require(place.kind == css::Place::Value || place.property.isEmpty(), "a property only for a value");
        }
    }
    return 0;
}
