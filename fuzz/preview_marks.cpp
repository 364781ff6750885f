// The preview's search for the page's elements on arbitrary text: it ends, and every mark it
// finds sits on a tag's start, ascending, with a name of letters and digits. And the page as the
// renderer reads it, in both encodings: as many bytes as it says, in any steps, UTF-8 unchanged but
// for the content security policy, whose place the page's start decides.

#include "FuzzInput.h"

#include "preview/ElementMarks.h"
#include "previewhelper/EncodedPage.h"
#include "previewhelper/PageFence.h"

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
    for (const PageEncoding encoding : {PageEncoding::Utf8, PageEncoding::Utf8WithBom, PageEncoding::Windows1252}) {
        EncodedPage page(bytes, encoding);
        const qint64 total = page.size();
        require(total >= 0, "a size");
        QByteArray read;
        // Steps from the input itself, so that the fuzzer varies them too.
        const qint64 step = 1 + (size > 0 ? data[0] % 97 : 0);
        for (QByteArray piece; !(piece = page.read(step)).isEmpty();)
            read += piece;
        require(read.size() == total, "as many bytes as the size says");
        if (encoding == PageEncoding::Utf8)
            require(read == PageFence::fenced(bytes), "UTF-8 handed over unchanged but for the policy");
    }
    // The policy's place: inside the page, after any byte order mark, and the page around it whole.
    const qsizetype at = PageFence::insertionPoint(bytes);
    require(at >= 0 && at <= bytes.size(), "a place inside the page");
    require(!bytes.startsWith("\xEF\xBB\xBF") || at >= 3, "after the byte order mark");
    require(at == 0 || at == 3 || bytes[at - 1] == '>', "after a doctype's end");
    const QByteArray fenced = PageFence::fenced(bytes);
    require(fenced.left(at) + fenced.mid(at + PageFence::tag().size()) == bytes, "the page around it whole");
    return 0;
}
