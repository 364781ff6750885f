#pragma once

#include "text/Buffer.h"

#include <QString>

namespace quorta {

// Stands in for the buffer while a page is read, so that a page the text area cannot hold is
// refused before the buffer changes, and lines too long to lay out are broken on their way in.
class PageGuard final : public Buffer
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

    // availableBytes < 0: the free memory is unknown and not checked.
    PageGuard(Buffer &buffer, const QString &path, qint64 availableBytes = availableMemory());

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

    QString text() const override { return m_buffer.text(); }
    void setText(const QString &text) override { m_buffer.setText(text); }
    int length() const override { return m_buffer.length(); }
    QString textRange(int start, int count) const override { return m_buffer.textRange(start, count); }
    int selStart() const override { return m_buffer.selStart(); }
    bool setSelStart(int pos) override { return m_buffer.setSelStart(pos); }
    int selLength() const override { return m_buffer.selLength(); }
    bool setSelLength(int count) override { return m_buffer.setSelLength(count); }
    QString selText() const override { return m_buffer.selText(); }
    void setSelText(const QString &text) override { m_buffer.setSelText(text); }
    int lineCount() const override { return m_buffer.lineCount(); }
    int lineAt(int pos) const override { return m_buffer.lineAt(pos); }
    int lineStart(int line) const override { return m_buffer.lineStart(line); }
    int lineEnd(int line) const override { return m_buffer.lineEnd(line); }
    bool setFocus() override { return m_buffer.setFocus(); }
    bool isVisible() const override { return m_buffer.isVisible(); }
    void setVisible(bool visible) override { m_buffer.setVisible(visible); }
    void setSize(int width, int height) override { m_buffer.setSize(width, height); }
    EditFeed &edits() override { return m_buffer.edits(); }
    qint64 utf8Length() const override { return m_buffer.utf8Length(); }
    QByteArray utf8Range(qint64 at, qint64 count) const override { return m_buffer.utf8Range(at, count); }
    TextMatch find(const QString &what, int from, int to, SearchFlags flags, bool backwards) const override
    {
        return m_buffer.find(what, from, to, flags, backwards);
    }
    int replaceAll(const QString &what, const QString &with, int from, int to, SearchFlags flags) override
    {
        return m_buffer.replaceAll(what, with, from, to, flags);
    }
    void beginUndoGroup() override { m_buffer.beginUndoGroup(); }
    void endUndoGroup() override { m_buffer.endUndoGroup(); }
    bool writeContent(const std::function<bool(QByteArrayView utf8)> &sink) const override
    {
        return m_buffer.writeContent(sink);
    }
    bool loadContent(const std::function<bool(QByteArray &utf8)> &next, qsizetype sizeHint) override;

private:
    bool fits(qint64 bytes, bool utf8);
    static qsizetype breaksAhead(const QString &path);

    Buffer &m_buffer;
    QString m_path;
    qint64 m_available;
    QString m_refusal;
    bool m_brokeLines = false;
    qsizetype m_longestLine = 0;
    qsizetype m_addedBytes = 0;
};

} // namespace quorta
