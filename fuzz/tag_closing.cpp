// Typing '</' anywhere in an arbitrary page: the closer answers nothing or the name of an element
// that a plain reading of the page from its start finds open there, never one in a comment, a
// value, the content of script or style, or a void element; matching and completion end.

#include "FuzzInput.h"

#include "tags/Completion.h"
#include "tags/TagCloser.h"
#include "tags/TagMatcher.h"
#include "text/MemoryBuffer.h"

#include <set>

using namespace quorta;
using quorta::fuzz::FuzzInput;
using quorta::fuzz::require;

namespace {

// Pieces that make pages worth reading: tags, comments, values, line ends.
const char *const kPieces[] = {"<",     ">",       "</",       "/>",       "<!--",     "-->",  "\"",
                               "'",     "=",       " ",        "\r\n",     "x",        "<div", "</div>",
                               "<p>",   "<li>",    "<ul>",     "</ul>",    "<br>",     "<td>", "<tr>",
                               "<table>", "<script>", "</script>", "<style>", "</style>", "<b>", "</b>",
                               "<a href=\"", "<!DOCTYPE html>", "<img src=x>", "<Span>", "</SPAN>", "<title>"};

// Where the reading stands at the page's end. Tag also covers a lone '<' or '</' there and a
// declaration such as '<!DOCTYPE' that has no '>' yet.
enum class Where { Text, Comment, Tag, Raw };

// What the reading knows at the page's end. The set is not a stack: an end tag takes nothing out,
// so '<p></p>' still leaves p in it. A closer's answer missing from the set therefore belongs to
// no start tag that was read.
struct Reading
{
    Where where = Where::Text;
    QString raw;              // the raw text element the page ends in
    std::set<QString> opened; // every element whose start tag stands in text, lower case
};

// Expects the name in lower case, as read() builds it, because the lookup is exact.
bool isVoid(const QString &n)
{
    static const std::set<QString> names{"area", "base", "basefont", "bgsound", "br", "col", "command", "embed",
                                         "frame", "hr", "image", "img", "input", "keygen", "link", "meta",
                                         "param", "source", "track", "wbr"};
    return names.count(n) > 0;
}

// A plain reading from the page's start, character by character.
Reading read(const QString &page)
{
    Reading r;
    qsizetype i = 0;
    const qsizetype n = page.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; };
    while (i < n) {
        if (!r.raw.isEmpty()) {
            const auto nameAt = [&](qsizetype at, const QString &name) {
                const qsizetype after = at + name.size();
                return page.mid(at, name.size()).compare(name, Qt::CaseInsensitive) == 0
                       && (after >= n || blank(page[after]) || page[after] == u'/' || page[after] == u'>');
            };
            qsizetype e = -1;
            // A script's "<!--" escapes: inside one, "<script" begins a stretch where "</script"
            // ends only that stretch; "-->" ends the escape.
            int escape = 0;
            for (qsizetype k = i; k < n && e < 0; ++k) {
                if (r.raw == u"script" && escape == 0 && page.mid(k, 4) == QLatin1String("<!--")) {
                    escape = 1;
                    ++k;
                } else if (escape > 0 && page.mid(k, 3) == QLatin1String("-->")) {
                    escape = 0;
                    k += 2;
                } else if (nameAt(k, QStringLiteral("</") + r.raw)) {
                    if (escape == 2) {
                        escape = 1;
                        k += 7;
                    } else {
                        e = k;
                    }
                } else if (escape == 1 && k + 7 < n && nameAt(k, QStringLiteral("<script"))) {
                    escape = 2;
                    k += 6;
                }
            }
            if (e < 0) {
                r.where = Where::Raw;
                return r;
            }
            r.raw.clear();
            i = e;
        }
        if (page[i] != u'<') {
            ++i;
            continue;
        }
        if (page.mid(i, 4) == QLatin1String("<!--")) {
            // "-->" (also as "<!-->" and "<!--->") or "--!>" ends it.
            qsizetype e = page.indexOf(QLatin1String("-->"), i + 2);
            e = e < 0 ? -1 : e + 3;
            const qsizetype bang = page.indexOf(QLatin1String("--!>"), i + 4);
            if (bang >= 0 && (e < 0 || bang + 4 < e))
                e = bang + 4;
            if (e < 0) {
                r.where = Where::Comment;
                return r;
            }
            i = e;
            continue;
        }
        qsizetype j = i + 1;
        const bool end = j < n && page[j] == u'/';
        if (end)
            ++j;
        if (j >= n) {
            r.where = Where::Tag;
            return r;
        }
        const QChar first = page[j];
        const bool letter = (first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z');
        if (!letter && !(page[i + 1] == u'!' || page[i + 1] == u'?' || end)) {
            i = j;
            continue;
        }
        QString name;
        while (letter && j < n && !blank(page[j]) && page[j] != u'/' && page[j] != u'>')
            name += page[j++].toLower();
        // To the tag's '>', through values: quoted ones, and unquoted ones up to a blank.
        enum { Between, Name, AfterName, AfterEquals, Unquoted, Quoted } state = Between;
        bool selfClosing = false;
        QChar quote;
        for (; j < n; ++j) {
            const QChar c = page[j];
            if (state == Quoted) {
                if (c == quote)
                    state = Between;
                continue;
            }
            if (c == u'>')
                break;
            if (!letter)
                continue;
            switch (state) {
            case Between:
                if (!blank(c) && c != u'/')
                    state = Name; // '=' too starts a name here
                break;
            case Name:
                state = c == u'=' ? AfterEquals : blank(c) ? AfterName : c == u'/' ? Between : Name;
                break;
            case AfterName:
                state = c == u'=' ? AfterEquals : c == u'/' ? Between : blank(c) ? AfterName : Name;
                break;
            case AfterEquals:
                if (c == u'"' || c == u'\'') {
                    quote = c;
                    state = Quoted;
                } else if (!blank(c)) {
                    state = Unquoted;
                }
                break;
            case Unquoted:
                if (blank(c))
                    state = Between;
                break;
            case Quoted:
                break;
            }
            selfClosing = state == Between && c == u'/';
        }
        if (j >= n) {
            r.where = Where::Tag;
            return r;
        }
        i = j + 1;
        if (!letter || end)
            continue;
        // A raw text element's start tag opens its text, "/>" or not.
        const bool raw = name == u"script" || name == u"style" || name == u"textarea" || name == u"title";
        if ((!selfClosing || raw) && !isVoid(name))
            r.opened.insert(name);
        if (raw)
            r.raw = name;
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    QString page;
    const int pieces = in.below(200);
    for (int k = 0; k < pieces && !in.atEnd(); ++k)
        page += QString::fromLatin1(kPieces[in.below(int(std::size(kPieces)))]);
    page += QString::fromUtf8(in.bytes(64));
    const int caret = in.below(int(page.size()) + 1);

    MemoryBuffer buffer;
    buffer.setText(page.left(caret) + u'<' + page.mid(caret));
    const QString closes = TagCloser::closingName(buffer, caret).toLower();
    const Reading r = read(page.left(caret));
    switch (r.where) {
    case Where::Comment:
    case Where::Tag:
        require(closes.isEmpty(), "nothing in a comment or a tag");
        break;
    case Where::Raw:
        require(closes == r.raw || (closes.isEmpty() && TagCloser::endFollowsOnLine(buffer, caret + 1, r.raw)),
                "in raw text only its own element, unless its end follows on the line");
        break;
    case Where::Text:
        require(closes.isEmpty() || r.opened.count(closes) > 0, "an element opened before the caret");
        require(closes.isEmpty() || !TagCloser::endFollowsOnLine(buffer, caret + 1, closes),
                "no second end tag on the line");
        break;
    }

    // The other helps at the same place only need to end well.
    const auto pair = TagMatcher::find(buffer, caret);
    if (pair) {
        require(pair->partner.start >= 0 && pair->partner.end() <= buffer.length(), "a partner inside the page");
        require(buffer.textRange(pair->here.start, pair->here.length)
                        .compare(buffer.textRange(pair->partner.start, pair->partner.length), Qt::CaseInsensitive)
                    == 0,
                "partners share their name");
    }
    const CompletionContext context = Completion::contextAt(buffer, caret + 1);
    require(context.start >= 0 && context.start <= caret + 1, "completion starts before the caret");
    return 0;
}
