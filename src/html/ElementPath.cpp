/*
 * Finds the start tag in an HTML source that a path such as /html[1]/body[1]/p[2] stands for.
 * ElementPlaces feeds the tokenizer's tokens to a TreeBuilder, which builds the element tree much
 * as a browser does, adding implied elements and closing those whose end tags are left out. The
 * nodes lie in one vector and name their children by index, with a nameless root at 0. place()
 * then walks down from that root, counting children of the same name. An element that no start tag
 * stands for keeps an empty TagPlace.
 */
#include "ElementPath.h"

#include "Elements.h"
#include "Tokenizer.h"

#include <QSet>
#include <initializer_list>

namespace quorta::html {

// An empty path gives an empty text, which parsePath refuses.
QString pathText(const ElementPath &path)
{
    QString text;
    for (const PathStep &step : path)
        text += u'/' + step.name + u'[' + QString::number(step.index) + u']';
    return text;
}

// Reads one /name[index] step per round and refuses the whole text at the first that does not fit.
// In "/DIV[2]" i is 0, open 4 and close 6: the name is the three characters from 1, the index the
// one from 5.
std::optional<ElementPath> parsePath(QStringView text)
{
    ElementPath path;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'/')
            return std::nullopt;
        const qsizetype open = text.indexOf(u'[', i + 1);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
        if (close < 0 || open == i + 1)
            return std::nullopt;
        const QStringView name = text.sliced(i + 1, open - i - 1);
        // A step without an index runs into the next one: "/html/body[1]" would give the name
        // "html/body".
        if (name.contains(u'/'))
            return std::nullopt;
        bool ok = false;
        const int index = text.sliced(open + 1, close - open - 1).toInt(&ok);
        // Indexes count from 1; an empty, non-numeric or overflowing one fails in toInt.
        if (!ok || index < 1)
            return std::nullopt;
        // The tree holds lower-case names and place() compares exactly.
        path.push_back({name.toString().toLower(), index});
        i = close + 1;
    }
    if (path.empty())
        return std::nullopt;
    return path;
}

namespace {

bool isOneOf(const QString &name, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *n : names)
        if (name == QStringView(n))
            return true;
    return false;
}

bool isHeading(const QString &name)
{
    // The length is checked first, so name[1] exists; the digit range keeps "hr" out.
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

// The HTML standard's "special" elements: an end tag that meets one of them open gives up.
bool isSpecial(const QString &name)
{
    static const QSet<QString> special = [] {
        QSet<QString> s;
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
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return special.contains(name);
}

// Start tags that close an open p first.
bool closesParagraph(const QString &name)
{
    return isHeading(name)
        || isOneOf(name, {u"address", u"article", u"aside", u"blockquote", u"center", u"details", u"dialog", u"dir",
                          u"div", u"dl", u"fieldset", u"figcaption", u"figure", u"footer", u"header", u"hgroup",
                          u"main", u"menu", u"nav", u"ol", u"p", u"search", u"section", u"summary", u"ul", u"pre",
                          u"listing", u"form", u"plaintext", u"hr", u"xmp", u"li", u"dd", u"dt"});
}

// What a browser puts into head while the body has not begun.
bool isHeadContent(const QString &name)
{
    return isOneOf(name, {u"base", u"basefont", u"bgsound", u"link", u"meta", u"noframes", u"script", u"style",
                          u"template", u"title", u"noscript"});
}

// Where a search up through the open elements stops. Button and ListItem add their own boundaries
// to those of Default; Table has a shorter list, so it looks past cells and captions.
enum class Scope { Default, Button, ListItem, Table };

bool isScopeBoundary(const QString &name, Scope scope)
{
    if (scope == Scope::Table)
        return isOneOf(name, {u"html", u"table", u"template"});
    if (isOneOf(name, {u"applet", u"caption", u"html", u"table", u"td", u"th", u"marquee", u"object", u"template",
                       u"foreignobject", u"desc", u"mi", u"mo", u"mn", u"ms", u"mtext", u"annotation-xml"}))
        return true;
    // A p around an open button is out of reach for a p inside that button.
    if (scope == Scope::Button)
        return name == u"button";
    if (scope == Scope::ListItem)
        return name == u"ol" || name == u"ul";
    return false;
}

// No doctype, or one of the old ones that browsers read in quirks mode, where a table stays
// inside an open p.
bool isQuirksDoctype(QStringView content)
{
    const QString d = content.toString().simplified().toLower();
    if (!d.startsWith(u"html"))
        return true;
    if (d == u"html")
        return false;
    // A public and a system identifier in the same kind of quotes make four quote marks. It
    // matters only for the 4.01 doctypes below, which mean quirks mode when the system identifier
    // is absent.
    const bool hasSystemId = d.count(u'"') >= 4 || d.count(u'\'') >= 4;
    for (const char16_t *prefix : {u"-//w3c//dtd html 3", u"-//w3c//dtd html 4.0 transitional", u"-//ietf//dtd html",
                                   u"-//w3c//dtd w3 html", u"-//netscape comm. corp.//dtd html"})
        if (d.contains(QStringView(prefix)))
            return true;
    for (const char16_t *prefix : {u"-//w3c//dtd html 4.01 transitional", u"-//w3c//dtd html 4.01 frameset"})
        if (d.contains(QStringView(prefix)) && !hasSystemId)
            return true;
    return false;
}

// Builds the tree token by token. m_open is the stack of open elements, as indexes into m_nodes.
// Until the body starts the head rules apply; from then on html and body stay at the bottom of the
// stack to the end, so m_open.back() exists for each later tag.
class TreeBuilder
{
public:
    struct Node
    {
        QString name;
        // Empty for an element that was only implied.
        TagPlace tag;
        std::vector<int> children;
    };

    // Node 0 is the root above html. It is not put on m_open, so no end tag can close it.
    explicit TreeBuilder(std::vector<Node> &nodes) : m_nodes(nodes) { m_nodes.push_back({}); }

    void doctype(QStringView content)
    {
        // A doctype after html has begun is ignored; without one m_quirks keeps its initial true.
        if (m_html < 0)
            m_quirks = isQuirksDoctype(content);
    }

    void text(QStringView text)
    {
        for (QChar c : text)
            if (!Tokenizer::isSpace(c.unicode())) {
                // White space does not begin the body, nor does text in an element open inside
                // head. The test for an empty stack must come before top(), which reads its last
                // entry.
                if (!m_bodyStarted && (m_open.empty() || top() == u"head" || top() == u"html"))
                    ensureBody();
                return;
            }
    }

    void startTag(QString name, TagPlace tag, bool selfClosing)
    {
        // Browsers read an image tag as img.
        if (name == u"image")
            name = QStringLiteral("img");
        if (name == u"html") {
            ensureHtml();
            // The first html tag gives the place, even when earlier content has already implied
            // the element.
            if (!m_nodes[m_html].tag.found())
                m_nodes[m_html].tag = tag;
            return;
        }
        ensureHtml();
        if (!m_bodyStarted) {
            if (name == u"head") {
                // A head implied by an earlier meta, say, keeps its empty place; the later head
                // tag is dropped.
                if (m_head < 0) {
                    ensureHead();
                    m_nodes[m_head].tag = tag;
                }
                return;
            }
            if (isHeadContent(name)) {
                ensureHead();
                // After </head> the head is no longer on the stack, yet a late script or link
                // still becomes its child.
                const int parent = m_headClosed ? m_head : m_open.back();
                insert(parent, name, tag, selfClosing);
                return;
            }
            if (name == u"body") {
                ensureBody();
                m_nodes[m_body].tag = tag;
                return;
            }
            // Anything else begins the body and then goes through the body rules below.
            ensureBody();
        }
        if (name == u"body") {
            // A body tag that comes late still gives an implied body its place, but makes no
            // second element.
            if (!m_nodes[m_body].tag.found())
                m_nodes[m_body].tag = tag;
            return;
        }
        if (name == u"head")
            return;
        // A table's parts outside a table are dropped.
        if (m_foreign == 0 && isOneOf(name, {u"caption", u"col", u"colgroup", u"tbody", u"thead", u"tfoot", u"tr", u"td", u"th"})
            && !inScope(u"table", Scope::Table))
            return;
        // Inside svg or math the HTML rules for implied ends do not apply.
        if (m_foreign == 0)
            closeImplied(name);
        insert(m_open.back(), name, tag, selfClosing);
    }

    void endTag(const QString &name, TagPlace)
    {
        if (!m_bodyStarted) {
            if (name == u"head" && m_head >= 0 && !m_headClosed) {
                popTo(m_head);
                m_headClosed = true;
                return;
            }
            // These three begin the body even without content. Others close an element inside
            // head, such as title, or are dropped.
            if (name == u"body" || name == u"html" || name == u"br")
                ensureBody();
            else {
                popNamed(name);
                return;
            }
        }
        // Both stay open, so content after </body> still lands in body.
        if (name == u"body" || name == u"html")
            return;
        if (name == u"br") {
            insert(m_open.back(), QStringLiteral("br"), {}, true);
            return;
        }
        if (name == u"p") {
            // A stray end tag makes an empty p that no start tag in the source stands for.
            if (!closeInScope(u"p", Scope::Button))
                insert(m_open.back(), QStringLiteral("p"), {}, true);
            return;
        }
        // The list boundary keeps a stray </li> in an inner ul from closing the li around that
        // list.
        if (name == u"li") {
            closeInScope(u"li", Scope::ListItem);
            return;
        }
        if (isHeading(name)) {
            // Heading end tags need not match: </h3> closes an open h2.
            for (int i = int(m_open.size()) - 1; i >= 0; --i) {
                const QString &n = m_nodes[m_open[i]].name;
                if (isHeading(n)) {
                    popTo(m_open[i]);
                    return;
                }
                if (isScopeBoundary(n, Scope::Default))
                    return;
            }
            return;
        }
        // A block's end tag closes what is open inside it; other end tags stop at a block.
        if (isSpecial(name))
            closeInScope(name, isOneOf(name, {u"table", u"tbody", u"thead", u"tfoot", u"tr"}) ? Scope::Table : Scope::Default);
        else
            popNamed(name);
    }

    // Needs a non-empty m_open. The reference holds only until the next append, which may move the
    // nodes.
    const QString &top() const { return m_nodes[m_open.back()].name; }

private:
    int append(int parent, const QString &name, TagPlace tag)
    {
        const int index = int(m_nodes.size());
        m_nodes.push_back({name, tag, {}});
        // The parent is looked up by index after push_back, since a reference taken before could
        // dangle.
        m_nodes[parent].children.push_back(index);
        return index;
    }

    // Adds the element and leaves it open unless it can have no content.
    void insert(int parent, const QString &name, TagPlace tag, bool selfClosing)
    {
        const int node = append(parent, name, tag);
        const bool foreign = name == u"svg" || name == u"math";
        if ((categories(name) & Void) && m_foreign == 0)
            return;
        // The slash counts only in svg and math: <div/> stays open, while <svg/> or a <path/>
        // inside an svg does not.
        if (selfClosing && (m_foreign > 0 || foreign))
            return;
        m_open.push_back(node);
        if (foreign)
            ++m_foreign;
    }

    // Elements leave m_open through here, which keeps m_foreign equal to the number of open svg
    // and math elements.
    void pop()
    {
        const QString &name = m_nodes[m_open.back()].name;
        if (name == u"svg" || name == u"math")
            --m_foreign;
        m_open.pop_back();
    }

    // Closes the elements above node and node itself.
    void popTo(int node)
    {
        // node must be open; otherwise this would empty the whole stack.
        while (!m_open.empty() && m_open.back() != node)
            pop();
        if (!m_open.empty())
            pop();
    }

    // Closes the elements above the nearest whose name is one of names, which stays open.
    bool popUntilOneOf(std::initializer_list<const char16_t *> names)
    {
        // Looks first and closes afterwards, so nothing is closed when none of the names is open.
        for (int i = int(m_open.size()) - 1; i >= 0; --i) {
            if (isOneOf(m_nodes[m_open[i]].name, names)) {
                while (int(m_open.size()) > i + 1)
                    pop();
                return true;
            }
        }
        return false;
    }

    bool inScope(QStringView name, Scope scope) const
    {
        for (int i = int(m_open.size()) - 1; i >= 0; --i) {
            const QString &n = m_nodes[m_open[i]].name;
            // The name is compared before the boundary, so a table is found in Table scope
            // although it is a boundary itself.
            if (n == name)
                return true;
            if (isScopeBoundary(n, scope))
                return false;
        }
        return false;
    }

    bool closeInScope(QStringView name, Scope scope)
    {
        // Without this check the loop below could run past the bottom of the stack.
        if (!inScope(name, scope))
            return false;
        while (m_nodes[m_open.back()].name != name)
            pop();
        pop();
        return true;
    }

    // An end tag of an element not handled above: it closes the nearest open element of its
    // name unless a special element stands between.
    void popNamed(const QString &name)
    {
        // Stops above 0, so html is not closed.
        for (int i = int(m_open.size()) - 1; i > 0; --i) {
            const QString &n = m_nodes[m_open[i]].name;
            if (n == name) {
                popTo(m_open[i]);
                return;
            }
            // Inside svg and math a special name does not stop the search.
            if (isSpecial(n) && m_foreign == 0)
                return;
        }
    }

    // The ends a start tag implies.
    void closeImplied(const QString &name)
    {
        // A second li closes the first, together with all that is open in it; dd and dt close each
        // other. The ul of a nested list stops the search, so its first li stays inside the outer
        // one. An address, div or p in between does not stop it.
        if (name == u"li" || name == u"dd" || name == u"dt") {
            for (int i = int(m_open.size()) - 1; i >= 0; --i) {
                const QString &n = m_nodes[m_open[i]].name;
                const bool same = name == u"li" ? n == u"li" : (n == u"dd" || n == u"dt");
                if (same) {
                    popTo(m_open[i]);
                    break;
                }
                if (isSpecial(n) && !isOneOf(n, {u"address", u"div", u"p"}))
                    break;
            }
        }
        // In quirks mode a table stays inside the open p, which changes the paths of everything in
        // it.
        if (closesParagraph(name) || (name == u"table" && !m_quirks))
            closeInScope(u"p", Scope::Button);
        // An h2 directly inside an open h1 becomes its sibling.
        if (isHeading(name) && isHeading(top()))
            pop();
        if (name == u"option" && top() == u"option")
            pop();
        if (name == u"optgroup") {
            // The option goes first, since only then can the optgroup around it be on top.
            if (top() == u"option")
                pop();
            if (top() == u"optgroup")
                pop();
        }
        if (name == u"button")
            closeInScope(u"button", Scope::Default);
        // What follows needs an open table, and startTag has dropped table parts outside one,
        // except in svg and math, which do not get here.
        if (!inScope(u"table", Scope::Table))
            return;
        if (isOneOf(name, {u"caption", u"colgroup", u"tbody", u"thead", u"tfoot"})) {
            // Closes an earlier section, row or cell, so the new part becomes a child of the
            // table.
            popUntilOneOf({u"table"});
        } else if (name == u"col") {
            popUntilOneOf({u"table", u"colgroup"});
            if (top() == u"table")
                insert(m_open.back(), QStringLiteral("colgroup"), {}, false);
        } else if (name == u"tr") {
            popUntilOneOf({u"table", u"tbody", u"thead", u"tfoot"});
            if (top() == u"table")
                insert(m_open.back(), QStringLiteral("tbody"), {}, false);
        } else if (name == u"td" || name == u"th") {
            // A td directly in a table first gets a tbody and a tr, both with empty places, so its
            // path is table[1]/tbody[1]/tr[1]/td[1]. A second td stops at the open tr, adds
            // nothing and becomes td[2].
            popUntilOneOf({u"table", u"tbody", u"thead", u"tfoot", u"tr"});
            if (top() == u"table")
                insert(m_open.back(), QStringLiteral("tbody"), {}, false);
            if (top() != u"tr")
                insert(m_open.back(), QStringLiteral("tr"), {}, false);
        }
    }

    void ensureHtml()
    {
        if (m_html >= 0)
            return;
        m_html = append(0, QStringLiteral("html"), {});
        m_open.push_back(m_html);
    }

    void ensureHead()
    {
        ensureHtml();
        // A head already closed is not opened again.
        if (m_head >= 0)
            return;
        m_head = append(m_html, QStringLiteral("head"), {});
        m_open.push_back(m_head);
    }

    void ensureBody()
    {
        if (m_bodyStarted)
            return;
        ensureHead();
        // Closes head and whatever is open in it, but keeps html at the bottom as the body's
        // parent.
        while (m_open.size() > 1)
            pop();
        m_headClosed = true;
        m_body = append(m_html, QStringLiteral("body"), {});
        m_open.push_back(m_body);
        m_bodyStarted = true;
    }

    std::vector<Node> &m_nodes;
    // Indexes into m_nodes, outermost first.
    std::vector<int> m_open;
    // This and the next two are node indexes, -1 until the element is made.
    int m_html = -1;
    int m_head = -1;
    int m_body = -1;
    int m_foreign = 0; // open svg and math elements
    bool m_headClosed = false;
    bool m_bodyStarted = false;
    bool m_quirks = true;
};

} // namespace

ElementPlaces::ElementPlaces(QStringView source)
{
    std::vector<TreeBuilder::Node> nodes;
    TreeBuilder builder(nodes);
    Tokenizer tokenizer(source);
    Token token;
    while (tokenizer.next(token)) {
        switch (token.kind) {
        case TokenKind::Doctype:
            builder.doctype(tokenizer.view(token.nameStart, token.nameEnd));
            break;
        case TokenKind::Text:
            // A raw element's text is content of that element and must not begin the body.
            if (token.raw == RawElement::None)
                builder.text(tokenizer.view(token.start, token.end));
            break;
        case TokenKind::StartTag:
            // Lower case, since the builder's rules and the paths compare names exactly.
            builder.startTag(tokenizer.view(token.nameStart, token.nameEnd).toString().toLower(),
                             {token.start, token.end}, token.selfClosing);
            break;
        case TokenKind::EndTag:
            builder.endTag(tokenizer.view(token.nameStart, token.nameEnd).toString().toLower(), {token.start, token.end});
            break;
        case TokenKind::Comment:
            break;
        }
    }
    // A page of no tags still has its html, head and body.
    builder.text(u"x");
    // The order stays the same, so the child indexes remain valid in m_nodes.
    m_nodes.reserve(nodes.size());
    for (TreeBuilder::Node &n : nodes)
        m_nodes.push_back({std::move(n.name), n.tag, std::move(n.children)});
}

// Follows one step per level from the root; a step without a matching child gives an empty place.
TagPlace ElementPlaces::place(const ElementPath &path) const
{
    int node = 0;
    for (const PathStep &step : path) {
        int seen = 0;
        int found = -1;
        for (int child : m_nodes[node].children) {
            // seen rises only for children of the step's name: among p, div, p the step p[2] takes
            // the third child.
            if (m_nodes[child].name == step.name && ++seen == step.index) {
                found = child;
                break;
            }
        }
        if (found < 0)
            return {};
        node = found;
    }
    // An empty path ends at the root, which has no tag.
    return node == 0 ? TagPlace{} : m_nodes[node].tag;
}

TagPlace ElementPlaces::place(QStringView text) const
{
    const std::optional<ElementPath> path = parsePath(text);
    // A text that is no path gives the same empty place as an element that is absent or only
    // implied.
    return path ? place(*path) : TagPlace{};
}

} // namespace quorta::html
