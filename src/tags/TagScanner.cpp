/*
 * Reads HTML tag by tag and keeps m_open, the stack of elements still open, outermost first.
 * scan() hands complete tags to startTag() and endTag(), which close elements through popTo(); a
 * token cut off by the end of the text goes to readCut() instead, and the tokenizer's last state
 * becomes m_place. The stack lives on between scans, so a later stretch goes on where the earlier
 * one stopped. A stretch that does not begin at the page's start may hold signs that its elements
 * were misjudged, and then the stack is cleared.
 */
#include "tags/TagScanner.h"

#include "html/Elements.h"

#include <QHash>

namespace quorta {

namespace {

// What the tree building needs to know of an element, looked up once per tag.
enum Kind : unsigned {
    Void = 1u << 0,
    ClosesP = 1u << 1,  // its start tag ends an open p (HTML's "close a p element")
    Raw = 1u << 2,      // its content is raw text (html::RawText, html::EscapableRawText, plaintext)
    Scope = 1u << 3,    // where an implied end stops looking further out
    List = 1u << 4,     // ol, ul
    P = 1u << 5,
    Li = 1u << 6,
    DtDd = 1u << 7,
    Dl = 1u << 8,
    Cell = 1u << 9,     // td, th
    Tr = 1u << 10,
    Section = 1u << 11, // tbody, thead, tfoot
    Table = 1u << 12,   // html, table, template
    Option = 1u << 13,
    Optgroup = 1u << 14,
    Special = 1u << 15, // the standard's "special" elements: a stray end tag stops at them
};

// The table is built at the first call and kept. Bits are added with |= because a name may stand
// in several lists: "li" gets ClosesP, Li and Special. A name in none of them gives 0, which
// matches no search. The name must be lower case already.
unsigned kindOf(const QString &lower)
{
    static const QHash<QString, unsigned> kinds = [] {
        QHash<QString, unsigned> k;
        for (const html::ElementCategories &e : html::elementCategories()) {
            if (e.categories & html::Void)
                k[QString::fromLatin1(e.name)] |= Void;
            if (e.categories & (html::RawText | html::EscapableRawText))
                k[QString::fromLatin1(e.name)] |= Raw;
        }
        k[QStringLiteral("plaintext")] |= Raw;
        for (const char *n : {"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir",
                              "div", "dl", "dd", "dt", "fieldset", "figcaption", "figure", "footer", "form", "h1",
                              "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "hr", "li", "listing", "main",
                              "menu", "nav", "ol", "p", "pre", "search", "section", "table", "ul", "xmp"})
            k[QString::fromLatin1(n)] |= ClosesP;
        for (const char *n : {"html", "table", "td", "th", "caption", "marquee", "object", "applet", "template", "button"})
            k[QString::fromLatin1(n)] |= Scope;
        for (const char *n : {"html", "table", "template"})
            k[QString::fromLatin1(n)] |= Table;
        for (const char *n : {"address", "applet", "area", "article", "aside", "base", "basefont", "bgsound",
                              "blockquote", "body", "br", "button", "caption", "center", "col", "colgroup", "dd",
                              "details", "dir", "div", "dl", "dt", "embed", "fieldset", "figcaption", "figure",
                              "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head",
                              "header", "hgroup", "hr", "html", "iframe", "img", "input", "keygen", "li", "link",
                              "listing", "main", "marquee", "menu", "meta", "nav", "noembed", "noframes",
                              "noscript", "object", "ol", "p", "param", "plaintext", "pre", "script", "search",
                              "section", "select", "source", "style", "summary", "table", "tbody", "td",
                              "template", "textarea", "tfoot", "th", "thead", "title", "tr", "track", "ul", "wbr",
                              "xmp"})
            k[QString::fromLatin1(n)] |= Special;
        const auto add = [&k](std::initializer_list<const char *> names, unsigned kind) {
            for (const char *n : names)
                k[QString::fromLatin1(n)] |= kind;
        };
        add({"ol", "ul"}, List);
        add({"p"}, P);
        add({"li"}, Li);
        add({"dt", "dd"}, DtDd);
        add({"dl"}, Dl);
        add({"td", "th"}, Cell);
        add({"tr"}, Tr);
        add({"tbody", "thead", "tfoot"}, Section);
        add({"option"}, Option);
        add({"optgroup"}, Optgroup);
        return k;
    }();
    return kinds.value(lower);
}

// Text between tags is short: a plain look beats the library's search set up for each piece.
bool holdsCommentEnd(QStringView text)
{
    // The look starts at the third character, so a text shorter than "-->" is never read past its
    // end.
    const char16_t *s = text.utf16();
    for (qsizetype i = 2; i < text.size(); ++i) {
        if (s[i] == '>' && s[i - 1] == '-' && s[i - 2] == '-')
            return true;
    }
    return false;
}

// Turns the state in which the text ran out into the place of its end: "<a" gives TagName, "<a "
// InTag, "<a href=" AttributeValue and "</" TagName again.
ScanPlace placeOf(html::State state)
{
    using html::State;
    switch (state) {
    case State::Data:
        return ScanPlace::Text;
    case State::TagOpen:
    case State::EndTagOpen:
    case State::TagName:
        return ScanPlace::TagName;
    case State::BeforeAttributeValue:
    case State::AttributeValueDoubleQuoted:
    case State::AttributeValueSingleQuoted:
    case State::AttributeValueUnquoted:
        return ScanPlace::AttributeValue;
    case State::BeforeAttributeName:
    case State::AttributeName:
    case State::AfterAttributeName:
    case State::AfterAttributeValueQuoted:
    case State::SelfClosingStartTag:
        return ScanPlace::InTag;
    case State::CommentStart:
    case State::CommentStartDash:
    case State::Comment:
    case State::CommentEndDash:
    case State::CommentEnd:
    case State::CommentEndBang:
        return ScanPlace::Comment;
    case State::MarkupDeclarationOpen:
    case State::Doctype:
    case State::BogusComment:
        return ScanPlace::Declaration;
    case State::RcData:
    case State::RawText:
    case State::ScriptData:
    case State::ScriptDataEscaped:
    case State::ScriptDataDoubleEscaped:
    case State::PlainText:
        return ScanPlace::RawText;
    }
    return ScanPlace::Text;
}

} // namespace

// A '<' ends the name here even if the tokenizer would read on through it, so that in "</b<i>" the
// name is "b".
bool TagScanner::isNameChar(QChar c)
{
    return html::Tokenizer::isTagNameChar(c.unicode()) && c != u'<';
}

bool TagScanner::isVoid(QStringView name)
{
    return html::categories(name) & html::Void;
}

// Goes from the innermost element outwards and returns the index of the first one of kinds, or -1
// when one of stops comes first or nothing is left. kinds is tested before stops, so an element
// that is both is found: a td is a Scope too.
int TagScanner::findOpen(unsigned kinds, unsigned stops) const
{
    for (int i = int(m_open.size()) - 1; i >= 0; --i) {
        if (m_open[size_t(i)].kind & kinds)
            return i;
        if (m_open[size_t(i)].kind & stops)
            return -1;
    }
    return -1;
}

// Closes the element at index and everything opened inside it. The -1 of a findOpen() without a
// result is taken and does nothing, so callers need not test for it. While watching, the element
// at the bottom is the watched one, and endNameStart keeps the place of the name that closed it.
void TagScanner::popTo(int index, int endNameStart)
{
    if (index < 0 || index >= int(m_open.size()))
        return;
    if (m_watching && index == 0) {
        m_watchedEnded = true;
        m_endNameStart = endNameStart;
    }
    m_open.resize(size_t(index));
}

// First closes the elements whose end this tag implies, then puts its own on the stack, unless it
// can have no content.
void TagScanner::startTag(const QString &name, int tagStart, int nameStart, bool selfClosing)
{
    QString lower = name.toLower();
    const unsigned kind = kindOf(lower);
    // This comes before the element's own rule: in "<li><p>a<li>" the p goes first, then the outer
    // li. A Scope element stops it, so a div in a button leaves a p around the button open.
    if (kind & ClosesP)
        popTo(findOpen(P, Scope));
    // An ol or ul stops the look, so the first li of a nested list does not close the li that
    // holds the list.
    if (kind & Li) {
        popTo(findOpen(Li, Scope | List));
    } else if (kind & DtDd) {
        popTo(findOpen(DtDd, Scope | Dl));
    } else if (kind & Cell) {
        // The row stops the look: in a table nested in a cell, a new td closes its neighbour in
        // the inner row and not the outer cell.
        popTo(findOpen(Cell, Table | Tr));
    } else if (kind & Tr) {
        popTo(findOpen(Tr, Table | Section));
    } else if (kind & Section) {
        // The search goes on to the nearest table and keeps the outermost hit, since cell, row and
        // section all end together: with table, tbody, tr, td open, a tfoot pops from tbody on.
        int outermost = -1;
        for (int i = int(m_open.size()) - 1; i >= 0 && !(m_open[size_t(i)].kind & Table); --i) {
            if (m_open[size_t(i)].kind & (Section | Tr | Cell))
                outermost = i;
        }
        popTo(outermost);
    } else if (kind & (Option | Optgroup)) {
        // Only the innermost element counts here. For an optgroup both tests may hit in turn:
        // "<optgroup><option>a<optgroup>" closes the option, then the first optgroup.
        if (!m_open.empty() && (m_open.back().kind & Option))
            popTo(int(m_open.size()) - 1);
        if ((kind & Optgroup) && !m_open.empty() && (m_open.back().kind & Optgroup))
            popTo(int(m_open.size()) - 1);
    }
    // "<title/>" opens its raw text all the same, as the tokenizer reads it.
    if ((selfClosing && !(kind & Raw)) || (kind & Void)) {
        // On an empty stack this tag is taken for the watched one; it opens nothing, so it has
        // ended at once, with no end tag to point to.
        if (m_watching && m_open.empty())
            m_watchedEnded = true;
        return;
    }
    // name keeps the letter case of the page for whoever writes it back; lower is what end tags
    // are compared with.
    m_open.push_back({name, tagStart, nameStart, std::move(lower), kind});
}

// Closes the innermost namesake with all that is open inside it, so "</b>" in "<b><i></b>" closes
// the i too. An end tag of a void element is passed over, as such an element never gets onto the
// stack.
void TagScanner::endTag(const QString &name, int nameStart)
{
    const QString lower = name.toLower();
    if (kindOf(lower) & Void)
        return;
    for (int i = int(m_open.size()) - 1; i >= 0; --i) {
        if (m_open[size_t(i)].lower == lower) {
            popTo(i, nameStart);
            return;
        }
    }
    // A browser looks for the namesake from the innermost element out and drops the end tag at the
    // first special element (so "<p><b><i>x</b></i></p>" leaves the p open): one opened in this
    // stretch keeps it in the stretch. Without one, it may end an element opened before this
    // stretch, which holds everything opened in it.
    if (!m_fromPageStart && findOpen(Special, 0) < 0)
        clearAll();
}

// Reads one stretch, base being its place in the page, and adds to what earlier calls left in
// m_open.
void TagScanner::scan(QStringView text, int base)
{
    m_place = ScanPlace::Text;
    // Content of a raw text element left open by an earlier stretch goes on.
    html::Resume from{base};
    if (!m_open.empty() && (m_open.back().kind & Raw)) {
        from.raw = html::rawElementOf(m_open.back().lower);
        from.state = html::rawElementState(from.raw);
    }
    html::Tokenizer tokenizer(text, base, from);
    html::Token t;
    while (tokenizer.next(t)) {
        // With the watched element closed, the tags behind it no longer matter. m_place then stays
        // at Text.
        if (m_watching && m_watchedEnded)
            return;
        // A tag still being typed must not open or close anything, so it never reaches startTag()
        // or endTag().
        if (!t.complete) {
            readCut(tokenizer, t);
            break;
        }
        switch (t.kind) {
        // In raw text "-->" proves nothing, as a script may hold it, so only plain text is tested.
        // Whatever was opened before the sign stood in the comment and is dropped.
        case html::TokenKind::Text:
            // A comment end without its start: this stretch began inside the comment.
            if (!m_fromPageStart && t.raw == html::RawElement::None && holdsCommentEnd(tokenizer.view(t.start, t.end)))
                clearAll();
            break;
        case html::TokenKind::StartTag:
        case html::TokenKind::EndTag:
            m_tagStart = t.start;
            m_tagName = tokenizer.view(t.nameStart, t.nameEnd).toString();
            m_endTag = t.kind == html::TokenKind::EndTag;
            if (m_endTag)
                endTag(m_tagName, t.nameStart);
            else
                startTag(m_tagName, t.start, t.nameStart, t.selfClosing);
            break;
        case html::TokenKind::Comment:
        case html::TokenKind::Doctype:
            break;
        }
    }
    // If the text ran out inside a token, this is where: in a tag, a value, a comment or raw text.
    m_place = placeOf(tokenizer.state());
}

// Keeps what is known of the token that the end of the text cut off: its start, and for a tag the
// name, the attributes so far and the value being written.
void TagScanner::readCut(const html::Tokenizer &tokenizer, const html::Token &t)
{
    using html::State;
    const State state = tokenizer.state();
    m_tagStart = t.start;
    // Only "<" or "</" is there, so the name of the tag before must not linger.
    if (state == State::TagOpen || state == State::EndTagOpen) {
        m_tagName.clear();
        m_endTag = state == State::EndTagOpen;
        return;
    }
    if (t.kind != html::TokenKind::StartTag && t.kind != html::TokenKind::EndTag)
        return;
    m_tagName = tokenizer.view(t.nameStart, t.nameEnd).toString();
    m_endTag = t.kind == html::TokenKind::EndTag;
    m_attributes.clear();
    for (const html::Attribute &a : tokenizer.attributes())
        m_attributes.append(tokenizer.view(a.nameStart, a.nameEnd).toString());
    // The last entry of m_attributes stands for the attribute at the text's end: "<a href=\"x\" "
    // gives href and an empty one, while inside the value href stays last.
    switch (state) {
    case State::BeforeAttributeName:
    case State::AfterAttributeName:
    case State::AfterAttributeValueQuoted:
    case State::SelfClosingStartTag:
        m_attributes.append(QString()); // the next attribute, not begun yet
        break;
    case State::BeforeAttributeValue:
    case State::AttributeValueDoubleQuoted:
    case State::AttributeValueSingleQuoted:
    case State::AttributeValueUnquoted: {
        // A value state comes only behind an attribute, so the list is not empty here.
        const html::Attribute &a = tokenizer.attributes().back();
        m_attribute = m_attributes.back();
        m_quote = QChar(a.quote);
        // A negative start means that no value has begun, as right after the '='; it would then
        // begin at the token's end.
        m_valueStart = a.valueStart >= 0 ? a.valueStart : t.end;
        break;
    }
    default:
        break;
    }
}

} // namespace quorta
