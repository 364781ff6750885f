#include "LongLines.h"

#include "files/LineBreaker.h"
#include "files/PageGuard.h"
#include "html/BreakRule.h"

#include <QLocale>

#include <vector>

namespace quorta {
namespace {

struct Line
{
    qsizetype start;
    qsizetype length;
};

// The lines longer than the limit, found in one pass over the UTF-8 pieces without copying the
// page, and the longest line there is.
std::vector<Line> longLines(const Buffer &buffer, qsizetype &longest)
{
    std::vector<Line> lines;
    qsizetype pos = 0;
    qsizetype lineStart = 0;
    longest = 0;
    const auto endLine = [&](qsizetype end) {
        const qsizetype length = end - lineStart;
        longest = std::max(longest, length);
        if (length > LongLines::kLongLine)
            lines.push_back({lineStart, length});
    };
    buffer.writeContent([&](QByteArrayView utf8) {
        for (const char c : utf8) {
            const uchar byte = uchar(c);
            if ((byte & 0xC0) == 0x80)
                continue;
            if (c == '\r' || c == '\n') {
                endLine(pos);
                lineStart = pos + 1;
            }
            pos += byte >= 0xF0 ? 2 : 1;
        }
        return true;
    });
    endLine(pos);
    return lines;
}

} // namespace

LongLines::Result LongLines::breakLines(Buffer &buffer)
{
    Result result;
    const std::vector<Line> lines = longLines(buffer, result.longestLine);
    if (lines.empty())
        return result;

    const qsizetype selStart = buffer.selStart();
    const qsizetype selEnd = selStart + buffer.selLength();
    qsizetype newStart = selStart;
    qsizetype newEnd = selEnd;
    {
        UndoGroup group(buffer);
        // From the last line back, so the positions found for the earlier ones stay true; each
        // line is built whole and replaced once.
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            QString old = buffer.textRange(int(line->start), int(line->length));
            QString made;
            made.reserve(old.size() + old.size() / 8);
            for (qsizetype i = 0; i < old.size(); ++i) {
                if (i > 0 && html::breaksBetween(old[i - 1].unicode(), old[i].unicode())) {
                    made += QLatin1String("\r\n");
                    ++result.breaks;
                    const qsizetype at = line->start + i;
                    // A break at the selection's edge stays outside it.
                    if (at <= selStart)
                        newStart += 2;
                    if (at < selEnd || (at == selEnd && selEnd == selStart))
                        newEnd += 2;
                }
                made += old[i];
            }
            if (made.size() == old.size())
                continue;
            // Only one copy of a long line at a time besides the buffer's own.
            old = QString();
            buffer.setSelStart(int(line->start));
            buffer.setSelLength(int(line->length));
            buffer.setSelText(made);
        }
    }
    longLines(buffer, result.longestLine);
    buffer.setSelStart(int(newStart));
    buffer.setSelLength(int(newEnd - newStart));
    return result;
}

QString LongLines::note(const Result &result)
{
    const QLocale german(QLocale::German);
    if (result.longestLine > PageGuard::kSlowLine)
        return QStringLiteral("Noch eine Zeile mit %1 Zeichen ohne Stelle zum Umbrechen: Tasten reagieren dort langsam.")
            .arg(german.toString(result.longestLine));
    if (result.breaks > 0)
        return QStringLiteral("Lange Zeilen umgebrochen: %1 Zeilenwechsel eingefügt.").arg(german.toString(result.breaks));
    return QStringLiteral("Keine Zeile ist länger als %1 Zeichen.").arg(german.toString(kLongLine));
}

} // namespace quorta
