/*
 * Rewrites a page's source into the HTML for the preview and gathers, alongside, the source
 * positions of the elements that got a named anchor and whether pictures may be needed. prepare()
 * runs a Writer, which goes from one '<' to the next, copies text and tags across and puts anchors
 * behind start tags. Start tags that would nest too deeply are left out, while the text inside
 * them stays. An anchor's number is its index in marks, which markOfAnchor() recovers from the
 * name.
 */
#include "PreviewMarkup.h"

#include <algorithm>
#include <array>

namespace quorta {
namespace {

const QString kAnchorPrefix = QStringLiteral("_qm");

bool isOneOf(QStringView name, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(),
                       [name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; });
}

// Elements with text after their start: the caret inside them is shown there.
bool holdsText(QStringView name)
{
    return isOneOf(name, {"body", "p", "div", "center", "blockquote", "h1", "h2", "h3", "h4", "h5", "h6",
                          "li", "dt", "dd", "td", "th", "pre", "address", "br", "hr"});
}

// Never closed, or closed by their next sibling: they do not nest.
bool nestsNot(QStringView name)
{
    return isOneOf(name, {"area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img", "input",
                          "isindex", "link", "meta", "param", "source", "spacer", "wbr", "p", "li", "dt",
                          "dd", "option", "tr", "td", "th", "thead", "tbody", "tfoot"});
}

// These follow the depth of the table around them: when a table is left out, its rows and cells go
// with it.
bool isTablePart(QStringView name)
{
    return isOneOf(name, {"tr", "td", "th", "thead", "tbody", "tfoot", "caption", "col", "colgroup"});
}

// Their content is not markup; a '<' in it starts no element.
bool holdsRawText(QStringView name)
{
    return isOneOf(name, {"script", "style", "title", "textarea", "xmp"});
}

bool isNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':';
}

// The position after the '>' that ends the tag whose name ends at from, or -1 when none does.
qsizetype tagEnd(QStringView s, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            // Only a quote that opens a value counts; a stray one in the name part does not.
            if (i > 0 && (s[i - 1] == u'=' || s[i - 1].isSpace()))
                quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return -1;
}

// Makes one pass over a source it only views, so the source must outlive it. run() moves the
// result out and is meant to be called once per Writer.
class Writer
{
public:
    // The mark gap spreads the anchors over the whole page: a source of 50 times kMaxMarks
    // characters gets them at least 50 characters apart.
    explicit Writer(QStringView source)
        : m_source(source), m_markGap(source.size() / PreviewMarkup::kMaxMarks),
          m_maxTableDepth(PreviewMarkup::tableDepthFor(source.size()))
    {
        // The extra eighth leaves room for the inserted anchors, so that the text seldom has to be
        // reallocated while it grows.
        m_out.html.reserve(source.size() + source.size() / 8);
    }

    PreviewMarkup run()
    {
        qsizetype i = 0;
        while (i < m_source.size()) {
            const qsizetype lt = m_source.indexOf(u'<', i);
            if (lt < 0) {
                copyText(i, m_source.size());
                break;
            }
            copyText(i, lt);
            i = markup(lt);
            if (i < 0)
                break;
        }
        return std::move(m_out);
    }

private:
    // Handles what starts with the '<' at lt; the position to go on from, -1 at the end.
    qsizetype markup(qsizetype lt)
    {
        const QStringView rest = m_source.mid(lt);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = m_source.indexOf(u"-->", lt + 4);
            return copyRaw(lt, end < 0 ? -1 : end + 3);
        }
        if (rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?'))
            return copyRaw(lt, tagEnd(m_source, lt + 2));
        const bool closing = rest.size() > 1 && rest[1] == u'/';
        const qsizetype nameStart = lt + (closing ? 2 : 1);
        if (nameStart >= m_source.size() || !isNameStart(m_source[nameStart])) {
            // Not a tag: the browser shows the '<' as text.
            copyText(lt, lt + 1);
            return lt + 1;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < m_source.size() && isNameChar(m_source[nameEnd]))
            ++nameEnd;
        const QStringView name = m_source.sliced(nameStart, nameEnd - nameStart);
        const qsizetype end = tagEnd(m_source, nameEnd);
        // A tag that never ends takes the rest of the source with it, copied as it stands; -1 then
        // stops the loop in run().
        if (end < 0)
            return copyRaw(lt, -1);
        if (closing)
            endTag(name, lt, end);
        else if (startTag(name, lt, end) && holdsRawText(name))
            return skipRawText(name, end);
        return end;
    }

    void endTag(QStringView name, qsizetype lt, qsizetype end)
    {
        bool keep = true;
        if (isOneOf(name, {"table"})) {
            // Tested before the depth goes down, so that a left-out table loses its end tag too.
            // With a limit of 3, the fourth nested table raises the depth to 4; its end tag sees
            // 4, is dropped and sets 3, and the next end tag is kept.
            keep = m_tableDepth <= m_maxTableDepth;
            m_tableDepth = std::max(0, m_tableDepth - 1);
        } else if (isTablePart(name)) {
            keep = m_tableDepth <= m_maxTableDepth;
        } else if (!nestsNot(name)) {
            // Held at zero, so that surplus end tags do not let later elements nest deeper than
            // the limit.
            m_depth = std::max(0, m_depth - 1);
        }
        if (isOneOf(name, {"a"}))
            m_inLink = false;
        if (keep)
            copyRaw(lt, end);
    }

    // False when the tag was left out.
    bool startTag(QStringView name, qsizetype lt, qsizetype end)
    {
        if (isOneOf(name, {"table"})) {
            // Counts up even when the table is left out: its parts and its end tag recognise by
            // this depth that they must go as well.
            if (++m_tableDepth > m_maxTableDepth)
                return false;
        } else if (isTablePart(name)) {
            if (m_tableDepth > m_maxTableDepth)
                return false;
        } else if (!nestsNot(name)) {
            if (m_depth >= PreviewMarkup::kMaxDepth)
                return false;
            ++m_depth;
        }
        copyRaw(lt, end);
        // The word may stand anywhere in the tag, as an attribute or within a style, so
        // background-color sets the flag as well.
        if (isOneOf(name, {"img"}) || m_source.sliced(lt, end - lt).contains(u"background", Qt::CaseInsensitive))
            m_out.pictures = true;
        const bool selfClosed = end >= 2 && m_source[end - 2] == u'/';
        if (isOneOf(name, {"a"})) {
            // Stays set until an end tag of a link, or a self-closed one, clears it; no anchors
            // are inserted meanwhile.
            m_inLink = !selfClosed;
        } else if (!m_inLink && holdsText(name)
                   && (m_out.marks.empty() || lt - m_out.marks.back() >= std::max<qsizetype>(m_markGap, 1))) {
            // An anchor inside a link would end the link in the browser.
            m_out.html += QStringLiteral("<a name=\"") + PreviewMarkup::anchorName(int(m_out.marks.size()))
                          + QStringLiteral("\"></a>");
            // Pushed after the anchor is named, so the number in the name equals this entry's
            // index. The position is the one in the source, not in the rewritten HTML, which the
            // anchors make longer.
            m_out.marks.push_back(int(lt));
        }
        return true;
    }

    qsizetype skipRawText(QStringView name, qsizetype from)
    {
        // Steps over other end tags, such as one written inside a script's string, until one
        // begins with the element's own name in either case.
        for (qsizetype i = m_source.indexOf(u"</", from); i >= 0; i = m_source.indexOf(u"</", i + 2)) {
            if (m_source.mid(i + 2).startsWith(name, Qt::CaseInsensitive)) {
                copyText(from, i);
                // The end tag itself is left to the main loop, which copies it and adjusts the
                // depth.
                return i;
            }
        }
        copyText(from, m_source.size());
        return -1;
    }

    // Copies [from, to) as it is; to < 0 is the end. Returns to.
    qsizetype copyRaw(qsizetype from, qsizetype to)
    {
        copyText(from, to < 0 ? m_source.size() : to);
        return to;
    }

    // What is taken from the source passes through here. Control characters other than tab, line
    // feed and carriage return become spaces, one for one, so the copy is as long as its original.
    void copyText(qsizetype from, qsizetype to)
    {
        const qsizetype start = m_out.html.size();
        m_out.html.append(m_source.sliced(from, to - from));
        QChar *data = m_out.html.data() + start;
        for (qsizetype i = 0, n = to - from; i < n; ++i) {
            const char16_t c = data[i].unicode();
            if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F)
                data[i] = u' ';
        }
    }

    QStringView m_source;
    qsizetype m_markGap;
    int m_maxTableDepth;
    PreviewMarkup m_out;
    // Counts only elements whose start tag was kept, unlike m_tableDepth, which counts left-out
    // tables too.
    int m_depth = 0;
    int m_tableDepth = 0;
    bool m_inLink = false;
};

} // namespace

// Each level doubles the size held against the budget, so large pages get shallower tables, though
// never less than one level through this loop. If the budget were 1000 and the maximum 6, a size
// of 100 would give 3, as 100 << 4 is 1600 and 100 << 3 is 800.
int PreviewMarkup::tableDepthFor(qsizetype size)
{
    int depth = kMaxTableDepth;
    while (depth > 1 && (size << depth) > kTableBudget)
        --depth;
    return depth;
}

QString PreviewMarkup::anchorName(int mark)
{
    return kAnchorPrefix + QString::number(mark);
}

// The reverse of anchorName(): "_qm12" gives 12, while "_qm", "_qmx" and names without the prefix
// give -1, so the page's own anchors are told apart from ours.
int PreviewMarkup::markOfAnchor(const QString &name)
{
    if (!name.startsWith(kAnchorPrefix))
        return -1;
    bool ok = false;
    const int mark = QStringView(name).mid(kAnchorPrefix.size()).toInt(&ok);
    return ok && mark >= 0 ? mark : -1;
}

PreviewMarkup PreviewMarkup::prepare(QStringView source)
{
    return Writer(source).run();
}

} // namespace quorta
