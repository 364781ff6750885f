// Arbitrary pages coloured as the text area colours their CSS: the roles' runs lie in the CSS
// in text order without overlapping, each colour token within its text, and the page's marks
// (from any line on screen) within the page; after edits, what is remembered between two readings
// gives the same marks as a fresh reading.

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
    const auto name = [](const QString &) { return std::optional<unsigned int>(0x123456); };
    MemoryBuffer buffer;
    buffer.setText(text);
    MemoryMarks marks(buffer);
    const int lines = buffer.lineCount();
    const int first = size > 0 ? int(data[0]) % std::max(lines, 1) : 0;
    marks.setVisibleLines({first, lines - 1});
    CssColouring colouring(buffer, marks, name);
    colouring.refresh();
    for (const MarkPurpose purpose : {MarkPurpose::CssText, MarkPurpose::ColourSwatch}) {
        for (const MarkRange &r : marks.ranges(purpose))
            require(r.start >= 0 && r.end() <= buffer.length(), "a mark lies in the page");
    }
    // A few edits taken from the input's end: a place, a length removed and a piece typed.
    static const QString pieces[] = {"<", "<style>", "</style>", "}", "{", "\r\n", "<p style=\"", "a: b;", "/*", "x"};
    for (size_t i = 1; i + 3 <= size && i < 16; i += 3) {
        const int at = buffer.length() > 0 ? int(data[size - i]) * buffer.length() / 255 : 0;
        const int removed = std::min(int(data[size - i - 1]) % 4, buffer.length() - at);
        const QString &piece = pieces[data[size - i - 2] % 10];
        buffer.setSelStart(at);
        buffer.setSelLength(removed);
        buffer.setSelText(piece);
        marks.edited(at, removed, int(piece.size()));
        marks.setVisibleLines({std::min(first, buffer.lineCount() - 1), buffer.lineCount() - 1});
        colouring.refresh();
    }
    MemoryMarks fresh(buffer);
    fresh.setVisibleLines(marks.visibleLines());
    CssColouring again(buffer, fresh, name);
    again.refresh();
    // Both read the same window last; before it the first may keep marks of an older text.
    const LineSpan shown = marks.visibleLines();
    const int from = buffer.lineStart(std::max(0, shown.first - CssColouring::kMarginLines));
    for (const MarkPurpose purpose : {MarkPurpose::CssText, MarkPurpose::ColourSwatch}) {
        for (int pos = from; pos < buffer.length(); ++pos)
            require(marks.colourAt(purpose, pos) == fresh.colourAt(purpose, pos), "remembered and fresh readings mark alike");
    }
    return 0;
}
