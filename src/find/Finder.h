#pragma once

#include "text/Buffer.h"

#include <QString>

namespace quorta {

// What the user asked for in the find window.
struct FindRequest
{
    QString what;
    bool matchCase = false;
    bool wholeWord = false;
    bool backwards = false;
};

// Find and replace over the page: each command acts on the buffer's selection and returns the
// note for the status line (empty when there is nothing to say). Nothing happens while no page
// is shown or the search text is empty.
class Finder
{
public:
    static QString notFound(const QString &what);
    static QString wrappedAtEnd() { return QStringLiteral("Am Ende angekommen, von vorn gesucht."); }
    static QString wrappedAtStart() { return QStringLiteral("Am Anfang angekommen, von hinten gesucht."); }
    static QString replaced(int count);

    explicit Finder(Buffer &buffer) : m_buffer(buffer) {}

    // From the caret (the selection's end; its start when backwards) over the whole page,
    // wrapping around once; the match is selected.
    QString findNext(const FindRequest &request);
    // Replaces the selection when it is a match, then finds the next one.
    QString replace(const FindRequest &request, const QString &with);
    // Every match of the page, in one undo step.
    QString replaceAll(const FindRequest &request, const QString &with);

    // The last search that ran, for Weitersuchen without the window.
    bool hasLastSearch() const { return m_hasLast; }
    const FindRequest &lastSearch() const { return m_last; }

private:
    bool mayRun(const FindRequest &request);
    // Searches from forwardFrom (backwards: from backwardFrom) and selects the match.
    QString findFrom(const FindRequest &request, int forwardFrom, int backwardFrom);

    Buffer &m_buffer;
    FindRequest m_last;
    bool m_hasLast = false;
};

} // namespace quorta
