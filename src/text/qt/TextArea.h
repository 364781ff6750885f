#pragma once

#include "text/HookList.h"
#include "text/KeyHookOrder.h"
#include "text/PageLimits.h"
#include "text/qt/TextAreaEdits.h"
#include "text/qt/Utf16Index.h"

#include <QEvent>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <Qsci/qsciscintilla.h>
#include <functional>
#include <utility>

class QAccessibleInterface;
class QAction;
class QHelpEvent;
class QKeyEvent;
class QMenu;
class QsciLexerHTML;

namespace quorta {

// The page's source text as the user sees and types it: UTF-8 inside, CR LF line ends, HTML
// colouring in one serif font, wrapped at words.
class TextArea : public QsciScintilla
{
    Q_OBJECT

public:
    explicit TextArea(QWidget *parent = nullptr);
    ~TextArea() override;

    // Makes the accessible of a text area. Until one is set, a plain one answers: QScintilla's
    // own would count the characters from the start of the text at every caret move, listened
    // to or not. Set it before the first text area exists, as Qt keeps a widget's first one.
    using AccessibleMaker = QAccessibleInterface *(*)(TextArea *area);
    static void setAccessibleMaker(AccessibleMaker maker);

    // Frees these keys from QScintilla's own bindings so that the window's menu shortcuts get
    // them while the text area has the focus. Undo and redo keep a key of their own.
    void removeKeyBindings(const QList<QKeySequence> &keys);

    // Above this many bytes a page stays responsive only without wrapping and colouring (see
    // PageLimits.h). Long lines are not a reason: their cost is the same either way.
    static constexpr qsizetype kLargeDocumentBytes = qsizetype(pageLimits::kLargeDocumentBytes);
    static bool needsLargeDocumentMode(qsizetype bytes) { return bytes > kLargeDocumentBytes; }

    // Very large pages stay responsive without wrapping and colouring.
    void setLargeDocumentMode(bool on);
    bool isLargeDocumentMode() const { return m_large; }

    // Applies what Scintilla keeps per document rather than per view; needed after the
    // document underneath has been replaced. Leaves the undo history empty.
    void configureDocument();

    // The one UTF-16 translation of the text, and the one feed of its edits.
    Utf16Index &index() { return m_index; }
    TextAreaEdits &edits() { return m_edits; }

    // Replaces the HTML lexer's own (HTML 4) element and attribute names with these, blank
    // separated, for this and every later document.
    void setMarkupWords(const QByteArray &words);

    const QFont &textFont() const { return m_font; }
    QsciLexerHTML *htmlLexer() const { return m_lexer; }

    // The features' hooks, so that none of them filters the text area's events. Each is added
    // under an owner, whose hooks removeHooks() takes away again.

    // The tooltip for a place (buffer units) under the mouse, or an empty text for none; the
    // providers are asked in the order added, and the first text shows.
    using ToolTipProvider = std::function<QString(int position)>;
    void addToolTipProvider(const void *owner, ToolTipProvider provider);
    // Entries (children of the menu) for the context menu at a place; each provider's, in the
    // order added, go in front of the standard ones, a separator after each.
    using MenuProvider = std::function<QList<QAction *>(QMenu &menu, int position)>;
    void addMenuProvider(const void *owner, MenuProvider provider);
    // Sees a key press before the text area does; true takes the key. Asked in their order.
    using KeyHook = std::function<bool(const QKeyEvent &key)>;
    void addKeyHook(const void *owner, KeyHookOrder order, KeyHook hook);
    // Told of the user's input (ShortcutOverride, KeyPress, InputMethod, MouseButtonPress or
    // Wheel, on the text area or its viewport) before anything else sees it, taken or not.
    using InputWatcher = std::function<void(QEvent::Type type)>;
    void addInputWatcher(const void *owner, InputWatcher watcher);
    void removeHooks(const void *owner);

    // The context menu for a place in the text; the caller owns it.
    QMenu *contextMenuFor(int position);

    // Scrolls the caret's line into the middle of the text area.
    void centreCaretLine();
    // The line end the page uses, as its first line ends (CR LF for a page of one line).
    EolMode pageLineEnd() const;
    // The text's length in bytes, read at once: no waiting edit is told first.
    qint64 byteLength() const;
    // Where the caret is drawn, in global coordinates.
    QPoint caretOnScreen() const;
    // The place (buffer units) nearest a point of the viewport; past a line's end, its end.
    int positionAt(const QPoint &at) const;
    // The first and the end place (buffer units) on screen.
    std::pair<int, int> shownRange() const;

    // Scintilla's completion list at the caret, its entries in this order; typed is the part
    // before the caret that the list matches. The chosen entry comes through SCN_AUTOCSELECTION.
    // Entries in their own order (ownOrder) need not be sorted: typing picks the first that fits;
    // otherwise they are sorted as the list compares them.
    void showCompletionList(const QStringList &entries, const QString &typed, bool ignoreCase, int rows,
                            bool ownOrder = false);
    void cancelCompletionList();
    bool isCompletionListActive() const;

signals:
    void largeDocumentModeChanged(bool on);
    // The viewport is about to take another size: a long line may show more or less of itself.
    void viewportResizing();
    // While the index and the edit feed still exist: children that listen to them leave now, as
    // they themselves go only after them.
    void destroying();

protected:
    bool event(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void applyLexerToDocument();
    void wrapAtWords();
    // The input watchers hear of a key, a press or the wheel, on the area or its viewport.
    void tellInput(QEvent::Type type);
    void showToolTip(QHelpEvent *e);
    QPoint pointOf(long byte) const;

    QsciLexerHTML *m_lexer = nullptr;
    QFont m_font;
    QList<int> m_freedKeys;
    bool m_large = false;
    QByteArray m_markupWords;
    HookList<ToolTipProvider> m_toolTips;
    HookList<MenuProvider> m_menus;
    HookList<KeyHook> m_keys;
    HookList<InputWatcher> m_inputs;
    Utf16Index m_index{*this};
    TextAreaEdits m_edits{*this, m_index};
};

} // namespace quorta
