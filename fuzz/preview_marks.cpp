// The preview's search for the page's elements on arbitrary text: it ends, and every mark it
// finds sits on a tag's start, ascending, with a name of letters and digits.

#include "FuzzInput.h"

#include "preview/ElementMarks.h"

#include <QString>

using namespace quorta;
using quorta::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Both readings: UTF-8 as typed, and single bytes as a binary file gives them.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &source : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const ElementMarks found = ElementMarks::scan(source);
        for (size_t i = 0; i < found.marks.size(); ++i) {
            const ElementMarks::Mark &mark = found.marks[i];
            require(mark.position >= 0 && mark.position < source.size(), "a mark inside the source");
            require(source[mark.position] == QLatin1Char('<'), "a mark on a tag's start");
            require(i == 0 || mark.position > found.marks[i - 1].position, "marks ascending");
            require(!mark.name.isEmpty() && mark.ordinal >= 0, "a name and a place");
            for (const QChar c : mark.name)
                require((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'), "a name of letters and digits");
        }
    }
    return 0;
}
