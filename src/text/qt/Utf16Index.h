#pragma once

#include "text/qt/LineEndWatch.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QsciScintillaBase;

namespace quorta {

// Translates between Scintilla's UTF-8 byte positions and UTF-16 offsets through the document's
// UTF-16 line index: a binary search over the lines plus a walk from the nearer end of one line,
// never a walk from the start of the text. The one translation of a text area.
class Utf16Index
{
public:
    explicit Utf16Index(QsciScintillaBase &area) : m_area(area), m_lineEnds(area) {}

    int length() const;
    // Byte position of a UTF-16 offset, clipped to the text; inside a surrogate pair it goes to
    // the pair's start, or its end with roundUp.
    long bytesOf(int units, bool roundUp = false) const;
    int unitsOf(long bytes) const;
    // The UTF-16 units [start, end) exactly, read from no more bytes than they cover.
    QString text(int start, int end) const;
    QString bytesAsText(long from, long to) const;
    long byteLength() const;

    // Called before each edit lands, so that an edit that joins or splits a CR LF has the index
    // built anew on its next use (see LineEndWatch).
    void noteInsert(long pos, long length) { m_lineEnds.beforeInsert(pos, length); }
    void noteDelete(long pos, long length) { m_lineEnds.beforeDelete(pos, length); }
    // For a document whose index was just built.
    void documentReplaced() { m_lineEnds.reset(); }
    // Runs an edit of many lines without the index, which Scintilla would keep up to date line
    // by line at more cost than building it anew afterwards. No translation while it runs.
    void editWithoutIndex(const std::function<void()> &edit);
    bool isAway() const { return m_away; }

private:
    void refresh() const;
    long bytesWithin(int units) const;
    QByteArray rawBytes(long from, long to) const;
    // Byte position units code units after (before) from, not past limit; a position inside a
    // surrogate pair goes to the pair's start.
    long walk(long from, long units, long limit) const;
    long walkBack(long from, long units, long limit) const;
    static int charWidth(const QByteArray &bytes, qsizetype at);

    QsciScintillaBase &m_area;
    LineEndWatch m_lineEnds;
    bool m_away = false;
};

} // namespace quorta
