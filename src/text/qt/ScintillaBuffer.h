#pragma once

#include "text/Buffer.h"
#include "text/qt/LineEndWatch.h"

#include <QMetaObject>
#include <QObject>

namespace quorta {

class TextArea;
class Utf8Search;

// The buffer over the real text area. Scintilla holds the only copy of the text, in UTF-8;
// positions are translated to UTF-16 through its line character index.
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

    // This buffer's translation, for what addresses the same text area in its units (marks).
    long bytePosition(int pos, bool roundUp = false) const { return toBytes(pos, roundUp); }
    int utf16Position(long bytes) const { return toUtf16(bytes); }

    bool setFocus() override;
    bool isVisible() const override;
    void setVisible(bool visible) override;
    void setSize(int width, int height) override;

    void setChangeHandler(std::function<void()> handler) override { m_onChange = std::move(handler); }
    void setEditListener(EditListener *listener) override
    {
        tellPendingInsert();
        m_listener = listener;
    }
    qint64 utf8Length() const override
    {
        tellPendingInsert();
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
    void replaceBytes(long from, long to, const QByteArray &utf8);
    // Shows the document and drops one reference to it.
    void attachDocument(void *document);
    void changed();
    void tellEdit(int type, long pos, long length);
    void tellPendingInsert() const;
    char byteAt(long pos) const;
    void noteLineEndChange(int type, long pos, long length);
    void refreshIndex() const;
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
    QMetaObject::Connection m_modified;
    std::function<void()> m_onChange;
    EditListener *m_listener = nullptr;
    int m_quiet = 0;
    // While the content is replaced whole, the listener hears of it once, at the end.
    int m_replacing = 0;
    // An insertion that has not been told yet (length -1: none).
    mutable long m_pendingAt = 0;
    mutable long m_pendingLength = -1;
    bool m_pendingPosted = false;
    // Lives as long as this, so that a posted telling never reaches a buffer that is gone.
    QObject m_pendingContext;
    bool m_stylesNone = false;
    LineEndWatch m_lineEnds;
};

} // namespace quorta
