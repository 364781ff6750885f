#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <vector>

namespace quorta {

// One message as tidy gave it: its place, its level and its stable key with the arguments.
struct TidyReport
{
    int line = 0;
    int column = 0;
    int tidyLevel = 0; // TidyReportLevel
    QByteArray key;
    QStringList args;
};

// Runs libtidy's parse and diagnostics over page bytes, with no output document. libtidy 5.6
// shares tables between documents and has one language per process, so runs take turns.
namespace tidyRunner {

// What tidy reported, at most limit messages; *more is set when it reported further ones.
std::vector<TidyReport> run(QByteArrayView bytes, bool utf8, int limit, bool *more);

// True for tidy's levels that are findings about the page (not its summary or its options).
bool isFinding(int tidyLevel);
// tidy's level for an error (TidyError), so that callers need not include tidy.
bool isTidyError(int tidyLevel);

} // namespace tidyRunner
} // namespace quorta
