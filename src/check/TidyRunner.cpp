#include "check/TidyRunner.h"

#include <tidy/tidy.h>

#include <mutex>

namespace quorta::tidyRunner {
namespace {

struct Collected
{
    std::vector<TidyReport> reports;
    int limit = 0;
    bool more = false;
};

QString argument(TidyMessage message, TidyMessageArgument *arg)
{
    switch (tidyGetArgType(message, arg)) {
    case tidyFormatType_STRING: {
        const char *text = tidyGetArgValueString(message, arg);
        return text ? QString::fromUtf8(text) : QString();
    }
    case tidyFormatType_INT:
        return QString::number(tidyGetArgValueInt(message, arg));
    case tidyFormatType_UINT:
        return QString::number(tidyGetArgValueUInt(message, arg));
    case tidyFormatType_DOUBLE:
        return QString::number(tidyGetArgValueDouble(message, arg));
    default:
        return QString();
    }
}

Bool TIDY_CALL collect(TidyMessage message)
{
    auto *collected = static_cast<Collected *>(tidyGetAppData(tidyGetMessageDoc(message)));
    const TidyReportLevel level = tidyGetMessageLevel(message);
    if (!isFinding(level))
        return no;
    if (int(collected->reports.size()) >= collected->limit) {
        collected->more = true;
        return no;
    }
    TidyReport report;
    report.line = tidyGetMessageLine(message);
    report.column = tidyGetMessageColumn(message);
    report.tidyLevel = level;
    report.key = QByteArray(tidyGetMessageKey(message));
    TidyIterator it = tidyGetMessageArguments(message);
    while (it) {
        TidyMessageArgument arg = tidyGetNextMessageArgument(message, &it);
        report.args << argument(message, &arg);
    }
    collected->reports.push_back(std::move(report));
    // No: tidy writes nothing itself.
    return no;
}

// The page for tidy to read. Once the messages are past the limit the page ends here: tidy
// formats every message it finds, and a page of a million faults would take it minutes.
struct Feed
{
    const unsigned char *data = nullptr;
    qsizetype size = 0;
    qsizetype at = 0;
    const Collected *collected = nullptr;

    bool ended() const { return at >= size || collected->more; }
};

int TIDY_CALL getByte(void *source)
{
    auto *feed = static_cast<Feed *>(source);
    return feed->ended() ? int(EndOfStream) : feed->data[feed->at++];
}

void TIDY_CALL ungetByte(void *source, byte)
{
    auto *feed = static_cast<Feed *>(source);
    if (feed->at > 0)
        --feed->at;
}

Bool TIDY_CALL atEnd(void *source)
{
    return static_cast<Feed *>(source)->ended() ? yes : no;
}

std::mutex &turns()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

bool isFinding(int tidyLevel)
{
    switch (tidyLevel) {
    case TidyInfo:
    case TidyWarning:
    case TidyAccess:
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
        return true;
    default:
        return false;
    }
}

bool isTidyError(int tidyLevel)
{
    return tidyLevel == TidyError || tidyLevel == TidyBadDocument || tidyLevel == TidyFatal;
}

std::vector<TidyReport> run(QByteArrayView bytes, bool utf8, int limit, bool *more)
{
    const std::lock_guard lock(turns());
    Collected collected;
    collected.limit = limit;
    TidyDoc doc = tidyCreate();
    tidySetAppData(doc, &collected);
    tidySetMessageCallback(doc, collect);
    tidyOptSetBool(doc, TidyQuiet, yes);
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidyOptSetBool(doc, TidyShowInfo, yes);
    // Its default stops after 6 errors; the callback keeps the count within limit.
    tidyOptSetInt(doc, TidyShowErrors, ulong(limit) + 1);
    // A tab counts one column, as the text area counts characters.
    tidyOptSetBool(doc, TidyKeepTabs, yes);
    tidySetInCharEncoding(doc, utf8 ? "utf8" : "win1252");
    Feed feed{reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), 0, &collected};
    TidyInputSource source;
    tidyInitSource(&source, &feed, getByte, ungetByte, atEnd);
    if (tidyParseSource(doc, &source) >= 0) {
        // Only its tree changes: the HTML5 reports on elements and attributes come from here.
        tidyCleanAndRepair(doc);
        tidyRunDiagnostics(doc);
    }
    tidyRelease(doc);
    if (more)
        *more = collected.more;
    return std::move(collected.reports);
}

} // namespace quorta::tidyRunner
