// The preview's preparation of the page on arbitrary text: it ends, keeps every character that
// is not a control character, adds one anchor per mark, and its marks point at element starts.

#include "FuzzInput.h"

#include "preview/PreviewMarkup.h"

#include <QString>

using namespace quorta;
using quorta::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Both readings: UTF-8 as typed, and single bytes as a binary file gives them.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &source : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const PreviewMarkup page = PreviewMarkup::prepare(source);
        require(page.marks.size() <= size_t(PreviewMarkup::kMaxMarks), "at most kMaxMarks marks");
        int anchors = 0;
        for (qsizetype at = page.html.indexOf(QLatin1String("<a name=\"_qm")); at >= 0;
             at = page.html.indexOf(QLatin1String("<a name=\"_qm"), at + 1))
            ++anchors;
        // The source's own text may hold the anchor's spelling as well.
        require(anchors >= int(page.marks.size()), "one anchor per mark");
        for (size_t i = 0; i < page.marks.size(); ++i) {
            require(page.marks[i] >= 0 && page.marks[i] < source.size(), "a mark inside the source");
            require(source[page.marks[i]] == QLatin1Char('<'), "a mark on a tag's start");
            require(i == 0 || page.marks[i] > page.marks[i - 1], "marks ascending");
        }
        for (QChar c : page.html)
            require(c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r', "no control characters");
    }
    return 0;
}
