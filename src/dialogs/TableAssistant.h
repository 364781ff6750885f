#pragma once

#include "text/Buffer.h"

#include <QString>

namespace quorta {

// The table assistant's settings and buttons: it inserts the pieces of an HTML table at the
// editor's caret, around the selection where a piece wraps text.
class TableAssistant
{
public:
    static inline const QString kRight = QStringLiteral("right");
    static inline const QString kLeft = QStringLiteral("left");

    // A fresh assistant: empty boxes, border "0", aligned right, no column span.
    explicit TableAssistant(Buffer &buffer);

    // The texts of the height, width and column count boxes, used as typed.
    QString height() const { return m_height; }
    void setHeight(const QString &text) { m_height = text; }
    QString width() const { return m_width; }
    void setWidth(const QString &text) { m_width = text; }
    QString colnum() const { return m_colnum; }
    void setColnum(const QString &text) { m_colnum = text; }

    // The border value's caption, the scroll bar's value as written in the markup.
    QString border() const { return m_border; }
    void setBorder(int value);

    // The alignment word, "right" or "left", set by the two option buttons.
    QString alignment() const { return m_alignment; }
    void chooseRight() { m_alignment = kRight; }
    void chooseLeft() { m_alignment = kLeft; }

    // The column span check box.
    bool span() const { return m_span; }
    void setSpan(bool checked);
    // The column count box shows while the span is checked; it keeps its text when hidden.
    bool colnumVisible() const { return m_span; }

    // The buttons: the opening tag, the closing tag, a row and a cell around the selection.
    void beginTable();
    void endTable();
    void row();
    void cell();

    // The markup that the buttons write.
    static QString openingTag(const QString &height, const QString &width, const QString &border,
                              const QString &alignment);
    static QString closingTag();
    static QString rowMarkup(const QString &selection);
    // With span, the cell names its column count as typed, an empty one included.
    static QString cellMarkup(const QString &selection, bool span, const QString &colnum);

private:
    Buffer &m_buffer;
    QString m_height;
    QString m_width;
    QString m_border = QStringLiteral("0");
    QString m_alignment;
    bool m_span = false;
    QString m_colnum;
};

} // namespace quorta
