#pragma once

#include "text/Buffer.h"

namespace quorta {

class TextArea;
class Utf8Search;

// The buffer over the real text area. Scintilla holds the only copy of the text, in UTF-8;
// positions are translated to UTF-16 through the text area's index, edits told through its feed.
class ScintillaBuffer final : public Buffer
{
public:
    // Size of the pieces writeContent() hands out, before trimming to a character boundary.
    static constexpr qsizetype kPieceBytes = qsizetype(1) << 20;

    explicit ScintillaBuffer(TextArea &area);
    ~ScintillaBuffer() override;
    ScintillaBuffer(const ScintillaBuffer &) = delete;
    ScintillaBuffer &operator=(const ScintillaBuffer &) = delete;

    QString text() const override;
    void setText(const QString &text) override;
    int length() const override;
    QString textRange(int start, int count) const override;

    int selStart() const override;
    bool setSelStart(int pos) override;
    int selLength() const override;
    bool setSelLength(int count) override;
    QString selText() const override;
    void setSelText(const QString &text) override;

    int lineCount() const override;
    int lineAt(int pos) const override;
    int lineStart(int line) const override;
    int lineEnd(int line) const override;

    bool setFocus() override;
    bool isVisible() const override;
    void setVisible(bool visible) override;
    void setSize(int width, int height) override;

    EditFeed &edits() override;
    qint64 utf8Length() const override
    {
        settle();
        return byteLength();
    }
    QByteArray utf8Range(qint64 at, qint64 count) const override;
    void beginUndoGroup() override;
    void endUndoGroup() override;

    bool writeContent(const std::function<bool(QByteArrayView utf8)> &sink) const override;
    bool loadContent(const std::function<bool(QByteArray &utf8)> &next, qsizetype sizeHint) override;

    TextMatch find(const QString &what, int from, int to, SearchFlags flags, bool backwards) const override;
    int replaceAll(const QString &what, const QString &with, int from, int to, SearchFlags flags) override;

private:
    // Byte position of a UTF-16 position in [0, length()]. A position inside a surrogate pair
    // cannot exist in UTF-8; it goes to the pair's start, or its end with roundUp.
    long toBytes(int pos, bool roundUp = false) const;
    int toUtf16(long bytes) const;
    long byteLength() const;
    // Every read of the content comes after the edits before it are told.
    void settle() const;
    void replaceBytes(long from, long to, const QByteArray &utf8);
    // Shows the document and drops one reference to it.
    void attachDocument(void *document);
    // Byte range [start, end) of a match; start -1 for none.
    struct ByteMatch
    {
        long start = -1;
        long end = -1;
    };
    // The document's bytes for Utf8Search.
    std::function<const char *(qint64, qint64)> pieces() const;
    ByteMatch searchBytes(const Utf8Search &what, long from, long to, bool wholeWord, bool backwards) const;
    bool standsAlone(long start, long end) const;

    TextArea &m_area;
    bool m_stylesNone = false;
};

} // namespace quorta
