/*
 * Reads a stretch of HTML once, front to back, and keeps where its end stands (m_place) and which
 * elements are open there (m_open, outermost first). scan finds each tag, readAttributes consumes
 * it up to its '>', and startTag or endTag then updates m_open, closing elements through popTo.
 * The bits from kindOf steer void elements, raw text and implied ends. When the text runs out
 * inside a construct, the function reading it sets m_place and stops. A stretch that begins
 * mid-page can show ends without their starts, which is when clearAll is called.
 */
#include "tags/TagScanner.h"

#include "tags/HtmlData.h"

#include <QHash>

namespace quorta {

namespace {

// QChar::isSpace would also take the no-break space, which belongs to a name here.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// What the tree building needs to know of an element, looked up once per tag.
enum Kind : unsigned {
    // These are bits because an element can be several things: li has ClosesP and Li, and td has
    // Scope and Cell.
    Void = 1u << 0,
    ClosesP = 1u << 1,  // its start tag ends an open p (HTML's "close a p element")
    Raw = 1u << 2,      // script, style, textarea, title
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
};

// Expects the name in lower case. A name not in the table gets 0: such an element is opened and
// closed by its own tags but implies no ends.
unsigned kindOf(const QString &lower)
{
    static const QHash<QString, unsigned> kinds = [] {
        QHash<QString, unsigned> k;
        for (const html::Element &e : html::elements()) {
            if (e.isVoid)
                k[QString::fromLatin1(e.name)] |= Void;
        }
        for (const char *n : {"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir",
                              "div", "dl", "dd", "dt", "fieldset", "figcaption", "figure", "footer", "form", "h1",
                              "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "hr", "li", "listing", "main",
                              "menu", "nav", "ol", "p", "pre", "search", "section", "table", "ul", "xmp"})
            k[QString::fromLatin1(n)] |= ClosesP;
        for (const char *n : {"script", "style", "textarea", "title"})
            k[QString::fromLatin1(n)] |= Raw;
        for (const char *n : {"html", "table", "td", "th", "caption", "marquee", "object", "applet", "template", "button"})
            k[QString::fromLatin1(n)] |= Scope;
        for (const char *n : {"html", "table", "template"})
            k[QString::fromLatin1(n)] |= Table;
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

// The position of </name (any case) followed by a blank, '/' or '>' or the end, from `from`.
qsizetype findEndTag(QStringView text, qsizetype from, QStringView lowerName)
{
    while (true) {
        const qsizetype at = text.indexOf(u"</", from);
        if (at < 0)
            return -1;
        const qsizetype after = at + 2 + lowerName.size();
        // A name cut off by the text's end counts as well, so a "</script" still being typed is
        // read as a tag name and not as script content. "</scripts" does not match.
        if (after <= text.size() && text.mid(at + 2, lowerName.size()).compare(lowerName, Qt::CaseInsensitive) == 0
            && (after == text.size() || isBlank(text[after]) || text[after] == u'/' || text[after] == u'>'))
            return at;
        from = at + 2;
    }
}

} // namespace

// scan and TagMatcher::nameAt share this rule, so both cut a name at the same character.
bool TagScanner::isNameChar(QChar c)
{
    return !isBlank(c) && c != u'/' && c != u'>' && c != u'<';
}

bool TagScanner::isVoid(QStringView name)
{
    return kindOf(name.toString().toLower()) & Void;
}

bool TagScanner::isRawText(QStringView name)
{
    return kindOf(name.toString().toLower()) & Raw;
}

// Gives the index of the innermost open element of the wanted kinds, or -1 when a stop is met
// first or none is open.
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

// Closes the element at index and everything inside it. An index of -1 does nothing, so callers
// can pass on findOpen's result unchecked. While watching, index 0 is the stretch's first element;
// endNameStart tells where the name in its end tag begins.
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

// Closes what this tag ends by implication, then opens the element. The open p goes first: with
// "<li><p>a<li>" the second li closes the p at index 1, then the li at index 0, and is pushed onto
// an empty list.
void TagScanner::startTag(const QString &name, int tagStart, int nameStart, bool selfClosing)
{
    QString lower = name.toLower();
    const unsigned kind = kindOf(lower);
    if (kind & ClosesP)
        popTo(findOpen(P, Scope));
    // A list in between stops the search, so in "<ul><li><ul><li>" the inner li leaves the outer
    // one open.
    if (kind & Li) {
        popTo(findOpen(Li, Scope | List));
    } else if (kind & DtDd) {
        popTo(findOpen(DtDd, Scope | Dl));
    } else if (kind & Cell) {
        popTo(findOpen(Cell, Table | Tr));
    } else if (kind & Tr) {
        // The cells of the earlier row go with it, since popTo also closes what is inside.
        popTo(findOpen(Tr, Table | Section));
    } else if (kind & Section) {
        // Looks for the outermost part within the current table, because a row may stand there
        // without a section. With table, thead, tr and td open, a tbody gives outermost 1 and only
        // the table stays open.
        int outermost = -1;
        for (int i = int(m_open.size()) - 1; i >= 0 && !(m_open[size_t(i)].kind & Table); --i) {
            if (m_open[size_t(i)].kind & (Section | Tr | Cell))
                outermost = i;
        }
        popTo(outermost);
    } else if (kind & (Option | Optgroup)) {
        // The option must go first: only then is the optgroup around it the last open element,
        // which the next step can close.
        if (!m_open.empty() && (m_open.back().kind & Option))
            popTo(int(m_open.size()) - 1);
        if ((kind & Optgroup) && !m_open.empty() && (m_open.back().kind & Optgroup))
            popTo(int(m_open.size()) - 1);
    }
    // Such an element holds nothing and is not put on the open list. If it is the first of a
    // watched stretch, its end is here, and no end tag position is recorded.
    if (selfClosing || (kind & Void)) {
        if (m_watching && m_open.empty())
            m_watchedEnded = true;
        return;
    }
    m_open.push_back({name, tagStart, nameStart, std::move(lower), kind});
}

// Closes the innermost open element of that name and all that is still open inside it: in
// "<b><i></b>" both go. End tags of void elements are ignored.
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
    // It ends an element opened before this stretch, which holds everything opened in it.
    if (!m_fromPageStart)
        clearAll();
}

// Reads the rest of a tag from behind its name, for start and end tags alike. Returns the position
// after the '>', or -1 when the text ends first; then m_place, and for a value m_quote and
// m_valueStart, tell where.
qsizetype TagScanner::readAttributes(QStringView text, qsizetype i, int base, bool &selfClosing)
{
    m_attributes.clear();
    selfClosing = false;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && (isBlank(text[i]) || text[i] == u'/')) {
            // Each character overwrites the last result, so only a '/' directly before the '>'
            // makes the tag self-closing.
            selfClosing = text[i] == u'/';
            ++i;
        }
        if (i >= n) {
            m_place = ScanPlace::InTag;
            m_attributes.append(QString()); // the next attribute, not begun yet
            return -1;
        }
        if (text[i] == u'>')
            return i + 1;
        selfClosing = false;
        // An attribute's name; '=' may begin one.
        const qsizetype nameAt = i++;
        while (i < n && !isBlank(text[i]) && text[i] != u'/' && text[i] != u'>' && text[i] != u'=')
            ++i;
        m_attributes.append(text.mid(nameAt, i - nameAt).toString());
        if (i >= n) {
            m_place = ScanPlace::InTag;
            return -1;
        }
        qsizetype j = i;
        while (j < n && isBlank(text[j]))
            ++j;
        // After a blank the name is complete, so the empty entry stands for a new attribute at the
        // caret.
        if (j >= n) {
            m_place = ScanPlace::InTag;
            m_attributes.append(QString());
            return -1;
        }
        // No value follows. i still stands right behind the name, and the next round skips the
        // blanks.
        if (text[j] != u'=')
            continue;
        ++j;
        while (j < n && isBlank(text[j]))
            ++j;
        m_attribute = m_attributes.back();
        // Nothing follows the '=' yet. The null quote tells callers that the value is not in
        // quotes.
        if (j >= n) {
            m_place = ScanPlace::AttributeValue;
            m_quote = QChar();
            m_valueStart = base + int(j);
            return -1;
        }
        if (text[j] == u'"' || text[j] == u'\'') {
            const QChar q = text[j];
            // Searching for the quote alone lets a '>' inside the value pass without ending the
            // tag.
            const qsizetype close = text.indexOf(q, j + 1);
            if (close < 0) {
                m_place = ScanPlace::AttributeValue;
                m_quote = q;
                m_valueStart = base + int(j + 1);
                return -1;
            }
            i = close + 1;
        } else if (text[j] == u'>') {
            return j + 1;
        } else {
            // A '/' belongs to an unquoted value, so "<a href=x/>" is not self-closing.
            i = j;
            while (i < n && !isBlank(text[i]) && text[i] != u'>')
                ++i;
            if (i >= n) {
                m_place = ScanPlace::AttributeValue;
                m_quote = QChar();
                m_valueStart = base + int(j);
                return -1;
            }
        }
    }
}

// Positions in text plus base are page positions. Text is the place unless a return below sets
// another. m_open is not reset here, so callers use a new scanner for each stretch.
void TagScanner::scan(QStringView text, int base)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    m_place = ScanPlace::Text;
    while (i < n) {
        // Reading on could put another element at index 0, whose end would overwrite the one
        // recorded.
        if (m_watching && m_watchedEnded)
            return;
        // Content of script, style, textarea or title: only its own end tag ends it.
        if (!m_open.empty() && (m_open.back().kind & Raw)) {
            const qsizetype end = findEndTag(text, i, m_open.back().lower);
            if (end < 0) {
                m_place = ScanPlace::RawText;
                return;
            }
            // i now stands on the "</", so the ordinary path below reads that tag and closes the
            // raw element. In "<script>a<b</script>" the '<' before b is skipped this way.
            i = end;
        }
        const qsizetype lt = text.indexOf(u'<', i);
        if (lt < 0) {
            // A comment end without its start: this stretch began inside the comment.
            if (!m_fromPageStart && text.mid(i).contains(u"-->"))
                clearAll();
            return;
        }
        if (!m_fromPageStart && text.mid(i, lt - i).contains(u"-->"))
            clearAll();
        m_tagStart = base + int(lt);
        // A '<' at the very end counts as a tag with no name yet, which lets completion offer
        // elements right after it.
        if (lt + 1 >= n) {
            m_place = ScanPlace::TagName;
            m_tagName.clear();
            m_endTag = false;
            return;
        }
        const QChar next = text[lt + 1];
        if (next == u'!' && text.mid(lt + 2, 2) == u"--") {
            // The search starts at the two dashes, so "<!-->" is already a whole comment.
            const qsizetype end = text.indexOf(u"-->", lt + 2);
            if (end < 0) {
                m_place = ScanPlace::Comment;
                return;
            }
            i = end + 3;
            continue;
        }
        if (next == u'!' || next == u'?') {
            const qsizetype end = text.indexOf(u'>', lt + 2);
            if (end < 0) {
                m_place = ScanPlace::Declaration;
                return;
            }
            i = end + 1;
            continue;
        }
        const bool end = next == u'/';
        const qsizetype nameAt = lt + (end ? 2 : 1);
        if (nameAt >= n) {
            m_place = ScanPlace::TagName;
            m_tagName.clear();
            m_endTag = end;
            return;
        }
        if (!isAsciiLetter(text[nameAt])) {
            if (end && text[nameAt] == u'>') {
                i = nameAt + 1; // "</>" is nothing
                continue;
            }
            if (end) { // "</ ..." is a bogus comment up to '>'
                const qsizetype close = text.indexOf(u'>', nameAt);
                if (close < 0) {
                    m_place = ScanPlace::Declaration;
                    return;
                }
                i = close + 1;
                continue;
            }
            // A '<' before anything else, as in "a < b", is plain text; reading goes on right
            // behind it.
            i = lt + 1;
            continue;
        }
        qsizetype j = nameAt;
        while (j < n && isNameChar(text[j]))
            ++j;
        m_tagName = text.mid(nameAt, j - nameAt).toString();
        m_endTag = end;
        if (j >= n) {
            m_place = ScanPlace::TagName;
            return;
        }
        bool selfClosing = false;
        const qsizetype after = readAttributes(text, j, base, selfClosing);
        if (after < 0)
            return; // the place is set
        i = after;
        // The tag takes effect only now that its '>' is read; one still being typed is not among
        // the open elements.
        if (end)
            endTag(m_tagName, base + int(nameAt));
        else
            startTag(m_tagName, m_tagStart, base + int(nameAt), selfClosing);
    }
}

} // namespace quorta
