#pragma once

#include "files/LineBreaker.h"
#include "text/Buffer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace quorta {

// The filter a page's pieces pass on their way into the buffer, so that a page the text area
// cannot hold is refused before the buffer changes, and lines too long to lay out are broken.
// One guard serves one read.
class PageGuard
{
public:
    // Characters the buffers can address (int positions) and UTF-8 bytes Scintilla can lay out.
    static constexpr qint64 kMaxCharacters = 2147483647;
    // Longer lines are broken between adjacent tags at open: each key on such a line lays out
    // all of it (about half a second at this length, bench/run.sh longlines) and the layout
    // takes about seven bytes per character.
    static constexpr qsizetype kLayoutLimit = 1000000;
    // From about this length on a key takes more than 100 ms.
    static constexpr qsizetype kSlowLine = 250000;

    // name: the page as the refusals call it (its file's path). availableBytes < 0: the free
    // memory is unknown and not checked.
    explicit PageGuard(const QString &name, qint64 availableBytes = availableMemory());

    // Checks the size of a page before it is read: bytes of one character each (a Windows-1252
    // file), or UTF-8 bytes. False, with the refusal, when the text area cannot hold it.
    bool admits(qint64 bytes, bool utf8);
    // The breaks the reader's first pass counted in the page's bytes (a LineBreaker with
    // kLayoutLimit and kSlowLine per stretch of whole lines), so that load() sizes the buffer's
    // store for the line ends the breaking will add at once: growing it later would hold the old
    // store and the new one together. The markup characters and line ends are single bytes in
    // every encoding the editor reads, so the raw bytes give the count.
    void addBreaksAhead(qsizetype breaks) { m_breaksAhead += breaks; }
    // Replaces the buffer's content as Buffer::loadContent does with what next() yields, checked
    // and with its long lines broken on the way; false (the refusal says why when it was the
    // guard) leaves the buffer as it was.
    bool load(Buffer &buffer, const std::function<bool(QByteArray &utf8)> &next, qsizetype sizeHint);

    // Empty while the page may be read, else the message that says why it was refused.
    const QString &refusal() const { return m_refusal; }
    // True once a read broke lines: the page differs from its file.
    bool brokeLines() const { return m_brokeLines; }
    // The status bar note for the page just read; empty when there is nothing to say.
    QString note() const;

    // The memory that a page of this many UTF-8 bytes needs in the text area (bench/run.sh).
    static qint64 memoryNeeded(qint64 utf8Bytes);
    // What the system can still give without swapping; -1 when it does not say.
    static qint64 availableMemory();

private:
    QString m_name;
    qint64 m_available;
    QString m_refusal;
    bool m_brokeLines = false;
    qsizetype m_longestLine = 0;
    qsizetype m_breaksAhead = 0;
};

} // namespace quorta
