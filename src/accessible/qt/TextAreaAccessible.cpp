/*
 * Answers Qt's text and editable text interfaces for a Scintilla editor, asking the editor by
 * message at each call. Callers count in UTF-16 units and Scintilla in bytes, so the index held by
 * AccessibleEvents converts offsets on the way in and positions on the way out. The text at,
 * before or after an offset is found by boundaries in bytes alone, then turned into text and
 * offsets by piece. Deleting, inserting and replacing all end in replaceBytes.
 */
#include "accessible/qt/TextAreaAccessible.h"

#include "text/qt/TextArea.h"
#include "accessible/qt/AccessibleEvents.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <Qsci/qsciscintillabase.h>

namespace quorta {

namespace {

// The first request for an area's accessible also creates its event sender, if there is none yet.
QAccessibleInterface *makeAccessible(TextArea *area)
{
    return new TextAreaAccessible(area, AccessibleEvents::of(*area));
}

// The offsets that go with an empty answer when there is no such piece of text.
void none(int *startOffset, int *endOffset)
{
    *startOffset = *endOffset = -1;
}

} // namespace

void TextAreaAccessible::installFactory()
{
    TextArea::setAccessibleMaker(makeAccessible);
}

TextAreaAccessible::TextAreaAccessible(QsciScintillaBase *area, AccessibleEvents &accessibility)
    : QAccessibleWidget(area, QAccessible::EditableText), m_accessibility(&accessibility)
{
}

QsciScintillaBase *TextAreaAccessible::area() const
{
    // The cast holds because the constructor takes no other kind of widget.
    return static_cast<QsciScintillaBase *>(widget());
}

long TextAreaAccessible::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return area()->SendScintilla(message, wParam, lParam);
}

// The casts to the exact interface are needed before the pointer becomes void: each base may lie
// at its own address inside this object.
void *TextAreaAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextAreaAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    // Asked at each call, so a page that turns read-only is reported as such at once.
    s.readOnly = send(QsciScintillaBase::SCI_GETREADONLY) != 0;
    s.editable = !s.readOnly;
    return s;
}

// Leaves both offsets at 0 if there is no selection of that index.
void TextAreaAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Only the ranges that hold something count, so that the index matches selectionCount().
    const long count = send(QsciScintillaBase::SCI_GETSELECTIONS);
    for (long i = 0, found = 0; i < count; ++i) {
        const long start = send(QsciScintillaBase::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i));
        const long end = send(QsciScintillaBase::SCI_GETSELECTIONNEND, static_cast<unsigned long>(i));
        // The count moves on only for ranges that are not empty. With 4 to 4, 6 to 9 and 12 to 15,
        // index 1 gives 12 to 15.
        if (start == end || found++ != selectionIndex)
            continue;
        Utf16Index &index = m_accessibility->index();
        *startOffset = index.unitsOf(start);
        *endOffset = index.unitsOf(end);
        return;
    }
}

int TextAreaAccessible::selectionCount() const
{
    const long count = send(QsciScintillaBase::SCI_GETSELECTIONS);
    int filled = 0;
    for (long i = 0; i < count; ++i)
        filled += send(QsciScintillaBase::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i))
                  != send(QsciScintillaBase::SCI_GETSELECTIONNEND, static_cast<unsigned long>(i));
    return filled;
}

void TextAreaAccessible::addSelection(int startOffset, int endOffset)
{
    // The editor has one selection, as Qt's own text widgets do: a new one takes its place.
    setSelection(0, startOffset, endOffset);
}

// Any valid index empties the whole selection and leaves the caret where it is.
void TextAreaAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex < 0 || selectionIndex >= selectionCount())
        return;
    const long caret = send(QsciScintillaBase::SCI_GETCURRENTPOS);
    send(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
}

void TextAreaAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // In line with addSelection, index 0 is the one that can be set, even while nothing is
    // selected.
    if (selectionIndex != 0)
        return;
    Utf16Index &index = m_accessibility->index();
    // The caret goes to the end offset, as in Qt's text widgets.
    send(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(index.bytesOf(startOffset)), index.bytesOf(endOffset));
}

int TextAreaAccessible::cursorPosition() const
{
    return m_accessibility->index().unitsOf(send(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void TextAreaAccessible::setCursorPosition(int position)
{
    // This also drops the selection and scrolls the caret into view.
    send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(m_accessibility->index().bytesOf(position)));
}

QString TextAreaAccessible::text(int startOffset, int endOffset) const
{
    Utf16Index &index = m_accessibility->index();
    // An end of -1 stands for the end of the text.
    if (endOffset == -1)
        endOffset = index.length();
    return index.text(startOffset, endOffset);
}

int TextAreaAccessible::characterCount() const
{
    return m_accessibility->index().length();
}

// Finds the piece of the given type around a byte position, as a start and an end that is not part
// of it. Returns false if there is none, as for a character or word at the very end of the text;
// start and end are then left as they were.
bool TextAreaAccessible::boundaries(long position, QAccessible::TextBoundaryType type, long *start, long *end) const
{
    const long length = send(QsciScintillaBase::SCI_GETLENGTH);
    const auto p = static_cast<unsigned long>(position);
    switch (type) {
    case QAccessible::CharBoundary:
        if (position >= length)
            return false;
        *start = position;
        *end = send(QsciScintillaBase::SCI_POSITIONAFTER, p);
        // Steps over a whole character: a two-byte 'é' at 4 gives 4 to 6.
        return true;
    case QAccessible::WordBoundary: {
        if (position >= length)
            return false;
        // A word, or the run of spaces or punctuation between two, within its line: Scintilla's
        // search goes backwards by the character before a position and forwards by the one after.
        const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, p);
        // The backward search starts behind the character, so that this one decides the kind of
        // run. In 'ab cd' at 3, it starts at 4 and stops at 3, while the forward search gives 5.
        // Starting at 3 would have looked at the space and given 2. The limits below keep a run of
        // line ends from reaching into other lines.
        const long after = send(QsciScintillaBase::SCI_POSITIONAFTER, p);
        *start = qMax(send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)),
                      send(QsciScintillaBase::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(after), 0));
        *end = qMin(send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1)),
                    qMax(after, send(QsciScintillaBase::SCI_WORDENDPOSITION, p, 0)));
        return true;
    }
    // Sentences are not looked for, so the three callers answer with empty text and offsets of -1.
    case QAccessible::SentenceBoundary:
        return false;
    // In the last line, the start of line + 1 is the end of the text. At the text's end this still
    // succeeds, with an empty range if the last line is empty.
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary: {
        // A source line with its line end is a paragraph, and a line unless it is wrapped.
        const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, p);
        *start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        *end = send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
        if (type == QAccessible::LineBoundary)
            screenLine(position, line, start, end);
        return true;
    }
    case QAccessible::NoBoundary:
        *start = 0;
        *end = length;
        return true;
    }
    return false;
}

// Narrows start and end, which must already hold the whole source line, to the row on screen that
// holds the position; where it cannot tell, it leaves them alone.
void TextAreaAccessible::screenLine(long position, long line, long *start, long *end) const
{
    // The caret moves along the lines on screen, and a screen reader reads the one it is on.
    // Scintilla tells a wrapped line's pieces only by their place on screen; a line it has not
    // wrapped yet (far from the visible part) stays whole.
    if (send(QsciScintillaBase::SCI_GETWRAPMODE) == QsciScintillaBase::SC_WRAP_NONE
        || send(QsciScintillaBase::SCI_WRAPCOUNT, static_cast<unsigned long>(line)) <= 1)
        return;
    const long y = send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position);
    const long height = send(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
    const long lineStart = *start;
    // The position at the left edge of the same row is where the row starts. For a line from 100
    // to 250 wrapped at 160 and 220, position 170 gives 160 here and 220 one row further down.
    const long from = send(QsciScintillaBase::SCI_POSITIONFROMPOINT, 0, y);
    // A start outside the line or behind the position cannot be this row's, so the whole line
    // stands.
    if (from < lineStart || from > position)
        return;
    const long next = send(QsciScintillaBase::SCI_POSITIONFROMPOINT, 0, y + height);
    *start = from;
    // On the line's last row, the next one belongs to another line and next is not below end, so
    // the line's own end stays.
    if (next > from && next > position && next < *end)
        *end = next;
}

QString TextAreaAccessible::piece(long start, long end, int *startOffset, int *endOffset) const
{
    Utf16Index &index = m_accessibility->index();
    *startOffset = index.unitsOf(start);
    *endOffset = index.unitsOf(end);
    return index.bytesAsText(start, end);
}

QString TextAreaAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    Utf16Index &index = m_accessibility->index();
    // An offset of -1 stands for the end of the text, here and in the two methods below.
    if (offset == -1)
        offset = index.length();
    long start = 0, end = 0;
    // The range is checked first, so boundaries is not asked about an offset outside the text.
    if (offset < 0 || offset > index.length() || !boundaries(index.bytesOf(offset), boundaryType, &start, &end)) {
        none(startOffset, endOffset);
        return {};
    }
    return piece(start, end, startOffset, endOffset);
}

QString TextAreaAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                             int *endOffset) const
{
    Utf16Index &index = m_accessibility->index();
    if (offset == -1)
        offset = index.length();
    long start = 0, end = 0;
    const long position = index.bytesOf(offset);
    if (offset < 0 || offset > index.length() || position == 0) {
        none(startOffset, endOffset);
        return {};
    }
    // The piece around the offset starts at or before it; the one before ends where it starts.
    long current = position;
    // At the end of the text there may be no piece around the offset; the search then steps back
    // from the offset itself.
    if (boundaries(position, boundaryType, &start, &end))
        current = start;
    // One character back from the start lies in the piece before. In 'ab cd' by words, offset 3
    // has 3 to 5 around it, and position 2 gives the space, 2 to 3.
    if (current == 0 || !boundaries(send(QsciScintillaBase::SCI_POSITIONBEFORE, static_cast<unsigned long>(current)),
                                    boundaryType, &start, &end)) {
        none(startOffset, endOffset);
        return {};
    }
    return piece(start, end, startOffset, endOffset);
}

QString TextAreaAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                            int *endOffset) const
{
    Utf16Index &index = m_accessibility->index();
    if (offset == -1)
        offset = index.length();
    long start = 0, end = 0;
    // The first call finds the piece around the offset, the second the one that starts at its end.
    // In 'ab cd' by words, offset 0 gives 0 to 2, then 2 to 3. A piece that reaches the end of the
    // text has none after it.
    if (offset < 0 || offset > index.length()
        || !boundaries(index.bytesOf(offset), boundaryType, &start, &end)
        || end >= send(QsciScintillaBase::SCI_GETLENGTH) || !boundaries(end, boundaryType, &start, &end)) {
        none(startOffset, endOffset);
        return {};
    }
    return piece(start, end, startOffset, endOffset);
}

// The rectangle in screen coordinates, with the width taken from where the next character starts.
QRect TextAreaAccessible::characterRect(int offset) const
{
    const auto position = static_cast<unsigned long>(m_accessibility->index().bytesOf(offset));
    const long x = send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, long(position));
    const long y = send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, long(position));
    const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    const int height = int(send(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    const auto next = static_cast<unsigned long>(send(QsciScintillaBase::SCI_POSITIONAFTER, position));
    long width = 0;
    // The next character's x is of use only in the same row; after a line end or a wrap it starts
    // again at the left.
    if (next > position && send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, long(next)) == y)
        width = send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, long(next)) - x;
    // At a row's last character or the end of the text there is no width to measure, so an average
    // one keeps the rectangle from being empty.
    if (width <= 0)
        width = QFontMetrics(area()->font()).averageCharWidth();
    const QPoint topLeft = area()->viewport()->mapToGlobal(QPoint(int(x), int(y)));
    return QRect(topLeft, QSize(int(width), height));
}

int TextAreaAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint p = area()->viewport()->mapFromGlobal(point);
    const long position = send(QsciScintillaBase::SCI_CHARPOSITIONFROMPOINTCLOSE, static_cast<unsigned long>(p.x()), p.y());
    // Scintilla gives -1 for a point that is not close to a character, and that must not reach the
    // index.
    return position < 0 ? -1 : m_accessibility->index().unitsOf(position);
}

void TextAreaAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Utf16Index &index = m_accessibility->index();
    // Scintilla takes the less important end first: if the range does not fit, the start is what
    // stays visible.
    send(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(index.bytesOf(endIndex)), index.bytesOf(startIndex));
}

QString TextAreaAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // Colouring is no attribute of the text itself: the whole page is one plain run.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Replaces a range of bytes as one undo step. It works through Scintilla's target, so the user's
// selection is not needed for it.
void TextAreaAccessible::replaceBytes(long from, long to, const QString &text)
{
    if (send(QsciScintillaBase::SCI_GETREADONLY))
        return;
    // Like pasted text, what an assistive technology inserts gets the page's CR LF line ends.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // The pair comes first in the pattern, so CR LF is matched as one line end and not doubled.
    // 'a\nb' becomes four bytes.
    QString converted = text;
    converted.replace(lineEnd, QStringLiteral("\r\n"));
    const QByteArray utf8 = converted.toUtf8();
    send(QsciScintillaBase::SCI_BEGINUNDOACTION);
    send(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    // The length is passed along, so the text need not end at a zero byte. It counts UTF-8 bytes,
    // not characters.
    area()->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    send(QsciScintillaBase::SCI_ENDUNDOACTION);
}

void TextAreaAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TextAreaAccessible::insertText(int offset, const QString &text)
{
    // An empty range at the offset makes the replacement a plain insertion.
    replaceText(offset, offset, text);
}

void TextAreaAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    Utf16Index &index = m_accessibility->index();
    // A start equal to the length is allowed, so that text can be added at the end.
    if (startOffset < 0 || endOffset < startOffset || startOffset > index.length())
        return;
    replaceBytes(index.bytesOf(startOffset), index.bytesOf(endOffset), text);
}

} // namespace quorta
