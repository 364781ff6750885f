#pragma once

#include <QAccessibleWidget>
#include <QPointer>

class QsciScintillaBase;

namespace quorta {

class AccessibleEvents;

// What a screen reader sees of the text area: its text, caret and selection in UTF-16 offsets,
// read range by range through the UTF-16 line index, and edits of one undo step each.
class TextAreaAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface
{
public:
    TextAreaAccessible(QsciScintillaBase *area, AccessibleEvents &accessibility);

    // Answers for every text area from now on, in place of QScintilla's own accessible, which
    // counts the characters from the start of the text on every query.
    static void installFactory();

    using QAccessibleWidget::text;
    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QsciScintillaBase *area() const;
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // The byte range of the piece of that kind around the character at position; false when
    // there is none.
    bool boundaries(long position, QAccessible::TextBoundaryType type, long *start, long *end) const;
    // Narrows a source line to its line on screen around position when it is wrapped.
    void screenLine(long position, long line, long *start, long *end) const;
    QString piece(long start, long end, int *startOffset, int *endOffset) const;
    void replaceBytes(long from, long to, const QString &text);

    QPointer<AccessibleEvents> m_accessibility;
};

} // namespace quorta
