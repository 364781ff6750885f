/*
 * Builds the policy's meta element and finds the offset where it goes into a page's bytes. That
 * scan passes blanks and comments to find a leading doctype, and gives up at kScanLimit.
 * EncodedPage uses tag() and insertionPoint() to splice while reading, whereas fenced() builds a
 * copy. The scan compares single bytes, so pages for which isWide() is true don't suit it.
 */
#include "PageFence.h"

namespace quorta {
namespace {

// A doctype after more than this is no leading one; a page never has that much before it.
constexpr qsizetype kScanLimit = 64 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool startsWithNoCase(const QByteArray &bytes, qsizetype at, const char *word)
{
    // Only the page's letters are folded, so word must be lower case.
    for (qsizetype i = 0; word[i]; ++i) {
        if (at + i >= bytes.size())
            return false;
        char c = bytes[at + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

} // namespace

const QByteArray PageFence::kPolicy = QByteArrayLiteral(
    "connect-src 'none'; worker-src blob:; form-action 'none'; prefetch-src 'none'; manifest-src 'none'");

QByteArray PageFence::tag()
{
    return QByteArrayLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"") + kPolicy + "\">";
}

bool PageFence::isWide(const QByteArray &page)
{
    // The length is explicit because the leading zeros would end a C string; UTF-32 little endian
    // starts with FF FE too.
    return page.startsWith("\xFF\xFE") || page.startsWith("\xFE\xFF") || page.startsWith(QByteArray("\0\0\xFE\xFF", 4));
}

qsizetype PageFence::insertionPoint(const QByteArray &page)
{
    const qsizetype start = page.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype limit = std::min(page.size(), kScanLimit);
    qsizetype at = start;
    for (;;) {
        while (at < limit && isBlank(page[at]))
            ++at;
        if (startsWithNoCase(page, at, "<!--")) {
            const qsizetype end = page.indexOf("-->", at + 4);
            // An unclosed comment hides whatever follows, so the element goes in front of it.
            if (end < 0 || end >= limit)
                return start;
            at = end + 3;
            continue;
        }
        if (startsWithNoCase(page, at, "<!doctype")) {
            const qsizetype end = page.indexOf('>', at);
            // "<!-- a --><!DOCTYPE html><p>" gives 25: ten bytes of comment, fifteen of doctype.
            return end < 0 || end >= limit ? start : end + 1;
        }
        return start;
    }
}

QByteArray PageFence::fenced(const QByteArray &page)
{
    QByteArray out = page;
    return out.insert(insertionPoint(page), tag());
}

} // namespace quorta
