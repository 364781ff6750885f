#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorta {

// How much a finding matters to the page as browsers show it.
enum class CheckLevel {
    Error,   // "Fehler": the page renders differently from what was written
    Warning, // "Warnung": it renders, but something is missing or ignored
    Note,    // "Hinweis": valid for the browsers that show it, not HTML5
    Accessibility, // "Barrierefreiheit": a finding of the accessibility check on the rendered page
};

// The level's name in the list.
QString levelName(CheckLevel level);

// One finding of the page check, placed in the checked text.
struct CheckMessage
{
    int line = 0;   // 1-based as tidy counts; 0 for the page as a whole
    int column = 0; // 1-based in characters, a tab counting one
    CheckLevel level = CheckLevel::Note;
    QByteArray key; // tidy's stable message key
    QString text;   // German
    // The marked stretch in the Buffer's units; length 0 for no mark.
    int start = 0;
    int length = 0;
};

// What one run of the check found.
struct CheckResult
{
    std::vector<CheckMessage> messages; // in text order, at most kMaxMessages
    bool cut = false;                   // more were found than are kept
    // The faults and warnings past the list's limit: marked in the text and counted, not listed.
    std::vector<CheckMessage> beyond;
    bool tidyCut = false;               // tidy itself stopped reporting: the counts are the least
    bool tooDeep = false;               // the page was not given to tidy
    QStringList keysWithoutText;        // tidy keys this run had no German text for
    static constexpr int kMaxMessages = 1000;
};

} // namespace quorta
