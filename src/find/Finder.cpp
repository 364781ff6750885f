/*
 * Runs the find and replace commands against the buffer and words their results as notes. mayRun
 * admits each command and stores its request; findNext and replace then share findFrom, which
 * searches one way, tries the whole page once more and selects the match. Since each search starts
 * from the buffer's selection, selecting a match is what moves the next search on.
 */
#include "Finder.h"

#include "platform/Quoted.h"

#include <QLocale>

namespace quorta {

namespace {

SearchFlags flagsOf(const FindRequest &request)
{
    return {request.matchCase, request.wholeWord};
}

} // namespace

QString Finder::notFound(const QString &what)
{
    return QStringLiteral("%1 nicht gefunden.").arg(quoted(what));
}

QString Finder::replaced(int count)
{
    if (count == 1)
        return QStringLiteral("1 Stelle ersetzt.");
    // German digit grouping: 1234 becomes "1.234".
    return QStringLiteral("%1 Stellen ersetzt.").arg(QLocale(QLocale::German).toString(count));
}

bool Finder::mayRun(const FindRequest &request)
{
    // The text area is shown exactly while a page is open.
    if (!m_buffer.isVisible() || request.what.isEmpty())
        return false;
    // Stored before the search, so a text that is not found can be repeated too.
    m_last = request;
    m_hasLast = true;
    return true;
}

QString Finder::findNext(const FindRequest &request)
{
    if (!mayRun(request))
        return {};
    const int start = m_buffer.selStart();
    return findFrom(request, start + m_buffer.selLength(), start);
}

QString Finder::findFrom(const FindRequest &request, int forwardFrom, int backwardFrom)
{
    const SearchFlags flags = flagsOf(request);
    const int length = m_buffer.length();
    QString note;
    TextMatch match = request.backwards ? m_buffer.find(request.what, 0, backwardFrom, flags, true)
                                        : m_buffer.find(request.what, forwardFrom, length, flags, false);
    if (!match.found()) {
        // The whole page, not just the part skipped so far, so a match lying across the starting
        // point is found as well.
        match = m_buffer.find(request.what, 0, length, flags, request.backwards);
        if (!match.found())
            return notFound(request.what);
        note = request.backwards ? wrappedAtStart() : wrappedAtEnd();
    }
    m_buffer.setSelStart(match.start);
    m_buffer.setSelLength(match.length);
    return note;
}

QString Finder::replace(const FindRequest &request, const QString &with)
{
    if (!mayRun(request))
        return {};
    const int start = m_buffer.selStart();
    const int length = m_buffer.selLength();
    const TextMatch selected{start, length};
    // The selection must be exactly a match: with "Worte" selected, a search for "Wort" differs in
    // length and nothing is replaced.
    if (length > 0 && m_buffer.find(request.what, start, start + length, flagsOf(request), false) == selected) {
        m_buffer.setSelText(with);
        // Goes on behind the inserted text: replacing "a" by "aa" at 5 continues at 7, not inside
        // the replacement.
        return findFrom(request, start + int(with.size()), start);
    }
    return findFrom(request, start + length, start);
}

QString Finder::replaceAll(const FindRequest &request, const QString &with)
{
    if (!mayRun(request))
        return {};
    const int count = m_buffer.replaceAll(request.what, with, 0, m_buffer.length(), flagsOf(request));
    return count > 0 ? replaced(count) : notFound(request.what);
}

} // namespace quorta
