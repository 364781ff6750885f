/*
 * Colours the CSS of a page and marks its colour values with swatches, only in a window around
 * what is on screen. refresh() sets the window, asks tagBefore() whether it begins in a tag, a
 * style element or a script, and lets WindowReader collect the marks, which then replace the old
 * ones in that span. So that scrolling through a long stretch without tags doesn't search it
 * again, the last tag found is remembered; edited() keeps that memory true, which is why the
 * object listens to the buffer from construction to destruction.
 */
#include "tags/CssColouring.h"

#include "css/CssColours.h"
#include "text/Buffer.h"
#include "text/Marks.h"

#include <algorithm>

namespace quorta {

namespace {

// The colours of QScintilla's CSS lexer for each role, which sit well beside its HTML ones.
unsigned int roleColour(css::Role role)
{
    switch (role) {
    case css::Role::Selector:
        return 0x00007F;
    case css::Role::Property:
        return 0x0040E0;
    case css::Role::Value:
    case css::Role::String:
        return 0x7F007F;
    case css::Role::AtRule:
        return 0x7F7F00;
    case css::Role::Comment:
        return 0x007F00;
    case css::Role::Important:
        return 0xFF8000;
    case css::Role::Operator:
        return 0x000000;
    }
    // Reached only by a value outside the enum.
    return 0;
}

bool isNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Reads the window of the page: its tags' attributes and the style elements' content.
struct WindowReader
{
    // The methods count positions from the window's start; base is added only when a mark is
    // stored. The view and the references must outlive the reader.
    QStringView text;
    int base; // the window's place in the page
    std::vector<ColouredMark> &runs;
    std::vector<ColouredMark> &swatches;
    const std::function<std::optional<unsigned int>(const QString &)> &nameColour;

    void addCss(qsizetype from, qsizetype to, bool declarationsOnly)
    {
        const css::Highlight h = css::highlight(text.mid(from, to - from), declarationsOnly);
        // Runs count from the start of the CSS: with base 1000, from 20 and a run at 5, the mark
        // stands at 1025.
        for (const css::Run &r : h.runs)
            runs.push_back({{base + int(from + r.start), int(r.end - r.start)}, roleColour(r.role)});
        for (const css::ColourToken &c : h.colours)
            addSwatch(from + c.start, from + c.end, c.rgb);
    }

    void addSwatch(qsizetype from, qsizetype to, std::optional<unsigned int> rgb)
    {
        // A token without a value of its own is taken as a name and looked up in lower case. A
        // name without a colour gets no swatch.
        if (!rgb)
            rgb = nameColour(text.mid(from, to - from).toString().toLower());
        if (rgb)
            swatches.push_back({{base + int(from), int(to - from)}, *rgb});
    }

    // A colour attribute's value: a hex form or a name.
    void addAttributeColour(qsizetype from, qsizetype to)
    {
        // Spaces at both ends are left out, so the swatch covers just the value.
        while (from < to && isSpace(text[from]))
            ++from;
        while (to > from && isSpace(text[to - 1]))
            --to;
        const QStringView value = text.mid(from, to - from);
        std::optional<unsigned int> rgb = css::parseColour(value);
        if (!rgb && css::isNamedColour(value))
            rgb = nameColour(value.toString().toLower());
        if (rgb)
            swatches.push_back({{base + int(from), int(to - from)}, *rgb});
    }

    // Gives the window's end if nothing is found, so an element without its end tag in the window
    // is read to there.
    qsizetype find(QStringView what, qsizetype from) const
    {
        const qsizetype at = text.indexOf(what, from, Qt::CaseInsensitive);
        return at < 0 ? text.size() : at;
    }

    // From inside a style element's content, a script's or from HTML text.
    void read(qsizetype at, bool inStyle, bool inScript)
    {
        if (inScript)
            at = find(u"</script", at);
        if (inStyle) {
            const qsizetype end = find(u"</style", at);
            addCss(at, end, false);
            at = end;
        }
        while (at < text.size()) {
            const qsizetype lt = text.indexOf(u'<', at);
            if (lt < 0)
                return;
            if (text.mid(lt, 4) == u"<!--") {
                const qsizetype end = text.indexOf(u"-->", lt + 4);
                // Tags within a comment get no colours; one that doesn't end in the window takes
                // up the rest of it.
                at = end < 0 ? text.size() : end + 3;
                continue;
            }
            at = readTag(lt);
        }
    }

    // A tag from its '<'; where reading goes on.
    qsizetype readTag(qsizetype lt)
    {
        qsizetype at = lt + 1;
        const bool end = at < text.size() && text[at] == u'/';
        if (end)
            ++at;
        // A '<' without a name behind it, as in "a < b", is plain text.
        if (at >= text.size() || !isNameStart(text[at]))
            return lt + 1;
        const qsizetype nameStart = at;
        while (at < text.size() && !isSpace(text[at]) && text[at] != u'>' && text[at] != u'/')
            ++at;
        const QStringView name = text.mid(nameStart, at - nameStart);
        // Its attributes, up to the '>'.
        while (at < text.size() && text[at] != u'>') {
            if (isSpace(text[at]) || text[at] == u'/') {
                ++at;
                continue;
            }
            const qsizetype attrStart = at;
            while (at < text.size() && !isSpace(text[at]) && text[at] != u'>' && text[at] != u'=' && text[at] != u'/')
                ++at;
            const QStringView attr = text.mid(attrStart, at - attrStart);
            while (at < text.size() && isSpace(text[at]))
                ++at;
            // Spaces may stand before the '='. If none follows, the attribute has no value and the
            // loop goes on with the next name.
            if (at >= text.size() || text[at] != u'=') {
                if (at == attrStart)
                    ++at;
                continue;
            }
            ++at;
            while (at < text.size() && isSpace(text[at]))
                ++at;
            qsizetype valueStart = at, valueEnd = at;
            if (at < text.size() && (text[at] == u'"' || text[at] == u'\'')) {
                // A quoted value may hold '>' without ending the tag. Without a closing quote it
                // runs to the window's end.
                const qsizetype close = text.indexOf(text[at], at + 1);
                valueStart = at + 1;
                valueEnd = close < 0 ? text.size() : close;
                at = close < 0 ? text.size() : close + 1;
            } else {
                // Only a space or '>' ends an unquoted value, so a '/' stays part of it.
                while (at < text.size() && !isSpace(text[at]) && text[at] != u'>')
                    ++at;
                valueEnd = at;
            }
            // An end tag's attributes are read only to find its '>'.
            if (end)
                continue;
            if (attr.compare(u"style", Qt::CaseInsensitive) == 0)
                addCss(valueStart, valueEnd, true);
            else if (attr.compare(u"color", Qt::CaseInsensitive) == 0 || attr.compare(u"bgcolor", Qt::CaseInsensitive) == 0)
                addAttributeColour(valueStart, valueEnd);
        }
        if (at < text.size())
            ++at;
        if (!end && name.compare(u"style", Qt::CaseInsensitive) == 0) {
            // The result is the place of the end tag, not the one behind it, so read() meets
            // "</style" next.
            const qsizetype close = find(u"</style", at);
            addCss(at, close, false);
            return close;
        }
        // A script is passed over whole, or a '<' in its code could be taken for a tag.
        if (!end && name.compare(u"script", Qt::CaseInsensitive) == 0)
            return find(u"</script", at);
        return at;
    }
};

} // namespace

CssColouring::CssColouring(Buffer &buffer, Marks &marks,
                           std::function<std::optional<unsigned int>(const QString &)> nameColour)
    : m_buffer(buffer), m_marks(marks), m_nameColour(std::move(nameColour))
{
    m_buffer.edits().add(this);
}

CssColouring::~CssColouring()
{
    m_buffer.edits().remove(this);
}

// Positions up to the edited line stay true, those behind it may shift. An edit on the tag's line
// or above therefore voids the memory, while one below only lowers m_dirtyLine, the first line to
// search anew.
void CssColouring::edited(const Edit &edit)
{
    if (!m_known)
        return;
    if (edit.line <= m_tagLine)
        m_known = false;
    else
        m_dirtyLine = std::min(m_dirtyLine, edit.line);
}

// Searches backwards for the nearest start or end tag before pos and gives its '<', or -1 if none
// is near. m_tag is the last one found, and m_clean the end of the stretch behind it known to hold
// no other.
int CssColouring::tagBefore(int pos)
{
    if (m_known && m_dirtyLine != INT_MAX) {
        // The line is limited to the last one, as the edit may have removed lines.
        m_clean = std::min(m_clean, m_buffer.lineStart(std::min(m_dirtyLine, m_buffer.lineCount() - 1)));
        m_dirtyLine = INT_MAX;
    }
    // Only what was not read before: from pos back to the known stretch without tags.
    const bool fromKnown = m_known && pos > m_tag;
    // With m_tag at 100 and m_clean at 5000, a pos of 5200 searches only 5000 to 5200, and a pos
    // of 3000 nothing. Without such knowledge the search goes back kReach at most.
    const int low = fromKnown ? std::max(m_clean, m_tag + 1) : std::max(0, pos - kReach);
    for (int before = pos; before > low;) {
        const TextMatch lt = m_buffer.find(QStringLiteral("<"), low, before, {}, true);
        if (!lt.found())
            break;
        const QString head = m_buffer.textRange(lt.start, 3);
        // A '<' counts only before a letter, or before '/' and a letter; others, as in "<!--" or
        // "a < b", are passed over and the search goes on to their left.
        if (head.size() > 1 && (isNameStart(head[1]) || (head[1] == u'/' && head.size() > 2 && isNameStart(head[2])))) {
            m_known = true;
            m_tag = lt.start;
            m_tagLine = m_buffer.lineAt(lt.start);
            m_clean = pos;
            return lt.start;
        }
        before = lt.start;
    }
    // Nothing is remembered here: a tag may still stand further back than the reach.
    if (!fromKnown)
        return -1;
    m_clean = std::max(m_clean, pos);
    return m_tag;
}

void CssColouring::clear()
{
    m_marks.clear(MarkPurpose::CssText);
    m_marks.clear(MarkPurpose::ColourSwatch);
    m_marks.clear(MarkPurpose::LightSwatchFrame);
}

bool CssColouring::isLight(unsigned int rgb)
{
    // Its box, faint as it is drawn, would not stand out from the white page.
    const unsigned int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    // The weights add up to 1000, so the limit is a brightness of 200 out of 255. Yellow 0xFFFF00
    // gives 225930 and is light; the grey 0xC0C0C0 gives 192000 and is not.
    return r * 299 + g * 587 + b * 114 > 200 * 1000;
}

void CssColouring::refresh(int shownStart, int shownEnd)
{
    const int lines = m_buffer.lineCount();
    if (lines <= 0)
        return;
    const LineSpan shown = m_marks.visibleLines();
    // Two limits apply and the narrower wins: lines around the visible ones, and units around the
    // shown range. The second keeps a very long line from being read whole.
    const int from = std::max(m_buffer.lineStart(std::clamp(shown.first - kMarginLines, 0, lines - 1)),
                              shownStart - kMarginUnits);
    // Added in 64 bits, since shownEnd plus the margin could overflow an int.
    const int to = std::min(m_buffer.lineEnd(std::clamp(shown.last + kMarginLines, 0, lines - 1)),
                            int(std::min<qint64>(qint64(shownEnd) + kMarginUnits, INT_MAX)));
    if (to <= from)
        return;
    // What the window begins in: the nearest tag before it tells (a style element's content
    // holds none), and a tag still open at the window's start is read whole.
    int start = from;
    bool inStyle = false, inScript = false;
    if (const int lt = from > 0 ? tagBefore(from) : -1; lt >= 0) {
        // Eight units hold "<script" and the one behind it, which must not be a letter, or a
        // longer name would match. The size tests cover a tag at the page's very end.
        const QString head = m_buffer.textRange(lt, 8);
        const TextMatch gt = m_buffer.find(QStringLiteral(">"), lt, from, {}, false);
        if (!gt.found()) {
            // Inside the tag: read it from its start (a long one no further back than the reach).
            start = lt;
        } else if (head.startsWith(u"<style", Qt::CaseInsensitive) && (head.size() < 7 || !isNameStart(head[6]))) {
            inStyle = true;
            // From the last rule's end before the window, if near, else from the content's start.
            const int contentStart = gt.start + 1;
            // Starting in the middle of a rule could misread its parts, so reading begins behind
            // the last '}' within kRuleReach. Without one it begins at the limit itself, but never
            // before the content.
            const int reach = std::max(contentStart, from - kRuleReach);
            const TextMatch rule = m_buffer.find(QStringLiteral("}"), reach, from, {}, true);
            start = rule.found() ? rule.start + 1 : reach;
        } else {
            inScript = head.startsWith(u"<script", Qt::CaseInsensitive) && (head.size() < 8 || !isNameStart(head[7]));
        }
    }
    std::vector<ColouredMark> runs, swatches;
    // Kept in a variable because the reader holds only a view of it.
    const QString window = m_buffer.textRange(start, to - start);
    WindowReader reader{window, start, runs, swatches, m_nameColour};
    reader.read(0, inStyle, inScript);
    // The span begins at start, not at from, so it covers the extra text read before the window as
    // well.
    m_marks.replaceColoured(MarkPurpose::CssText, start, to - start, runs);
    m_marks.replaceColoured(MarkPurpose::ColourSwatch, start, to - start, swatches);
    std::vector<MarkRange> light;
    for (const ColouredMark &s : swatches) {
        if (isLight(s.colour))
            light.push_back(s.range);
    }
    // Light swatches carry this mark in addition to their ColourSwatch one, over the same ranges.
    m_marks.replace(MarkPurpose::LightSwatchFrame, start, to - start, light);
}

} // namespace quorta
