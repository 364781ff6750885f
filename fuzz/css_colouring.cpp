// Arbitrary pages coloured as the text area colours their CSS: the roles' runs lie in the CSS
// in text order without overlapping, each colour token within its text, and the page's marks
// (from any line on screen) within the page.

#include "FuzzInput.h"

#include "css/CssColours.h"
#include "tags/CssColouring.h"
#include "text/MemoryBuffer.h"
#include "text/MemoryMarks.h"

#include <QString>

using namespace quorta;
using quorta::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool declarations : {false, true}) {
        const css::Highlight h = css::highlight(text, declarations);
        qsizetype at = 0;
        for (const css::Run &r : h.runs) {
            require(r.start >= at && r.end > r.start && r.end <= text.size(), "runs follow each other");
            at = r.end;
        }
        for (const css::ColourToken &c : h.colours)
            require(c.start >= 0 && c.end > c.start && c.end <= text.size(), "a colour lies in the text");
    }
    MemoryBuffer buffer;
    buffer.setText(text);
    MemoryMarks marks(buffer);
    const int lines = buffer.lineCount();
    const int first = size > 0 ? int(data[0]) % std::max(lines, 1) : 0;
    marks.setVisibleLines({first, first});
    CssColouring colouring(buffer, marks, [](const QString &) { return std::optional<unsigned int>(0x123456); });
    colouring.refresh();
    for (const MarkPurpose purpose : {MarkPurpose::CssText, MarkPurpose::ColourSwatch}) {
        for (const MarkRange &r : marks.ranges(purpose))
            require(r.start >= 0 && r.end() <= buffer.length(), "a mark lies in the page");
    }
    return 0;
}
