#pragma once

#include "search/TextSearch.h"
#include "text/EditFeed.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace quorta {

// The editor's text with its caret and one contiguous selection, addressed by 0-based character
// positions (UTF-16 code units). Every command reads and writes the page through this interface.
class Buffer
{
public:
    virtual ~Buffer() = default;

    virtual QString text() const = 0;
    // Replaces everything; the caret goes to 0 and the undo history starts afresh.
    virtual void setText(const QString &text) = 0;
    virtual int length() const = 0;
    // Characters [start, start + count) clipped to the text, so commands need not copy it whole.
    virtual QString textRange(int start, int count) const = 0;

    virtual int selStart() const = 0;
    // Caret to pos (clipped to the end), nothing selected; a negative pos is refused.
    virtual bool setSelStart(int pos) = 0;
    virtual int selLength() const = 0;
    // Selects min(count, length - selStart) characters from selStart; a negative count is refused.
    virtual bool setSelLength(int count) = 0;
    virtual QString selText() const = 0;
    // Replaces the selection (or inserts at the caret); the caret ends after the new text.
    virtual void setSelText(const QString &text) = 0;

    // Lines as the text area counts them: each ends at CR LF, LF or CR, and what follows the last
    // line end is one more line (an empty one after a final line end), so there is always one.
    // Positions are clipped to [0, length()], lines to [0, lineCount() - 1]. Each costs no walk
    // over the text in the text area.
    virtual int lineCount() const = 0;
    // The line that holds pos; a position inside a line end belongs to the line it ends.
    virtual int lineAt(int pos) const = 0;
    virtual int lineStart(int line) const = 0;
    // Where the line's text ends, before its line end.
    virtual int lineEnd(int line) const = 0;

    // Refused (false) while the text area is hidden.
    virtual bool setFocus() = 0;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setSize(int width, int height) = 0;

    // Every change of the content, typed or made through this interface, for any number of
    // listeners (see EditListener).
    virtual EditFeed &edits() = 0;
    // A command's change is told once, after it; a typed one may be told just before it lands.
    void setChangeHandler(std::function<void()> handler) { edits().setChangeHandler(std::move(handler)); }
    // The content's UTF-8 form in the edits' byte places: its length, and bytes [at, at + count)
    // clipped to it, costing the bytes asked for rather than the page.
    virtual qint64 utf8Length() const = 0;
    virtual QByteArray utf8Range(qint64 at, qint64 count) const = 0;

    // Brackets the edits of one command so that a single undo takes them all back.
    virtual void beginUndoGroup() = 0;
    virtual void endUndoGroup() = 0;

    // Whole-content transfer for files, in UTF-8 pieces so that large pages are never copied
    // whole. Pieces end on character boundaries. The sink returns false to stop early; the
    // result is false then.
    virtual bool writeContent(const std::function<bool(QByteArrayView utf8)> &sink) const = 0;
    // Replaces the content like setText with the pieces that next() yields (an empty piece ends
    // them); sizeHint is the expected total. When next() fails (returns false) the old content
    // stays and the result is false.
    virtual bool loadContent(const std::function<bool(QByteArray &utf8)> &next, qsizetype sizeHint) = 0;

    // Searching in place, so that large pages are never copied. The first occurrence of what
    // lying wholly within [from, to) (the last one when backwards), with from and to clipped to
    // the text; nothing for an empty what. The selection stays.
    virtual TextMatch find(const QString &what, int from, int to, SearchFlags flags, bool backwards) const = 0;
    // Replaces the occurrences of what within [from, to), taken from the left without overlap, by
    // with: one undo step and one change report, none when nothing matched. The caret goes behind
    // the last replacement. Returns how many were replaced.
    virtual int replaceAll(const QString &what, const QString &with, int from, int to, SearchFlags flags) = 0;
};

// Holds a command's edits together for one undo step.
class UndoGroup
{
public:
    explicit UndoGroup(Buffer &buffer) : m_buffer(buffer) { m_buffer.beginUndoGroup(); }
    ~UndoGroup() { m_buffer.endUndoGroup(); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    Buffer &m_buffer;
};

} // namespace quorta
