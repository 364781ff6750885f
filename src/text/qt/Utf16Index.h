#pragma once

#include "schedule/IdleRunner.h"
#include "text/Utf16Places.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QsciScintillaBase;

namespace quorta {

// Translates between Scintilla's UTF-8 byte positions and UTF-16 offsets. Scintilla's own UTF-16
// line index would count the whole text on every load and keep a number per line; this keeps a
// place every few hundred bytes instead (Utf16Places): counted while a page loads (by the
// loader's thread, see ScintillaBuffer), otherwise on the first question that needs it and in idle
// slices. The one translation of a text area.
class Utf16Index
{
public:
    explicit Utf16Index(QsciScintillaBase &area);

    int length() const;
    // Byte position of a UTF-16 offset, clipped to the text; inside a surrogate pair it goes to
    // the pair's start, or its end with roundUp.
    long bytesOf(int units, bool roundUp = false) const;
    int unitsOf(long bytes) const;
    // The UTF-16 units [start, end) exactly, read from no more bytes than they cover.
    QString text(int start, int end) const;
    QString bytesAsText(long from, long to) const;
    long byteLength() const;

    // Called before each edit lands (Scintilla's before-notifications); the edit is taken in at
    // the next question once the text's length shows it has landed.
    void noteInsert(long pos, long length);
    void noteDelete(long pos, long length);
    // A new document in the view: nothing of it is counted yet.
    void documentReplaced();
    // The count of the document just loaded, made while it was loaded (see ScintillaBuffer);
    // taken only if it covers the whole text.
    void takeCount(Utf16Places &&counted);
    // Runs an edit of many lines. No translation while it runs.
    void editWithoutIndex(const std::function<void()> &edit);
    bool isAway() const { return m_away; }

    // How much of the text is counted so far, and counting the rest at once (tests, benchmarks).
    long countedBytes() const { return m_places.countedBytes(); }
    void countAll() const;

private:
    // Takes in a noted edit that has landed; a change that came without a note starts afresh.
    void settle() const;
    void note(long pos, long removed, long inserted);
    void countInIdleTime() const;
    QByteArray rawBytes(long from, long to) const;

    struct Pending
    {
        long at = 0;
        long removed = 0;
        long inserted = 0;
        long lengthBefore = -1;
    };

    QsciScintillaBase &m_area;
    mutable Utf16Places m_places;
    mutable Pending m_pending;
    mutable IdleRunner m_idle;
    bool m_away = false;
};

} // namespace quorta
