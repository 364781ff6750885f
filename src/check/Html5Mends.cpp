/*
 * Sorts out which of tidy's reports do not hold under HTML5 and adds findings of its own in their
 * place. A single pass over the text, made by read() on first need, collects attribute values,
 * tags with URL attributes, inline wrappers around blocks and stray list items. drops() judges one
 * report against these and remembers the wrappers whose reports it dropped; findings() then
 * reports those wrappers, so it has to run after the reports have gone through drops().
 * mendedText() only corrects the wording of a report. All positions are offsets into m_text.
 */
#include "check/Html5Mends.h"

#include "html/Elements.h"
#include "html/References.h"
#include "html/Tokenizer.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>

namespace quorta {
namespace {

// Reduces an element argument to its lower-case name: "</P>" loses '<', then '/', then '>' and
// gives "p". The '/' is only at the front once '<' has gone, so the order matters.
QString bare(const QString &arg)
{
    QString name = arg;
    if (name.startsWith(u'<'))
        name.remove(0, 1);
    if (name.startsWith(u'/'))
        name.remove(0, 1);
    if (name.endsWith(u'>'))
        name.chop(1);
    return name.toLower();
}

// Inline elements the Text menu and old pages write around paragraphs, headings and lists.
bool isWrapper(QStringView name)
{
    static const QSet<QString> kWrappers{QStringLiteral("font"), QStringLiteral("i"), QStringLiteral("b"),
                                         QStringLiteral("em"), QStringLiteral("strong"), QStringLiteral("u"),
                                         QStringLiteral("s"), QStringLiteral("strike"), QStringLiteral("big"),
                                         QStringLiteral("small"), QStringLiteral("tt"), QStringLiteral("span")};
    return kWrappers.contains(name.toString());
}

// The comparison is exact, so the caller passes a lower-case name. read() asks this only for tags
// it will push; void ones such as hr are handled before.
bool isBlock(QStringView name)
{
    static const QSet<QString> kBlocks{
        QStringLiteral("p"),  QStringLiteral("div"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"),  QStringLiteral("h6"), QStringLiteral("ul"), QStringLiteral("ol"),
        QStringLiteral("dl"), QStringLiteral("table"), QStringLiteral("blockquote"), QStringLiteral("pre"),
        QStringLiteral("center"), QStringLiteral("address"), QStringLiteral("hr")};
    return kBlocks.contains(name.toString());
}

bool isUrlAttribute(QStringView name)
{
    return name == u"href" || name == u"src" || name == u"action" || name == u"data" || name == u"poster"
           || name == u"cite" || name == u"longdesc" || name == u"background";
}

// The value as HTML5 reads it in an attribute.
QString html5Value(QStringView value)
{
    QString out;
    // The step is taken in the body: a decoded reference advances by its whole length, any other
    // character by one. An '&' that starts no reference is copied as it stands.
    for (qsizetype i = 0; i < value.size();) {
        if (value[i] == u'&') {
            const html::Reference r = html::decodeReference(value, i, true);
            if (r.length > 0) {
                out += QString::fromUcs4(&r.code, 1);
                i += r.length;
                continue;
            }
        }
        out += value[i++];
    }
    return out;
}

// Surrounding white space is trimmed first, so " a.html " passes while "a b.html" does not.
// Control characters and everything outside ASCII fail; an empty value passes, and '%' sequences
// are not examined.
bool cleanUri(const QString &value)
{
    for (const QChar c : value.trimmed()) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == u'"' || c == u'<' || c == u'>' || c == u'\\'
            || c == u'^' || c == u'`' || c == u'{' || c == u'|' || c == u'}')
            return false;
    }
    return true;
}

} // namespace

// Attributes in kGlobal count on any element, those in kOwn only on the one named before the
// colon. "<IMG>" with "Loading" becomes "img:loading" and is found; the same attribute on a p is
// not.
bool Html5Mends::isHtml5Attribute(const QString &element, const QString &attribute)
{
    static const QSet<QString> kGlobal{QStringLiteral("nonce"), QStringLiteral("inputmode"), QStringLiteral("enterkeyhint"),
                                       QStringLiteral("autocapitalize"), QStringLiteral("is"), QStringLiteral("popover"),
                                       QStringLiteral("inert"), QStringLiteral("translate")};
    static const QSet<QString> kOwn{
        QStringLiteral("img:loading"),          QStringLiteral("iframe:loading"),    QStringLiteral("img:decoding"),
        QStringLiteral("img:fetchpriority"),    QStringLiteral("link:fetchpriority"), QStringLiteral("script:fetchpriority"),
        QStringLiteral("a:referrerpolicy"),     QStringLiteral("area:referrerpolicy"), QStringLiteral("img:referrerpolicy"),
        QStringLiteral("iframe:referrerpolicy"), QStringLiteral("link:referrerpolicy"), QStringLiteral("script:referrerpolicy"),
        QStringLiteral("iframe:allow"),         QStringLiteral("video:playsinline"), QStringLiteral("link:imagesrcset"),
        QStringLiteral("link:imagesizes"),      QStringLiteral("script:integrity"),  QStringLiteral("link:integrity"),
        QStringLiteral("script:crossorigin"),   QStringLiteral("link:crossorigin"),  QStringLiteral("img:crossorigin"),
        QStringLiteral("a:ping"),               QStringLiteral("link:as"),           QStringLiteral("img:sizes"),
        QStringLiteral("source:sizes")};
    const QString a = attribute.toLower();
    return kGlobal.contains(a) || kOwn.contains(bare(element) + u':' + a);
}

void Html5Mends::read()
{
    // Both callers test this flag first; a second pass would append everything to the lists again.
    m_read = true;
    html::Tokenizer tokenizer(m_text);
    html::Token token;
    struct Open
    {
        QString name;
        // Offset of the start tag, or -1 for a wrapper that must not be recorded.
        int start;
        bool holdsBlock;
        // Offset and name of the first block met inside; later blocks do not replace them.
        int blockAt = -1;
        QString block;
    };
    std::vector<Open> open;
    // How many of each name are open: an end tag of a name none is open for (a page of stray
    // ends) is known at once, not after a search through every open element.
    QHash<QString, int> openNames;
    auto push = [&](Open o) {
        ++openNames[o.name];
        open.push_back(std::move(o));
    };
    // Those below this index hold a block already: a block marks only the ones opened since, so
    // that a page of paragraphs left open costs one mark each, not one per paragraph below it.
    size_t unmarked = 0;
    auto popTo = [&](std::vector<Open>::iterator from) {
        for (auto it = from; it != open.end(); ++it) {
            // A name whose count reaches zero is removed, because the end tag check asks
            // contains() and not the count.
            if (--openNames[it->name] == 0)
                openNames.remove(it->name);
        }
        open.erase(from, open.end());
        // Without this, elements pushed later at the freed indexes would lie below unmarked and
        // miss their block. With three open and unmarked at 3, popping one lowers it to 2, so the
        // next element pushed is marked again.
        unmarked = std::min(unmarked, open.size());
    };
    // Runs before the block itself is pushed, so a block does not mark itself. In "<font><p>" the
    // font element gets blockAt 6 and block "p".
    auto markBlock = [&](int at, const QString &block) {
        for (size_t i = unmarked; i < open.size(); ++i) {
            Open &o = open[i];
            if (!o.holdsBlock) {
                o.blockAt = at;
                o.block = block;
            }
            o.holdsBlock = true;
        }
        unmarked = open.size();
    };
    auto inP = [&open] {
        return std::any_of(open.begin(), open.end(), [](const Open &o) { return o.name == u"p"; });
    };
    while (tokenizer.next(token)) {
        if (token.kind != html::TokenKind::StartTag && token.kind != html::TokenKind::EndTag)
            continue;
        const QString name = m_text.sliced(token.nameStart, token.nameEnd - token.nameStart).toString().toLower();
        if (token.kind == html::TokenKind::StartTag) {
            bool url = false;
            for (const html::Attribute &a : tokenizer.attributes()) {
                if (a.valueStart < 0)
                    continue;
                // Ranges are half-open and appended in text order, which keeps the list sorted for
                // the binary search in insideValue().
                m_values.emplace_back(a.valueStart, a.valueEnd);
                url = url || isUrlAttribute(m_text.sliced(a.nameStart, a.nameEnd - a.nameStart).toString().toLower());
            }
            if (url)
                m_tags.emplace_back(token.start, token.end);
            // A void element has no end tag; left on the stack it would make the next end tag look
            // wrongly nested.
            if ((html::categories(name) & html::Void) || token.selfClosing) {
                if (name == u"hr")
                    markBlock(token.start, name);
                continue;
            }
            // A list item straight in the body: tidy puts a list around it without a word.
            if (name == u"li"
                && std::all_of(open.begin(), open.end(), [](const Open &o) { return o.name == u"html" || o.name == u"body"; }))
                m_strayItems.push_back(token.start);
            if (isBlock(name))
                markBlock(token.start, name);
            // A wrapper inside a paragraph is cut by the block that closes the paragraph: its
            // block never counts, so tidy's findings about it stay.
            push({name, token.start, false});
            if (isWrapper(name) && inP())
                open.back().start = -1;
            continue;
        }
        // Only an end tag of the element on top keeps the nesting as written.
        if (!open.empty() && open.back().name == name) {
            // Copied because popTo() destroys the element that is still needed below.
            const Open o = open.back();
            popTo(open.end() - 1);
            if (isWrapper(name) && o.holdsBlock && o.start >= 0) {
                // The four wrapper lists share one index and must grow together. A wrapper is
                // recorded when it closes, so an inner one comes before the one around it.
                m_wrappers.emplace_back(o.start, token.end);
                m_wrapperNames.push_back(name);
                m_wrapperBlocks.emplace_back(o.blockAt, o.block);
                m_wrapperDropped.push_back(false);
            }
            continue;
        }
        // A tag left open under it: what encloses it is not as written.
        if (!openNames.contains(name))
            continue;
        const auto match = std::find_if(open.rbegin(), open.rend(), [&](const Open &o) { return o.name == name; });
        if (match != open.rend()) {
            // base() points one past the match, so one step back gives the matched element itself.
            // For "<b><i></b>" both b and i go, and neither is recorded.
            popTo(match.base() - 1);
            for (Open &o : open)
                o.holdsBlock = false; // spoilt: tidy's findings around it stay
            // With the flags cleared, elements below the old index no longer hold a block, so the
            // next block has to visit them all.
            unmarked = 0;
        }
    }
}

// Finds the first range starting after pos; only its predecessor can contain pos. With values
// (10,15) and (20,24), position 12 is inside, while 15 is not because the end is exclusive.
bool Html5Mends::insideValue(int pos) const
{
    const auto it = std::upper_bound(m_values.begin(), m_values.end(), std::make_pair(pos, INT_MAX));
    return it != m_values.begin() && pos < std::prev(it)->second;
}

const std::pair<int, int> *Html5Mends::wrapperAt(int pos) const
{
    for (const auto &w : m_wrappers) {
        if (pos >= w.first && pos < w.second)
            return &w;
    }
    return nullptr;
}

// True when the report should be left out. Reports about attributes need neither position nor text
// and are answered first; the other kinds stay when pos is negative.
bool Html5Mends::drops(const TidyReport &report, int pos)
{
    const QByteArray &key = report.key;
    const QString first = report.args.value(0);
    if (key == "PROPRIETARY_ATTRIBUTE")
        return isHtml5Attribute(first, report.args.value(1));
    if (key == "MISSING_ATTRIBUTE")
        return report.args.value(1).compare(u"summary", Qt::CaseInsensitive) == 0;
    const bool entity = key == "UNKNOWN_ENTITY" || key == "MISSING_SEMICOLON";
    const bool uri = key == "ILLEGAL_URI_REFERENCE" || key == "ESCAPED_ILLEGAL_URI" || key == "ILLEGAL_URI_CODEPOINT";
    const bool nesting = key == "MISSING_ENDTAG_BEFORE" || key == "TRIM_EMPTY_ELEMENT" || key == "INSERTING_TAG"
                         || key == "DISCARDING_UNEXPECTED";
    if ((!entity && !uri && !nesting) || pos < 0)
        return false;
    if (!m_read)
        read();
    if (entity) {
        if (!insideValue(pos) || pos >= m_text.size() || m_text[pos] != u'&')
            return false;
        // HTML5 reads no reference there: a name that is none, or a legacy one before '=' or a letter.
        const html::Reference r = html::decodeReference(m_text, pos, true);
        // HTML5 does read a reference here, so tidy's report stays.
        if (r.length > 0)
            return false;
        const qsizetype extent = html::referenceExtent(m_text, pos);
        // A stretch closed by ';' was written as a reference: "&nix;" keeps its report, while "&b"
        // in "?a=1&b=2" loses it.
        return extent <= 1 || m_text[pos + extent - 1] != u';';
    }
    if (uri) {
        const auto tag = std::find_if(m_tags.begin(), m_tags.end(), [pos](const auto &t) { return t.first == pos; });
        if (tag == m_tags.end())
            return false;
        // read() kept only the tag's range, so the tag alone is tokenized again for its
        // attributes.
        html::Tokenizer tokenizer(m_text.sliced(tag->first, tag->second - tag->first), tag->first);
        html::Token token;
        if (!tokenizer.next(token))
            return false;
        // Every URL attribute of the tag must be clean, as it is not worked out which one the
        // report means. The value is decoded first: "a?x=1&amp;y=2" is judged as "a?x=1&y=2" and
        // passes.
        for (const html::Attribute &a : tokenizer.attributes()) {
            if (a.valueStart >= 0 && isUrlAttribute(tokenizer.view(a.nameStart, a.nameEnd).toString().toLower())
                && !cleanUri(html5Value(tokenizer.view(a.valueStart, a.valueEnd))))
                return false;
        }
        return true;
    }
    const QString name = bare(first);
    // In "<font><p>x</p></font>" the range is 0 to 21, so a nesting report naming font at 0 or 14
    // is dropped. For nested wrappers of one name the inner is found first.
    for (size_t i = 0; i < m_wrappers.size(); ++i) {
        if (m_wrapperNames[i] == name && pos >= m_wrappers[i].first && pos < m_wrappers[i].second) {
            m_wrapperDropped[i] = true;
            return true;
        }
    }
    return false;
}

void Html5Mends::place(int pos, CheckMessage &m) const
{
    int line = 1;
    int lineStart = 0;
    for (int k = 0; k < pos; ++k) {
        if (m_text[k] == u'\n' || (m_text[k] == u'\r' && (k + 1 >= m_text.size() || m_text[k + 1] != u'\n'))) {
            ++line;
            lineStart = k + 1;
        }
    }
    m.line = line;
    m.column = pos - lineStart + 1;
}

std::vector<CheckMessage> Html5Mends::findings()
{
    // Stray items are reported whatever tidy said, so the text must be read even if no report
    // caused it.
    if (!m_read)
        read();
    static const QSet<QString> kClassic{QStringLiteral("font"), QStringLiteral("big"), QStringLiteral("tt"),
                                        QStringLiteral("strike")};
    std::vector<CheckMessage> out;
    for (size_t i = 0; i < m_wrappers.size(); ++i) {
        // A wrapper whose reports were not dropped gets no message, since tidy's own stay in the
        // list.
        if (!m_wrapperDropped[i] || m_wrapperBlocks[i].first < 0)
            continue;
        CheckMessage m;
        const int pos = m_wrapperBlocks[i].first;
        m.level = kClassic.contains(m_wrapperNames[i]) ? CheckLevel::Note : CheckLevel::Warning;
        m.key = "BLOCK_IN_INLINE";
        m.text = QStringLiteral("<%1> in <%2>: HTML5 erlaubt darin nur Text und Inline-Elemente; Browser zeigen es wie geschrieben")
                     .arg(m_wrapperBlocks[i].second, m_wrapperNames[i]);
        // The mark lies on the block's start tag, not on the wrapper's.
        m.start = pos;
        m.length = int(m_text.indexOf(u'>', pos) - pos + 1);
        place(pos, m);
        out.push_back(std::move(m));
    }
    for (const int pos : m_strayItems) {
        CheckMessage m;
        m.level = CheckLevel::Warning;
        m.key = "LI_OUTSIDE_LIST";
        m.text = QStringLiteral("<li> steht außerhalb einer Liste (<ul> oder <ol>); Browser zeigen einen Punkt ohne Liste");
        m.start = pos;
        m.length = int(m_text.indexOf(u'>', pos) - pos + 1);
        place(pos, m);
        out.push_back(std::move(m));
    }
    // The two loops gather separately and wrappers come in closing order, so text order has to be
    // made here. Two wrappers around the same block share a start, and their order is then
    // unspecified.
    std::sort(out.begin(), out.end(), [](const CheckMessage &a, const CheckMessage &b) { return a.start < b.start; });
    return out;
}

QString Html5Mends::mendedText(const TidyReport &report, int pos, const QString &text) const
{
    if (report.key != "UNKNOWN_ENTITY" || pos < 0)
        return text;
    const QString arg = report.args.value(0);
    // The text is changed only if the argument stands at pos exactly as tidy quoted it.
    if (arg.isEmpty() || arg.endsWith(u';') || !m_text.sliced(pos).startsWith(arg))
        return text;
    // Tidy's argument lacks the ';' that the page has: with "&nix;" in the text, „&nix“ in the
    // message becomes „&nix;“.
    if (pos + arg.size() < m_text.size() && m_text[pos + arg.size()] == u';')
        return QString(text).replace(QStringLiteral("„%1“").arg(arg), QStringLiteral("„%1;“").arg(arg));
    return text;
}

} // namespace quorta
