#pragma once

#include "text/Buffer.h"

namespace quorta {

// The buffer without a window, for tests and for logic that runs headless.
class MemoryBuffer final : public Buffer
{
public:
    QString text() const override { return m_text; }
    void setText(const QString &text) override;
    int length() const override { return int(m_text.size()); }
    QString textRange(int start, int count) const override;

    int selStart() const override { return m_selStart; }
    bool setSelStart(int pos) override;
    int selLength() const override { return m_selLength; }
    bool setSelLength(int count) override;
    QString selText() const override { return m_text.mid(m_selStart, m_selLength); }
    void setSelText(const QString &text) override;

    // Walks the text: this buffer serves tests only.
    int lineCount() const override;
    int lineAt(int pos) const override;
    int lineStart(int line) const override;
    int lineEnd(int line) const override;

    bool setFocus() override;
    bool isVisible() const override { return m_visible; }
    void setVisible(bool visible) override;
    void setSize(int width, int height) override;

    EditFeed &edits() override { return m_feed; }
    qint64 utf8Length() const override { return m_text.toUtf8().size(); }
    QByteArray utf8Range(qint64 at, qint64 count) const override { return m_text.toUtf8().mid(at, count); }
    void beginUndoGroup() override { ++m_undoDepth; }
    void endUndoGroup() override { --m_undoDepth; }

    bool writeContent(const std::function<bool(QByteArrayView utf8)> &sink) const override;
    bool loadContent(const std::function<bool(QByteArray &utf8)> &next, qsizetype sizeHint) override;

    TextMatch find(const QString &what, int from, int to, SearchFlags flags, bool backwards) const override;
    int replaceAll(const QString &what, const QString &with, int from, int to, SearchFlags flags) override;

    // Test observations.
    bool hasFocus() const { return m_focused; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int undoDepth() const { return m_undoDepth; }

private:
    bool insidePair(int pos) const;
    // Where the line end at or after from starts (the length when there is none), and where it ends.
    int nextLineEnd(int from) const;
    int afterLineEnd(int at) const;

    // Replaces count characters at start and tells the feed.
    void replace(int start, int count, const QString &with);

    QString m_text;
    int m_selStart = 0;
    int m_selLength = 0;
    bool m_visible = false;
    bool m_focused = false;
    int m_width = 0;
    int m_height = 0;
    int m_undoDepth = 0;
    EditFeed m_feed;
};

} // namespace quorta
