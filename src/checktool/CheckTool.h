#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

namespace quorta::checktool {

// What the command line asked for.
struct Request
{
    QStringList paths;
    bool notes = false; // --hinweise: the "Hinweis" level too
    bool accessibility = false; // --barrierefreiheit: the rendered pages checked with axe-core too
    bool spelling = false; // --rechtschreibung: the words the spell check marks too
    bool help = false;
    QString wrong;      // an option this program does not know
};

// One option of the command line: its name, its line in --help, what it sets. Further checks
// add a row here.
struct Option
{
    const char *name;
    const char *help;
    std::function<void(Request &)> set;
};

const std::vector<Option> &options();

Request parse(const QStringList &arguments);
QString helpText();

// The exit codes: no "Fehler", at least one, a path that could not be read.
enum Exit { Clean = 0, Faults = 1, Unreadable = 2 };

// Checks the request's pages and folders and prints one line per message in the GNU form
// "datei:zeile:spalte: Art: Meldung", then a summary; the exit code.
int run(const Request &request, QTextStream &out, QTextStream &err);

} // namespace quorta::checktool
