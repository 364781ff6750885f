/*
 * Turns a stretch of HTML source into words that know where each of their letters stands. split()
 * runs a Scanner, which first skips what the start state holds and then gathers characters and
 * decoded references into one token; inline tags leave the token running, other tags end it.
 * flush() judges the token as a whole, and word() trims and filters its pieces. stateAfter() finds
 * a start state by reading backwards through the text before a place. Positions in the results are
 * offsets in the text plus base.
 */
#include "spelling/WordSplitter.h"

#include "spelling/Entities.h"

#include <algorithm>
#include <array>

namespace quorta {
namespace {

// Keeps its place among a word's letters but adds nothing to the word's text, so a lookup does not
// see it.
constexpr char32_t kSoftHyphen = 0xAD;
constexpr char32_t kApostrophe = 0x2019;

// Elements a browser sets inside a line without a break: letters on both sides stay one word.
constexpr std::array<const char *, 27> kInline{"a",    "abbr", "acronym", "b",   "bdi",    "bdo",  "big",
                                               "cite", "code", "del",     "dfn", "em",     "font", "i",
                                               "ins",  "kbd",  "mark",    "q",   "s",      "samp", "small",
                                               "span", "strike", "strong", "sub", "sup",   "u"};

// The name must come in lower case, as markup() passes it: the comparisons are exact.
bool isInline(const QString &name)
{
    if (name == QLatin1String("tt") || name == QLatin1String("var") || name == QLatin1String("wbr"))
        return true;
    for (const char *n : kInline)
        if (name == QLatin1String(n))
            return true;
    return false;
}

bool isSpace(QChar c)
{
    return c.isSpace();
}

// Wider than isWordChar(): digits, '@', '.', ':' and '/' hold an address together as one token, so
// that flush() can reject it whole instead of finding words in its parts.
bool isTokenChar(char32_t c)
{
    switch (c) {
    case '_': case '@': case '.': case ':': case '/': case '-': case '\'': case kApostrophe: case kSoftHyphen:
        return true;
    default:
        return QChar::isLetterOrNumber(c) || QChar::isMark(c);
    }
}

// What a token may hold but this refuses separates words within it: "und/oder" is one token and
// two words.
bool isWordChar(char32_t c)
{
    return c == '-' || c == '\'' || c == kApostrophe || c == kSoftHyphen || QChar::isLetter(c) || QChar::isMark(c);
}

// These join letters inside a word, but at its edge they are quotes or dashes: 'Haus' in single
// quotes gives Haus.
bool isEdgeChar(char32_t c)
{
    return c == '-' || c == '\'' || c == kApostrophe || c == kSoftHyphen;
}

// A '<' before anything else, as in "a < b", is plain text and ends the token.
bool startsTag(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '/' || u == '!' || u == '?';
}

// The token being read: a run of characters without blanks or punctuation between them.
struct Token
{
    // Both vectors grow together in add(): index k is the same character in each.
    std::vector<WordLetter> letters;
    std::vector<char32_t> codes;
    void clear()
    {
        letters.clear();
        codes.clear();
    }
};

class Scanner
{
public:
    Scanner(QStringView text, int base, int from, int to) : m_t(text), m_base(base), m_from(from), m_to(to) {}

    std::vector<PageWord> run(ScanState state)
    {
        const qsizetype n = m_t.size();
        qsizetype i = enter(state, 0);
        while (i < n) {
            // Past m_to no wanted word can begin, but a token already begun is read to its end, so
            // that its word comes whole.
            if (m_base + i >= m_to && m_token.letters.empty())
                break;
            const QChar c = m_t[i];
            // The test of i + 1 also lets markup() read the character after '<' without a check of
            // its own.
            if (c == u'<' && i + 1 < n && startsTag(m_t[i + 1])) {
                i = markup(i);
                continue;
            }
            i = character(i);
        }
        flush();
        // A title inside a word's markup (Haus<span title="...">tür) is read before the word ends.
        std::stable_sort(m_words.begin(), m_words.end(),
                         [](const PageWord &a, const PageWord &b) { return a.start < b.start; });
        return std::move(m_words);
    }

private:
    // Skips what the state holds at the start; returns where the text resumes.
    qsizetype enter(ScanState state, qsizetype i) const
    {
        switch (state) {
        case ScanState::Text:
            return i;
        case ScanState::Tag: {
            const qsizetype gt = m_t.indexOf(u'>', i);
            return gt < 0 ? m_t.size() : gt + 1;
        }
        case ScanState::Comment: {
            const qsizetype end = m_t.indexOf(QLatin1String("-->"), i);
            return end < 0 ? m_t.size() : end + 3;
        }
        case ScanState::Script:
        case ScanState::Style: {
            const qsizetype end = m_t.indexOf(state == ScanState::Script ? QLatin1String("</script") : QLatin1String("</style"),
                                              i, Qt::CaseInsensitive);
            // Stops at the closer, not behind it, so that the caller's loop reads it as an
            // ordinary closing tag. Without a closer the rest of the text is skipped.
            return end < 0 ? m_t.size() : end;
        }
        }
        return i;
    }

    // One character of text or one reference at i; returns what follows.
    qsizetype character(qsizetype i)
    {
        if (m_t[i] == u'&') {
            // A length of 0 means no reference: the '&' is then taken as a character of its own
            // and ends the token.
            const entities::Decoded d = entities::decodeAt(m_t, i);
            if (d.length > 0) {
                add(d.code, i, d.length, true);
                return i + d.length;
            }
        }
        char32_t code = m_t[i].unicode();
        int length = 1;
        if (m_t[i].isHighSurrogate() && i + 1 < m_t.size() && m_t[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(m_t[i], m_t[i + 1]);
            length = 2;
        } else if (m_t[i].isSurrogate()) {
            // Half a pair becomes the replacement character, which is no letter and so ends the
            // token.
            code = 0xFFFD;
        }
        add(code, i, length, false);
        return i + length;
    }

    void add(char32_t code, qsizetype i, int length, bool reference)
    {
        if (!isTokenChar(code)) {
            flush();
            return;
        }
        // units counts UTF-16 units in the word's text, length those in the source: a reference of
        // six characters for "ä" has length 6 and units 1. WordForm::replacement() adds up units
        // to find its letters, so they must match what word() writes into the text.
        const int units = code == kSoftHyphen ? 0 : (code > 0xFFFF ? 2 : 1);
        m_token.letters.push_back({m_base + int(i), length, units, reference});
        m_token.codes.push_back(code);
    }

    // A comment, a declaration or a tag at i (a '<'); returns what follows it.
    qsizetype markup(qsizetype i)
    {
        const qsizetype n = m_t.size();
        // The token is not flushed here: letters on both sides of a comment stay one word.
        if (m_t.sliced(i).startsWith(QLatin1String("<!--")))
            return enter(ScanState::Comment, i + 4);
        qsizetype j = i + 1;
        if (m_t[j] == u'!' || m_t[j] == u'?') {
            flush();
            return enter(ScanState::Tag, j);
        }
        const bool closing = m_t[j] == u'/';
        if (closing)
            ++j;
        const qsizetype nameFrom = j;
        // ':' and '-' belong to the name, so that an element such as "s-box" is not taken for the
        // inline "s".
        while (j < n && (m_t[j].isLetterOrNumber() || m_t[j] == u':' || m_t[j] == u'-'))
            ++j;
        const QString name = m_t.sliced(nameFrom, j - nameFrom).toString().toLower();
        // Before attributes(), so that the word in front of a block tag ends there. With inline
        // tags the token runs on: <b>Haus</b>tür is one word.
        if (!isInline(name))
            flush();
        j = attributes(j);
        // For an opening tag only; after a closing one this would skip page text up to the next
        // closer.
        if (!closing && (name == QLatin1String("script") || name == QLatin1String("style")))
            j = enter(name == QLatin1String("script") ? ScanState::Script : ScanState::Style, j);
        return j;
    }

    // The tag's attributes from j up to its '>'; the values of alt and title are read as text.
    qsizetype attributes(qsizetype j)
    {
        const qsizetype n = m_t.size();
        while (j < n) {
            while (j < n && isSpace(m_t[j]))
                ++j;
            if (j >= n)
                break;
            if (m_t[j] == u'>')
                return j + 1;
            const qsizetype nameFrom = j;
            while (j < n && !isSpace(m_t[j]) && m_t[j] != u'=' && m_t[j] != u'>' && m_t[j] != u'/')
                ++j;
            // A stray '/' or '=' gives an empty name; without this step the loop would stand
            // still.
            if (j == nameFrom) {
                ++j;
                continue;
            }
            const QStringView attribute = m_t.sliced(nameFrom, j - nameFrom);
            while (j < n && isSpace(m_t[j]))
                ++j;
            // An attribute without a value: j already stands at whatever follows it.
            if (j >= n || m_t[j] != u'=')
                continue;
            ++j;
            while (j < n && isSpace(m_t[j]))
                ++j;
            qsizetype from = j, to = j;
            // Inside quotes a '>' does not end the tag. If the closing quote is missing, the value
            // runs to the text's end, and j = n + 1 ends the loop.
            if (j < n && (m_t[j] == u'"' || m_t[j] == u'\'')) {
                from = j + 1;
                to = m_t.indexOf(m_t[j], from);
                if (to < 0)
                    to = n;
                j = to + 1;
            } else {
                while (j < n && !isSpace(m_t[j]) && m_t[j] != u'>')
                    ++j;
                to = j;
            }
            if (attribute.compare(QLatin1String("alt"), Qt::CaseInsensitive) == 0
                || attribute.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0)
                value(from, std::min(to, n));
        }
        return n;
    }

    // A value read as its own text: its words join nothing around the tag.
    void value(qsizetype from, qsizetype to)
    {
        // add() and flush() work on m_token, so the running token is set aside and put back
        // afterwards. In Haus<span title="Alte Bank">tür the title gives two words, and Haustür
        // still comes out whole.
        Token outer = std::move(m_token);
        m_token.clear();
        for (qsizetype i = from; i < to;) {
            if (m_t[i] == u'&') {
                const entities::Decoded d = entities::decodeAt(m_t.first(to), i);
                if (d.length > 0) {
                    add(d.code, i, d.length, true);
                    i += d.length;
                    continue;
                }
            }
            i = character(i);
            if (i > to) // a pair cut by the quote
                break;
        }
        flush();
        m_token = std::move(outer);
    }

    // The token ends: the words in it that are prose.
    void flush()
    {
        const std::vector<char32_t> &codes = m_token.codes;
        if (codes.empty())
            return;
        // A single digit, '_' or '@' rejects the whole token: "H2O" or a mail address leaves no
        // pieces behind.
        bool skip = false;
        for (char32_t c : codes)
            skip = skip || c == '_' || c == '@' || QChar::isNumber(c);
        if (!skip) {
            QString text;
            for (char32_t c : codes)
                text += QStringView(QChar::fromUcs4(c));
            skip = text.contains(QLatin1String("://")) || text.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
        }
        if (!skip) {
            size_t start = 0;
            // k goes one past the last code so that the final piece is handed over too. "usw."
            // gives word(0, 3) and then the empty word(4, 4), which word() drops.
            for (size_t k = 0; k <= codes.size(); ++k) {
                if (k < codes.size() && isWordChar(codes[k]))
                    continue;
                word(start, k);
                start = k + 1;
            }
        }
        m_token.clear();
    }

    void word(size_t from, size_t to)
    {
        const std::vector<char32_t> &codes = m_token.codes;
        while (from < to && isEdgeChar(codes[from]))
            ++from;
        while (to > from && isEdgeChar(codes[to - 1]))
            --to;
        int letters = 0;
        bool capitals = true;
        for (size_t k = from; k < to; ++k) {
            if (QChar::isLetter(codes[k])) {
                ++letters;
                capitals = capitals && QChar::isUpper(codes[k]);
            }
        }
        // Only letters count, not hyphens or marks: "HTML" (4) and "E-MAIL" (5) are left out,
        // "ACHTUNG" (7) is kept. An empty piece has no letters and must return here, before
        // letters[from] is read.
        if (letters < 2 || (capitals && letters <= 5))
            return;
        const WordLetter &first = m_token.letters[from];
        // Tested after trimming, on the first real letter. A word that starts at m_to belongs to
        // the next stretch.
        if (first.at < m_from || first.at >= m_to)
            return;
        PageWord w;
        w.start = first.at;
        // The span covers tags and references inside the word: <b>Haus</b>tür at base 0 runs from
        // 3 to 14, while its text has 7 units.
        w.end = m_token.letters[to - 1].at + m_token.letters[to - 1].length;
        w.letters.assign(m_token.letters.begin() + qsizetype(from), m_token.letters.begin() + qsizetype(to));
        for (size_t k = from; k < to; ++k)
            if (codes[k] != kSoftHyphen)
                w.text += QStringView(QChar::fromUcs4(codes[k]));
        m_words.push_back(std::move(w));
    }

    QStringView m_t;
    int m_base;
    int m_from;
    int m_to;
    Token m_token;
    std::vector<PageWord> m_words;
};

} // namespace

std::vector<PageWord> WordSplitter::split(QStringView text, int base, ScanState state, int from, int to)
{
    return Scanner(text, base, from, to).run(state);
}

ScanState WordSplitter::stateAfter(QStringView before)
{
    // One pass from the end that looks only at '<' and '>': this runs on every key over the
    // context before the key, where lowering it and searching it for each opener and closer
    // took most of the key's check.
    const qsizetype n = before.size();
    // Lowers only A to Z in the page's text, so what must be given in lower case.
    const auto startsWith = [&](qsizetype at, QLatin1String what) {
        if (at + what.size() > n)
            return false;
        for (qsizetype k = 0; k < what.size(); ++k) {
            const char16_t c = before[at + k].unicode();
            const char16_t lower = (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
            if (lower != char16_t(what[k].unicode()))
                return false;
        }
        return true;
    };
    struct Kind
    {
        QLatin1String opener, closer;
        ScanState state;
        qsizetype lastOpener = -1, lastCloser = -1;
    };
    Kind kinds[] = {{QLatin1String("<script"), QLatin1String("</script"), ScanState::Script},
                    {QLatin1String("<style"), QLatin1String("</style"), ScanState::Style},
                    {QLatin1String("<!--"), QLatin1String("-->"), ScanState::Comment}};
    qsizetype lt = -1, gt = -1;
    // Three openers and three closers. Once all are found, with a '<' and a '>', nothing further
    // left can change the answer.
    int unfound = 6;
    for (qsizetype i = n - 1; i >= 0 && (unfound > 0 || lt < 0 || gt < 0); --i) {
        const char16_t c = before[i].unicode();
        if (c == '<') {
            if (lt < 0)
                lt = i;
            for (Kind &kind : kinds) {
                // Reading from the end, the first match is the last one in the text, so later
                // matches are ignored.
                if (kind.lastOpener < 0 && startsWith(i, kind.opener))
                    kind.lastOpener = i, --unfound;
                if (kind.lastCloser < 0 && kind.closer.front() == u'<' && startsWith(i, kind.closer))
                    kind.lastCloser = i, --unfound;
            }
        } else if (c == '>') {
            if (gt < 0)
                gt = i;
            // "-->" is recognised at its '>', but its start is stored, as for the others. The
            // index relies on the comment being third in kinds.
            Kind &comment = kinds[2];
            if (comment.lastCloser < 0 && i >= 2 && startsWith(i - 2, comment.closer))
                comment.lastCloser = i - 2, --unfound;
        }
    }
    // The innermost opener still open wins; then a tag begun and not ended.
    qsizetype openAt = -1;
    ScanState open = ScanState::Text;
    for (const Kind &kind : kinds) {
        // With "<!-- a --><script>b" the comment's opener at 0 lies before its closer at 7, so it
        // is closed; the script's opener at 10 has no closer (-1), and the state is Script.
        if (kind.lastOpener > kind.lastCloser && kind.lastOpener > openAt)
            openAt = kind.lastOpener, open = kind.state;
    }
    if (openAt >= 0)
        return open;
    // The same test as in run(), so that the '<' in "a < b" does not count as a tag.
    const bool inTag = lt > gt && lt + 1 < n && startsTag(before[lt + 1]);
    return inTag ? ScanState::Tag : ScanState::Text;
}

} // namespace quorta
