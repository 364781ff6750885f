#include "tags/qt/TagAssist.h"

#include "tags/CssColouring.h"
#include "tags/LexerWords.h"
#include "tags/PairRename.h"
#include "tags/TagCloser.h"
#include "tags/TagMatcher.h"
#include "text/Buffer.h"
#include "text/Marks.h"
#include "text/qt/TextArea.h"

#include <QColor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStringList>

namespace quorta {

namespace {

// Long enough that holding a key does not search on every repeat.
constexpr int kMarkPauseMs = 60;
constexpr int kListRows = 12;
// A page's custom elements the lexer is told of; a name cut between two pieces is in the next.
constexpr qsizetype kMaxCustomElements = 500;
constexpr qint64 kNameOverlap = 64;

// Whether the letter at pos may begin a CSS property's name or value: it follows '{', ';', ':',
// ',', '(' or a quote, blanks between. A cheap look, so that words in text ask no more.
bool beginsCssName(const Buffer &buffer, int pos)
{
    constexpr int kLook = 16;
    const int from = std::max(0, pos - kLook);
    const QString before = buffer.textRange(from, pos - from);
    for (qsizetype i = before.size() - 1; i >= 0; --i) {
        const QChar c = before[i];
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            continue;
        return QStringView(u"{;:,(\"'").contains(c);
    }
    return false;
}

} // namespace

TagAssist::TagAssist(TextArea &area, Buffer &buffer, Marks &marks, std::function<void(const QString &)> note)
    : m_area(area), m_buffer(buffer), m_marks(marks), m_note(std::move(note)), m_rename(std::make_unique<PairRename>())
{
    m_area.addKeyHook(this, KeyHookOrder::Completion, [this](const QKeyEvent &key) {
        if (key.key() != Qt::Key_Space || !(key.modifiers() & Qt::ControlModifier))
            return false;
        complete();
        return true;
    });
    m_area.addKeyHook(this, KeyHookOrder::TypeOver, [this](const QKeyEvent &key) {
        if (!m_typeOver.isPending())
            return false;
        switch (key.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
            return false;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // Mending the value keeps its closing quote to type over.
            m_typeOver.changed();
            return false;
        default:
            break;
        }
        const Qt::KeyboardModifiers chord = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key.text().size() != 1 || !key.text()[0].isPrint() || chord || m_area.isReadOnly()) {
            m_typeOver.end();
            return false;
        }
        if (!m_typeOver.type(m_buffer, key.text()[0]))
            return false;
        m_area.cancelCompletionList();
        return true;
    });
    m_area.addKeyHook(this, KeyHookOrder::TagRename, [this](const QKeyEvent &key) { return renameKey(key); });
    m_area.addInputWatcher(this, [this](QEvent::Type type) {
        if (type == QEvent::MouseButtonPress)
            m_typeOver.end();
    });
    m_area.addKeyHook(this, KeyHookOrder::TagClose, [this](const QKeyEvent &key) {
        return m_autoClose && key.text() == QLatin1String("/") && closeTag();
    });
    m_buffer.edits().add(this);
    updateLexerWords();
    m_markTimer.setSingleShot(true);
    m_markTimer.setInterval(kMarkPauseMs);
    connect(&m_markTimer, &QTimer::timeout, this, &TagAssist::markNow);
    connect(&m_area, &QsciScintilla::cursorPositionChanged, this, [this] {
        m_markTimer.start();
        if (m_typeOver.isPending())
            m_typeOver.caretAt(m_buffer, m_buffer.selStart(), m_buffer.selLength());
    });
    connect(&m_area, &QsciScintillaBase::SCN_CHARADDED, this, &TagAssist::charAdded);
    m_css = std::make_unique<CssColouring>(m_buffer, m_marks, [](const QString &name) -> std::optional<unsigned int> {
        // Qt's names are SVG's, which lack the one CSS added since.
        if (name == QLatin1String("rebeccapurple"))
            return 0x663399;
        const QColor colour = QColor::fromString(name);
        if (!colour.isValid())
            return std::nullopt;
        return unsigned(colour.rgb() & 0xFFFFFF);
    });
    // After an edit and a scroll: only what is then on screen is coloured.
    connect(&m_area, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (QsciScintillaBase::SC_UPDATE_CONTENT | QsciScintillaBase::SC_UPDATE_V_SCROLL))
            refreshCss();
    });
    connect(&m_area, &TextArea::viewportResizing, this, [this] { QTimer::singleShot(0, this, &TagAssist::refreshCss); });
    connect(&m_area, &TextArea::largeDocumentModeChanged, this, [this](bool large) {
        if (large)
            m_css->clear();
        else
            refreshCss();
    });
    connect(&m_area, qOverload<const char *, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
            [this](const char *selection, int) { take(QString::fromUtf8(selection)); });
}

void TagAssist::refreshCss()
{
    // A large page goes without colours, the CSS's as the HTML's.
    if (!m_area.isLargeDocumentMode()) {
        const auto [first, end] = m_area.shownRange();
        m_css->refresh(first, end);
    }
}

TagAssist::~TagAssist()
{
    m_buffer.edits().remove(this);
    m_area.removeHooks(this);
}

void TagAssist::changing()
{
    m_typeOver.changed();
    if (!m_renaming)
        m_rename->end();
}

bool TagAssist::renameKey(const QKeyEvent &key)
{
    if (!m_rename->isArmed())
        return false;
    if (!m_autoClose || key.key() == Qt::Key_Escape || m_area.isCompletionListActive() || m_area.isReadOnly()) {
        m_rename->end();
        return false;
    }
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    PairRename::Key what = PairRename::Key::Character;
    QChar c;
    if (key.key() == Qt::Key_Backspace) {
        what = PairRename::Key::Backspace;
    } else if (key.key() == Qt::Key_Delete) {
        what = PairRename::Key::Delete;
    } else if (key.text().size() == 1 && key.text()[0].isPrint()) {
        c = key.text()[0];
    } else {
        return false;
    }
    m_renaming = true;
    const bool done = m_rename->key(m_buffer, what, c);
    m_renaming = false;
    if (done) {
        m_marks.clear(MarkPurpose::MatchingTags);
        m_marks.mark(MarkPurpose::MatchingTags, m_rename->pair().here.start, m_rename->pair().here.length);
        m_marks.mark(MarkPurpose::MatchingTags, m_rename->pair().partner.start, m_rename->pair().partner.length);
    }
    return done;
}

void TagAssist::replaced()
{
    // Read once the new page has landed.
    QTimer::singleShot(0, this, [this] {
        m_customElements.clear();
        // Larger pages go without colours.
        const qint64 size = std::min<qint64>(m_buffer.utf8Length(), TextArea::kLargeDocumentBytes);
        constexpr qint64 kPiece = qint64(1) << 20;
        for (qint64 at = 0; at < size && m_customElements.size() < kMaxCustomElements; at += kPiece)
            collectCustomElements(m_buffer.utf8Range(at, kPiece + kNameOverlap), m_customElements);
        updateLexerWords();
    });
}

void TagAssist::updateLexerWords()
{
    QByteArray words = htmlLexerWords();
    for (const QByteArray &name : std::as_const(m_customElements))
        words += ' ' + name;
    m_area.setMarkupWords(words);
}

bool TagAssist::closeTag()
{
    if (m_buffer.selLength() != 0 || m_area.isReadOnly())
        return false;
    const int caret = m_buffer.selStart();
    if (caret < 1 || m_buffer.textRange(caret - 1, 1) != QLatin1String("<"))
        return false;
    const QString name = TagCloser::closingName(m_buffer, caret - 1);
    if (name.isEmpty())
        return false;
    m_area.cancelCompletionList();
    {
        UndoGroup group(m_buffer);
        m_buffer.setSelText(u'/' + name + u'>');
    }
    m_typeOver.endTagWritten(m_buffer.selStart(), name + u'>');
    return true;
}

void TagAssist::charAdded(int ch)
{
    if (m_area.isCompletionListActive()) {
        // A blank ends the name being completed: the element's list gives way to its attributes'.
        if (ch != ' ')
            return;
        m_area.cancelCompletionList();
    }
    CompletionKind wanted = CompletionKind::None;
    switch (ch) {
    case '<': wanted = CompletionKind::Elements; break;
    case ' ': wanted = CompletionKind::Attributes; break;
    case '"':
    case '\'': wanted = CompletionKind::Values; break;
    default:
        // The references' list opens at the name's first letter, with the names that begin so:
        // all of them at once take QScintilla's list longer to fill than a key may take.
        if (!QChar(ch).isLetterOrNumber() || m_buffer.selStart() < 2)
            return;
        if (m_buffer.textRange(m_buffer.selStart() - 2, 1) == QLatin1String("&"))
            wanted = CompletionKind::References;
        else if (beginsCssName(m_buffer, m_buffer.selStart() - 1))
            wanted = CompletionKind::CssProperties;
        else
            return;
        break;
    }
    const CompletionContext context = Completion::contextAt(m_buffer, m_buffer.selStart());
    const bool firstLetter = context.typed.size() == 2;
    // CSS's lists open at the first letter of a property's name or a value, not at the ';' or the
    // line's end before it, where Enter would take an entry instead of breaking the line.
    const bool css = context.kind == CompletionKind::CssProperties || context.kind == CompletionKind::CssValues;
    const bool cssOpens = css && wanted == CompletionKind::CssProperties && context.typed.size() == 1;
    if ((context.kind == wanted && (wanted != CompletionKind::References || firstLetter)) || cssOpens)
        show(context);
}

bool TagAssist::complete()
{
    const CompletionContext context = Completion::contextAt(m_buffer, m_buffer.selStart());
    if (context.kind == CompletionKind::None)
        return false;
    show(context);
    return !m_entries.isEmpty();
}

void TagAssist::show(const CompletionContext &context)
{
    m_context = context;
    m_entries.clear();
    // Scintilla's Qt platform takes the screen under the caret for the list without asking
    // whether there is one: the caret comes into view first, and off every screen no list shows.
    m_area.ensureCursorVisible();
    if (!QGuiApplication::screenAt(m_area.caretOnScreen()))
        return;
    m_entries = Completion::entries(context);
    if (context.kind == CompletionKind::References && context.typed.size() > 1) {
        const QString name = context.typed.mid(1);
        m_entries.removeIf([&name](const CompletionEntry &e) { return !e.shown.startsWith(name); });
    }
    if (m_entries.isEmpty())
        return;
    QStringList shown;
    shown.reserve(m_entries.size());
    for (const CompletionEntry &entry : std::as_const(m_entries))
        shown << entry.shown;
    // The typed part counts from the '&' for references, whose entries begin with the name.
    const QString typed = context.kind == CompletionKind::References ? context.typed.mid(1) : context.typed;
    m_area.showCompletionList(shown, typed, Completion::ignoresCase(context.kind), kListRows,
                              Completion::inOwnOrder(context.kind));
}

void TagAssist::take(const QString &shown)
{
    // Stops Scintilla from writing the entry itself: ours writes more than it shows.
    m_area.cancelCompletionList();
    const auto it = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                 [&shown](const CompletionEntry &e) { return e.shown == shown; });
    if (it == m_entries.cend())
        return;
    const CompletionEntry entry = *it;
    const int caret = m_buffer.selStart();
    const int start = std::min(m_context.start, caret);
    {
        UndoGroup group(m_buffer);
        m_buffer.setSelStart(start);
        m_buffer.setSelLength(caret - start);
        m_buffer.setSelText(entry.written);
    }
    m_buffer.setSelStart(start + int(entry.written.size()) - entry.caretFromEnd);
    if (m_context.kind == CompletionKind::Attributes) {
        m_typeOver.quotesWritten(m_buffer.selStart());
        const CompletionContext next = Completion::contextAt(m_buffer, m_buffer.selStart());
        if (next.kind == CompletionKind::Values) {
            // After Scintilla has closed this list.
            QTimer::singleShot(0, this, [this] {
                const CompletionContext again = Completion::contextAt(m_buffer, m_buffer.selStart());
                if (again.kind == CompletionKind::Values)
                    show(again);
            });
        }
    }
}

void TagAssist::markNow()
{
    m_markTimer.stop();
    // A custom element just typed gets its colour when the caret rests in its name.
    const TagMatcher::NameAt name = TagMatcher::nameAt(m_buffer, m_buffer.selStart());
    if (name.tagStart >= 0 && m_customElements.size() < kMaxCustomElements) {
        const QSet<QByteArray>::size_type known = m_customElements.size();
        collectCustomElements(m_buffer.textRange(name.tagStart, name.name.end() + 1 - name.tagStart).toUtf8(),
                              m_customElements);
        if (m_customElements.size() != known)
            updateLexerWords();
    }
    m_marks.clear(MarkPurpose::MatchingTags);
    const auto pair = TagMatcher::find(m_buffer, m_buffer.selStart());
    if (!pair) {
        m_rename->end();
        return;
    }
    m_rename->arm(m_buffer, *pair);
    m_marks.mark(MarkPurpose::MatchingTags, pair->here.start, pair->here.length);
    m_marks.mark(MarkPurpose::MatchingTags, pair->partner.start, pair->partner.length);
}

void TagAssist::goToPartner()
{
    const auto pair = TagMatcher::find(m_buffer, m_buffer.selStart());
    if (!pair) {
        m_note(kNoPartner);
        return;
    }
    m_buffer.setSelStart(pair->partner.start);
    m_area.ensureCursorVisible();
    markNow();
}

} // namespace quorta
