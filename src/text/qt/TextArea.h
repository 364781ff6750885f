#pragma once

#include "text/qt/TextAreaEdits.h"
#include "text/qt/Utf16Index.h"

#include <QFont>
#include <QKeySequence>
#include <QList>
#include <Qsci/qsciscintilla.h>
#include <functional>

class QAccessibleInterface;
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

    // Above this many bytes a page stays responsive only without wrapping and colouring
    // (measured in bench/). Long lines are not a reason: their cost is the same either way.
    static constexpr qsizetype kLargeDocumentBytes = qsizetype(8) << 20;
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

    // Lets a feature put entries in front of the context menu's standard ones: it is given the
    // menu and the place (buffer units) the menu is for.
    using ContextMenuFiller = std::function<void(QMenu &menu, int position)>;
    void setContextMenuFiller(ContextMenuFiller filler) { m_menuFiller = std::move(filler); }
    // The context menu for a place in the text; the caller owns it.
    QMenu *contextMenuFor(int position);

signals:
    void largeDocumentModeChanged(bool on);
    // While the index and the edit feed still exist: children that listen to them leave now, as
    // they themselves go only after them.
    void destroying();

protected:
    bool event(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void applyLexerToDocument();
    void wrapAtWords();

    QsciLexerHTML *m_lexer = nullptr;
    QFont m_font;
    QList<int> m_freedKeys;
    bool m_large = false;
    QByteArray m_markupWords;
    ContextMenuFiller m_menuFiller;
    Utf16Index m_index{*this};
    TextAreaEdits m_edits{*this, m_index};
};

} // namespace quorta
