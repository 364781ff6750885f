#pragma once

#include "text/Buffer.h"

#include <QString>

namespace quorta {

// Bearbeiten › Lange Zeilen umbrechen: makes a minified page editable by putting CR LF between
// adjacent tags in every line longer than kLongLine characters, as one undo step.
class LongLines
{
public:
    static constexpr qsizetype kLongLine = 2000;

    struct Result
    {
        qsizetype breaks = 0;
        // The longest line afterwards, for the status bar.
        qsizetype longestLine = 0;
    };

    // Leaves every other character where it was and keeps the selection on the same text.
    static Result breakLines(Buffer &buffer);
    // The status bar note after the command.
    static QString note(const Result &result);
};

} // namespace quorta
