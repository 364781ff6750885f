#include "tags/TagScanner.h"

#include "tags/HtmlData.h"

#include <algorithm>
#include <cstring>

namespace quorta {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool equalsLower(QStringView name, const char *lower)
{
    const auto n = qsizetype(std::strlen(lower));
    if (name.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = name[i].unicode();
        const char16_t l = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        if (l != char16_t(lower[i]))
            return false;
    }
    return true;
}

bool inList(QStringView name, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [name](const char *n) { return equalsLower(name, n); });
}

// Start tags that end an open p (HTML's "close a p element").
bool closesParagraph(QStringView name)
{
    return inList(name, {"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir",
                         "div", "dl", "dd", "dt", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2",
                         "h3", "h4", "h5", "h6", "header", "hgroup", "hr", "li", "listing", "main", "menu", "nav",
                         "ol", "p", "pre", "search", "section", "table", "ul", "xmp"});
}

// Where an implied end stops looking further out.
#define SCOPE "html", "table", "td", "th", "caption", "marquee", "object", "applet", "template", "button"

// The position of </name (any case) followed by a blank, '/' or '>' or the end, from `from`.
qsizetype findEndTag(QStringView text, qsizetype from, QStringView lowerName)
{
    while (true) {
        const qsizetype at = text.indexOf(u"</", from);
        if (at < 0)
            return -1;
        const qsizetype after = at + 2 + lowerName.size();
        if (after <= text.size() && text.mid(at + 2, lowerName.size()).compare(lowerName, Qt::CaseInsensitive) == 0
            && (after == text.size() || isBlank(text[after]) || text[after] == u'/' || text[after] == u'>'))
            return at;
        from = at + 2;
    }
}

} // namespace

bool TagScanner::isNameChar(QChar c)
{
    return !isBlank(c) && c != u'/' && c != u'>' && c != u'<';
}

bool TagScanner::isVoid(QStringView lowerName)
{
    static const QStringList names = [] {
        QStringList out;
        for (const html::Element &e : html::elements()) {
            if (e.isVoid)
                out << QString::fromLatin1(e.name);
        }
        return out;
    }();
    return names.contains(lowerName, Qt::CaseInsensitive);
}

bool TagScanner::isRawText(QStringView lowerName)
{
    return inList(lowerName, {"script", "style", "textarea", "title"});
}

int TagScanner::findOpen(std::initializer_list<const char *> names, std::initializer_list<const char *> stops) const
{
    for (int i = int(m_open.size()) - 1; i >= 0; --i) {
        if (inList(m_open[size_t(i)].name, names))
            return i;
        if (inList(m_open[size_t(i)].name, stops))
            return -1;
    }
    return -1;
}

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

void TagScanner::startTag(const QString &name, int tagStart, int nameStart, bool selfClosing)
{
    if (closesParagraph(name))
        popTo(findOpen({"p"}, {SCOPE}));
    if (equalsLower(name, "li"))
        popTo(findOpen({"li"}, {SCOPE, "ol", "ul"}));
    else if (equalsLower(name, "dt") || equalsLower(name, "dd"))
        popTo(findOpen({"dt", "dd"}, {SCOPE, "dl"}));
    else if (equalsLower(name, "td") || equalsLower(name, "th"))
        popTo(findOpen({"td", "th"}, {"html", "table", "tr", "template"}));
    else if (equalsLower(name, "tr"))
        popTo(findOpen({"tr"}, {"html", "table", "tbody", "thead", "tfoot", "template"}));
    else if (inList(name, {"tbody", "thead", "tfoot"})) {
        int outermost = -1;
        for (int i = int(m_open.size()) - 1; i >= 0; --i) {
            if (inList(m_open[size_t(i)].name, {"html", "table", "template"}))
                break;
            if (inList(m_open[size_t(i)].name, {"tbody", "thead", "tfoot", "tr", "td", "th"}))
                outermost = i;
        }
        popTo(outermost);
    } else if (equalsLower(name, "option") || equalsLower(name, "optgroup")) {
        if (!m_open.empty() && equalsLower(m_open.back().name, "option"))
            popTo(int(m_open.size()) - 1);
        if (equalsLower(name, "optgroup") && !m_open.empty() && equalsLower(m_open.back().name, "optgroup"))
            popTo(int(m_open.size()) - 1);
    }
    if (selfClosing || isVoid(name)) {
        if (m_watching && m_open.empty())
            m_watchedEnded = true;
        return;
    }
    m_open.push_back({name, tagStart, nameStart});
}

void TagScanner::endTag(QStringView name, int nameStart)
{
    if (isVoid(name))
        return;
    for (int i = int(m_open.size()) - 1; i >= 0; --i) {
        if (m_open[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) {
            popTo(i, nameStart);
            return;
        }
    }
    // It ends an element opened before this stretch, which holds everything opened in it.
    if (!m_fromPageStart)
        clearAll();
}

qsizetype TagScanner::readAttributes(QStringView text, qsizetype i, int base, bool &selfClosing)
{
    m_attributes.clear();
    selfClosing = false;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && (isBlank(text[i]) || text[i] == u'/')) {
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
        if (j >= n) {
            m_place = ScanPlace::InTag;
            m_attributes.append(QString());
            return -1;
        }
        if (text[j] != u'=')
            continue;
        ++j;
        while (j < n && isBlank(text[j]))
            ++j;
        m_attribute = m_attributes.back();
        if (j >= n) {
            m_place = ScanPlace::AttributeValue;
            m_quote = QChar();
            m_valueStart = base + int(j);
            return -1;
        }
        if (text[j] == u'"' || text[j] == u'\'') {
            const QChar q = text[j];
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

void TagScanner::scan(QStringView text, int base)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    m_place = ScanPlace::Text;
    while (i < n) {
        if (m_watching && m_watchedEnded)
            return;
        // Content of script, style, textarea or title: only its own end tag ends it.
        if (!m_open.empty() && isRawText(m_open.back().name)) {
            const qsizetype end = findEndTag(text, i, m_open.back().name.toLower());
            if (end < 0) {
                m_place = ScanPlace::RawText;
                return;
            }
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
        if (lt + 1 >= n) {
            m_place = ScanPlace::TagName;
            m_tagName.clear();
            m_endTag = false;
            return;
        }
        const QChar next = text[lt + 1];
        if (next == u'!' && text.mid(lt + 2, 2) == u"--") {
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
        if (end)
            endTag(m_tagName, base + int(nameAt));
        else
            startTag(m_tagName, m_tagStart, base + int(nameAt), selfClosing);
    }
}

} // namespace quorta
