#include "text/qt/TextArea.h"

#include "text/qt/LongLineSettings.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerhtml.h>

#include <algorithm>

namespace quorta {

namespace {

constexpr int kUndoKey = (Qt::ALT | Qt::Key_Backspace).toCombined();
constexpr int kRedoKey = (Qt::CTRL | Qt::Key_Y).toCombined();
// Scintilla keeps keyword sets 0..8 per lexer instance.
constexpr int kKeywordSets = 9;

TextArea::AccessibleMaker g_accessibleMaker = nullptr;

QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
    auto *area = qobject_cast<TextArea *>(object);
    if (!area)
        return nullptr;
    if (g_accessibleMaker)
        return g_accessibleMaker(area);
    return new QAccessibleWidget(area, QAccessible::EditableText);
}

int combined(const QKeySequence &seq)
{
    return seq.isEmpty() ? 0 : seq[0].toCombined();
}

// What the input watchers hear of.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// The completion list's separators: characters no entry holds, the second so that no entry is
// taken for one with an image number.
constexpr char kListSeparator = '\n';
constexpr char kListTypeSeparator = '\x1f';

} // namespace

void TextArea::setAccessibleMaker(AccessibleMaker maker)
{
    g_accessibleMaker = maker;
}

TextArea::TextArea(QWidget *parent) : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("Text1"));
    // Qt asks the factory installed last first; QScintilla installs its own with the first
    // QScintilla widget, so this one, installed once the first text area is built, comes before.
    static const bool installed = (QAccessible::installFactory(accessibleFactory), true);
    Q_UNUSED(installed);
    // Shown annotations make Scintilla lay out every wrapped line whenever the styles are
    // cleared or the document changes; the program has none to show.
    setAnnotationDisplay(AnnotationHidden);

    m_font = QFont(QStringLiteral("Times New Roman"), 12);
    m_font.setWeight(QFont::Normal);
    m_font.setItalic(false);
    QsciScintilla::setFont(m_font);

    // The lexer only colours: every style gets the same face, size and weight, so that
    // wrapping and the caret do not jump while the user types a tag.
    m_lexer = new QsciLexerHTML(this);
    m_lexer->setDefaultFont(m_font);
    m_lexer->setFont(m_font, -1);
    setLexer(m_lexer);

    // Pasted and dropped text gets CR LF; loaded text is never converted.
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1UL);

    wrapAtWords();
    SendScintilla(SCI_SETHSCROLLBAR, 0UL);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const int margins = int(SendScintilla(SCI_GETMARGINS));
    for (int m = 0; m < margins; ++m) {
        setMarginLineNumbers(m, false);
        setMarginWidth(m, 0);
    }

    // The "after" notifications would make QScintilla count the characters from the start of the
    // text on every edit, for its own accessible; the "before" ones are all the program needs.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
    applyLongLineSettings(*this);
    configureDocument();
}

TextArea::~TextArea()
{
    emit destroying();
}

void TextArea::configureDocument()
{
    // No UTF-16 line index of Scintilla's: it counts the whole text on every load; the text
    // area's own index (Utf16Index) counts on demand.
    setUtf8(true);
    setEolMode(EolWindows);
    // A document made by a loader collects no undo.
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    if (!m_large)
        applyLexerToDocument();
}

void TextArea::applyLexerToDocument()
{
    // The lexer choice, its keywords and properties live in the document; the styles live in
    // the view and survive. Unlike setLexer() this leaves the styling to Scintilla's lazy
    // pass instead of colouring the whole page at once.
    SendScintilla(SCI_SETLEXERLANGUAGE, m_lexer->lexer());
    for (int k = 0; k < kKeywordSets; ++k) {
        const char *words = (k == 0 && !m_markupWords.isEmpty()) ? m_markupWords.constData() : m_lexer->keywords(k + 1);
        SendScintilla(SCI_SETKEYWORDS, static_cast<unsigned long>(k), words ? words : "");
    }
    m_lexer->refreshProperties();
}

void TextArea::setMarkupWords(const QByteArray &words)
{
    m_markupWords = words;
    if (!m_large)
        applyLexerToDocument();
}

void TextArea::wrapAtWords()
{
    setWrapMode(WrapWord);
    // QScintilla would keep the layout of every line once wrapped, which grows with the page;
    // the visible page is what typing needs.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
}

void TextArea::setLargeDocumentMode(bool on)
{
    if (on == m_large)
        return;
    m_large = on;
    // Only the document's lexing stops; the view keeps the colour styles, so that colouring can
    // come back lazily for the next page instead of all at once through setLexer().
    if (on) {
        SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_NULL));
        // Wrap goes first: clearing the styles of a wrapped page lays out every line.
        setWrapMode(WrapNone);
        SendScintilla(SCI_CLEARDOCUMENTSTYLE);
        // Without wrapping long lines need a way to be reached with the mouse.
        SendScintilla(SCI_SETHSCROLLBAR, 1UL);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        applyLexerToDocument();
        wrapAtWords();
        SendScintilla(SCI_SETHSCROLLBAR, 0UL);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    emit largeDocumentModeChanged(on);
}

void TextArea::removeKeyBindings(const QList<QKeySequence> &keys)
{
    for (const QKeySequence &seq : keys) {
        const int key = combined(seq);
        if (key && !m_freedKeys.contains(key))
            m_freedKeys.append(key);
    }

    const QList<QsciCommand *> &commands = standardCommands()->commands();
    for (QsciCommand *cmd : commands) {
        if (cmd->key() && m_freedKeys.contains(cmd->key()))
            cmd->setKey(0);
        if (cmd->alternateKey() && m_freedKeys.contains(cmd->alternateKey()))
            cmd->setAlternateKey(0);
    }

    // Undo and redo must stay reachable from the keyboard. The context menu shows only the
    // primary key, so a surviving alternate moves up.
    const auto keepReachable = [this](QsciCommand::Command id, int fallback) {
        QsciCommand *cmd = standardCommands()->find(id);
        if (!cmd || cmd->key())
            return;
        int key = cmd->alternateKey();
        if (!key && !m_freedKeys.contains(fallback))
            key = fallback;
        if (!key)
            return;
        // Unbinding the alternate clears its Scintilla key, so it goes before the rebinding.
        cmd->setAlternateKey(0);
        cmd->setKey(key);
    };
    keepReachable(QsciCommand::Undo, kUndoKey);
    keepReachable(QsciCommand::Redo, kRedoKey);
}

void TextArea::addToolTipProvider(const void *owner, ToolTipProvider provider)
{
    m_toolTips.add(owner, 0, std::move(provider));
}

void TextArea::addMenuProvider(const void *owner, MenuProvider provider)
{
    m_menus.add(owner, 0, std::move(provider));
}

void TextArea::addKeyHook(const void *owner, KeyHookOrder order, KeyHook hook)
{
    m_keys.add(owner, int(order), std::move(hook));
}

void TextArea::addInputWatcher(const void *owner, InputWatcher watcher)
{
    m_inputs.add(owner, 0, std::move(watcher));
}

void TextArea::removeHooks(const void *owner)
{
    m_toolTips.remove(owner);
    m_menus.remove(owner);
    m_keys.remove(owner);
    m_inputs.remove(owner);
}

QMenu *TextArea::contextMenuFor(int position)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu || m_menus.isEmpty())
        return menu;
    QAction *standard = menu->actions().value(0);
    m_menus.each([&](const MenuProvider &provider) {
        const QList<QAction *> entries = provider(*menu, position);
        if (entries.isEmpty())
            return;
        menu->insertActions(standard, entries);
        if (standard)
            menu->insertSeparator(standard);
    });
    return menu;
}

void TextArea::contextMenuEvent(QContextMenuEvent *e)
{
    // As QScintilla's own, with the place under the mouse (or the caret, for the menu key).
    if (!contextMenuNeeded(e->x(), e->y()))
        return;
    const long byte = e->reason() == QContextMenuEvent::Mouse
                          ? long(SendScintilla(SCI_POSITIONFROMPOINT, e->x(), e->y()))
                          : long(SendScintilla(SCI_GETCURRENTPOS));
    QMenu *menu = contextMenuFor(m_index.unitsOf(byte));
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

bool TextArea::event(QEvent *e)
{
    const QEvent::Type type = e->type();
    tellInput(type);
    if (type == QEvent::KeyPress) {
        const auto &key = *static_cast<const QKeyEvent *>(e);
        if (m_keys.any([&key](const KeyHook &hook) { return hook(key); }))
            return true;
        if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !isCompletionListActive()) {
            // Enter writes the page's own line end; what else writes line ends keeps CR LF.
            setEolMode(pageLineEnd());
            const bool taken = QsciScintilla::event(e);
            setEolMode(EolWindows);
            return taken;
        }
    } else if (type == QEvent::ShortcutOverride) {
        // QScintilla claims every key its command set knows and every plain character before the
        // shortcut map sees it; freed keys must reach the window's actions instead.
        auto *ke = static_cast<QKeyEvent *>(e);
        const int key = ke->key() | int(ke->modifiers() & ~Qt::KeypadModifier);
        if (m_freedKeys.contains(key)) {
            ke->ignore();
            return false;
        }
    }
    return QsciScintilla::event(e);
}

bool TextArea::viewportEvent(QEvent *e)
{
    const QEvent::Type type = e->type();
    tellInput(type);
    if (type == QEvent::Resize)
        emit viewportResizing();
    else if (type == QEvent::ToolTip && !m_toolTips.isEmpty()) {
        showToolTip(static_cast<QHelpEvent *>(e));
        return true;
    }
    return QsciScintilla::viewportEvent(e);
}

void TextArea::tellInput(QEvent::Type type)
{
    if (isInput(type))
        m_inputs.each([type](const InputWatcher &watcher) { watcher(type); });
}

void TextArea::showToolTip(QHelpEvent *e)
{
    // Only over a character: past a line's end or below the text is no mark.
    const long byte = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, e->pos().x(), e->pos().y());
    QString text;
    if (byte >= 0) {
        const int position = m_index.unitsOf(byte);
        m_toolTips.any([&](const ToolTipProvider &provider) {
            text = provider(position);
            return !text.isEmpty();
        });
    }
    if (text.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(e->globalPos(), text, viewport());
    }
}

void TextArea::centreCaretLine()
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long height = std::max<long>(1, SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    // A wrapped line shows the caret on one of its rows.
    const long row = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line))
                     + (pointOf(caret).y() - pointOf(lineStart).y()) / height;
    const long rows = SendScintilla(SCI_LINESONSCREEN);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max<long>(0, row - rows / 2)));
    ensureCursorVisible();
}

QsciScintilla::EolMode TextArea::pageLineEnd() const
{
    // The first line's end stands for the page; one without any takes CR LF, as a new page.
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, 0UL);
    const int first = int(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(end)));
    if (first == '\n')
        return EolUnix;
    if (first == '\r' && SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(end + 1)) != '\n')
        return EolMac;
    return EolWindows;
}

qint64 TextArea::byteLength() const
{
    return m_index.byteLength();
}

QPoint TextArea::pointOf(long byte) const
{
    return {int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, byte)),
            int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, byte))};
}

QPoint TextArea::caretOnScreen() const
{
    return viewport()->mapToGlobal(pointOf(SendScintilla(SCI_GETCURRENTPOS)));
}

int TextArea::positionAt(const QPoint &at) const
{
    return m_index.unitsOf(SendScintilla(SCI_POSITIONFROMPOINT, at.x(), at.y()));
}

std::pair<int, int> TextArea::shownRange() const
{
    // The corners of the text's part of the viewport; a point past a line's end gives its end.
    // Below the text's last line Scintilla answers the text's end, so the lower corner is taken
    // no lower than the end's own line (on a page of one line, its top).
    const QRect shown = viewport()->rect();
    const long endY = SendScintilla(SCI_POINTYFROMPOSITION, 0UL, byteLength());
    return {positionAt({0, 0}), positionAt({shown.right(), int(std::clamp<long>(endY, 0, shown.bottom()))})};
}

void TextArea::showCompletionList(const QStringList &entries, const QString &typed, bool ignoreCase, int rows,
                                  bool ownOrder)
{
    QByteArray list;
    for (const QString &entry : entries) {
        if (!list.isEmpty())
            list += kListSeparator;
        list += entry.toUtf8();
    }
    SendScintilla(SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(kListSeparator));
    SendScintilla(SCI_AUTOCSETTYPESEPARATOR, static_cast<unsigned long>(kListTypeSeparator));
    SendScintilla(SCI_AUTOCSETIGNORECASE, ignoreCase ? 1UL : 0UL);
    SendScintilla(SCI_AUTOCSETORDER, static_cast<unsigned long>(ownOrder ? SC_ORDER_CUSTOM : SC_ORDER_PRESORTED));
    SendScintilla(SCI_AUTOCSETAUTOHIDE, 1UL);
    SendScintilla(SCI_AUTOCSETCHOOSESINGLE, 0UL);
    SendScintilla(SCI_AUTOCSETDROPRESTOFWORD, 0UL);
    SendScintilla(SCI_AUTOCSETMAXHEIGHT, static_cast<unsigned long>(rows));
    // No character ends the list by itself, not even a blank: entries may hold one.
    SendScintilla(SCI_AUTOCSTOPS, "");
    SendScintilla(SCI_AUTOCSHOW, static_cast<unsigned long>(typed.toUtf8().size()), list.constData());
}

void TextArea::cancelCompletionList()
{
    SendScintilla(SCI_AUTOCCANCEL);
}

bool TextArea::isCompletionListActive() const
{
    return SendScintilla(SCI_AUTOCACTIVE);
}

} // namespace quorta
