#include "check/TidyRunner.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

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
    TidyBuffer input;
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte *>(const_cast<char *>(bytes.data())), uint(bytes.size()));
    if (tidyParseBuffer(doc, &input) >= 0) {
        // Only its tree changes: the HTML5 reports on elements and attributes come from here.
        tidyCleanAndRepair(doc);
        tidyRunDiagnostics(doc);
    }
    tidyBufDetach(&input);
    tidyRelease(doc);
    if (more)
        *more = collected.more;
    return std::move(collected.reports);
}

} // namespace quorta::tidyRunner
