#include "spelling/WordSplitter.h"

#include "html/Elements.h"
#include "html/References.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quorta {
namespace {

// Keeps its place among a word's letters but adds nothing to the word's text, so a lookup does not
// see it.
constexpr char32_t kSoftHyphen = 0xAD;
constexpr char32_t kApostrophe = 0x2019;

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

// The token being read: a run of characters without blanks or punctuation between them.
struct Token
{
    std::vector<WordLetter> letters;
    std::vector<char32_t> codes;
    // The lang its first letter was read in.
    QString language;
    void clear()
    {
        letters.clear();
        codes.clear();
    }
};

// Follows the elements that change what is read inside them, over the tags of one reading.
class ElementTracker
{
public:
    explicit ElementTracker(std::vector<ReadingElement> open) : m_open(std::move(open)) { settle(); }
    ElementTracker(const ElementTracker &) = delete;
    ElementTracker &operator=(const ElementTracker &) = delete;

    // A tag: returns whether what is read changed. Its own attributes are read as the state after
    // it says (see readsAttributes).
    bool tag(const html::Tokenizer &tokenizer, const html::Token &t)
    {
        const QStringView name = tokenizer.view(t.nameStart, t.nameEnd);
        if (t.kind == html::TokenKind::EndTag) {
            for (size_t k = m_open.size(); k-- > 0;) {
                if (name.compare(m_open[k].name, Qt::CaseInsensitive) != 0)
                    continue;
                if (--m_open[k].depth == 0) {
                    m_open.resize(k);
                    return settle();
                }
                break;
            }
            return false;
        }
        std::optional<ReadingElement> e = describe(tokenizer, name);
        if (!e) {
            // Most tags: the state stays, and only a namesake of an open element is counted.
            m_attributesSkipped = m_skip;
            m_attributesLanguage = m_language;
            for (size_t k = m_open.size(); k-- > 0;) {
                if (name.compare(m_open[k].name, Qt::CaseInsensitive) == 0) {
                    if (!(html::categories(name) & html::Void))
                        ++m_open[k].depth;
                    break;
                }
            }
            return false;
        }
        // The element's own attributes are read as its content is.
        m_open.push_back(std::move(*e));
        const bool changed = settle();
        m_attributesSkipped = m_skip;
        m_attributesLanguage = m_language;
        if ((html::categories(name) & html::Void) || m_open.size() > WordSplitter::kMostOpen) {
            m_open.pop_back();
            return settle() || changed;
        }
        return changed;
    }

    bool skipped() const { return m_skip; }
    const QString &language() const { return m_language; }
    // How the attributes of the last start tag are read.
    bool attributesSkipped() const { return m_attributesSkipped; }
    const QString &attributesLanguage() const { return m_attributesLanguage; }
    std::vector<ReadingElement> takeOpen() { return std::move(m_open); }

private:
    // What the element says of its content; nothing when it says nothing.
    static std::optional<ReadingElement> describe(const html::Tokenizer &tokenizer, QStringView name)
    {
        ReadingElement e;
        // Lengths first: this runs for every start tag of the page.
        const qsizetype n = name.size();
        e.code = (n == 3 || n == 4)
                 && (name.compare(u"code", Qt::CaseInsensitive) == 0 || name.compare(u"kbd", Qt::CaseInsensitive) == 0
                     || name.compare(u"samp", Qt::CaseInsensitive) == 0 || name.compare(u"var", Qt::CaseInsensitive) == 0
                     || name.compare(u"pre", Qt::CaseInsensitive) == 0);
        for (const html::Attribute &a : tokenizer.attributes()) {
            const int length = a.nameEnd - a.nameStart;
            if (length != 4 && length != 9 && length != 10)
                continue;
            const QStringView attribute = tokenizer.view(a.nameStart, a.nameEnd);
            const QStringView value = a.valueStart >= 0 ? tokenizer.view(a.valueStart, a.valueEnd).trimmed() : QStringView();
            if (attribute.compare(u"spellcheck", Qt::CaseInsensitive) == 0)
                e.spellcheck = value.compare(u"false", Qt::CaseInsensitive) == 0 ? 0 : 1;
            else if (attribute.compare(u"translate", Qt::CaseInsensitive) == 0)
                e.translate = value.compare(u"no", Qt::CaseInsensitive) == 0 ? 0 : 1;
            // The html element's lang chose the dictionary already.
            else if (attribute.compare(u"lang", Qt::CaseInsensitive) == 0 && !value.isEmpty()
                     && name.compare(u"html", Qt::CaseInsensitive) != 0)
                e.language = value.left(35).toString();
        }
        if (!e.code && e.spellcheck < 0 && e.translate < 0 && e.language.isEmpty())
            return std::nullopt;
        e.name = name.toString().toLower();
        return e;
    }

    // The state inside the innermost element: code anywhere above, else the nearest spellcheck
    // and translate that say something.
    // Returns whether it changed.
    bool settle()
    {
        bool code = false;
        int spellcheck = -1, translate = -1;
        const QString *language = nullptr;
        for (size_t k = m_open.size(); k-- > 0;) {
            const ReadingElement &e = m_open[k];
            code = code || e.code;
            if (spellcheck < 0)
                spellcheck = e.spellcheck;
            if (translate < 0)
                translate = e.translate;
            if (!language && !e.language.isEmpty())
                language = &e.language;
        }
        const bool skip = code || spellcheck == 0 || translate == 0;
        const QString &now = language ? *language : m_none;
        const bool changed = skip != m_skip || now != m_language;
        m_skip = skip;
        m_language = now;
        return changed;
    }

    std::vector<ReadingElement> m_open;
    const QString m_none;
    bool m_skip = false;
    QString m_language;
    bool m_attributesSkipped = false;
    QString m_attributesLanguage;
};

class Scanner
{
public:
    Scanner(QStringView text, int base, int from, int to, std::vector<ReadingElement> open)
        : m_t(text), m_base(base), m_from(from), m_to(to), m_elements(std::move(open))
    {
    }

    std::vector<PageWord> run(const html::Resume &state)
    {
        html::Tokenizer tokenizer(m_t, m_base, state);
        html::Token t;
        while (!m_done && tokenizer.next(t)) {
            if (t.start >= m_to && m_token.letters.empty())
                break;
            switch (t.kind) {
            case html::TokenKind::Text:
                text(t);
                break;
            case html::TokenKind::StartTag:
            case html::TokenKind::EndTag:
                // Words go on across the tags of elements set inside a line, not into code.
                if (!(html::categories(tokenizer.view(t.nameStart, t.nameEnd)) & html::Inline))
                    flush();
                if (m_elements.tag(tokenizer, t))
                    flush();
                if (t.kind == html::TokenKind::EndTag || m_elements.attributesSkipped())
                    break;
                for (const html::Attribute &a : tokenizer.attributes()) {
                    const QStringView name = tokenizer.view(a.nameStart, a.nameEnd);
                    if (a.valueStart >= 0
                        && (name.compare(u"alt", Qt::CaseInsensitive) == 0 || name.compare(u"title", Qt::CaseInsensitive) == 0))
                        value(a.valueStart - m_base, a.valueEnd - m_base);
                }
                break;
            case html::TokenKind::Comment:
                // A comment inside a word leaves it whole; "<!x>" and "<?x>" end it.
                if (!tokenizer.view(t.start, t.end).startsWith(u"<!--"))
                    flush();
                break;
            case html::TokenKind::Doctype:
                flush();
                break;
            }
        }
        flush();
        // A title inside a word's markup (Haus<span title="...">tür) is read before the word ends.
        // Rare: a sort only when needed, the words being large to move.
        const auto byStart = [](const PageWord &a, const PageWord &b) { return a.start < b.start; };
        if (!std::is_sorted(m_words.begin(), m_words.end(), byStart))
            std::stable_sort(m_words.begin(), m_words.end(), byStart);
        return std::move(m_words);
    }

private:
    // Text a reader reads: the page's, and that of title, textarea, xmp and plaintext; script,
    // style and the fallbacks of iframe, noembed and noframes are not read.
    void text(const html::Token &t)
    {
        using html::RawElement;
        const RawElement raw = t.raw;
        if (m_elements.skipped())
            return;
        if (raw == RawElement::Script || raw == RawElement::Style || raw == RawElement::Iframe
            || raw == RawElement::Noembed || raw == RawElement::Noframes)
            return;
        const bool references = raw == RawElement::None || html::rawElementState(raw) == html::State::RcData;
        const qsizetype to = t.end - m_base;
        for (qsizetype i = t.start - m_base; i < to;) {
            if (m_base + i >= m_to && m_token.letters.empty()) {
                m_done = true;
                return;
            }
            i = character(i, to, references);
        }
    }

    // One character of text or one reference at i, in text ending at to; returns what follows.
    qsizetype character(qsizetype i, qsizetype to, bool references, bool inAttribute = false)
    {
        if (references && m_t[i] == u'&') {
            const html::Reference r = html::decodeReference(m_t.first(to), i, inAttribute);
            if (r.length > 0) {
                add(r.code, i, r.length, true);
                return i + r.length;
            }
            // A reference to no known character ("&eur;") is no word, nor part of one.
            qsizetype end = i + 1;
            while (end < to && end - i <= 32 && m_t[end].unicode() < 128 && (m_t[end].isLetterOrNumber() || m_t[end] == u'#'))
                ++end;
            if (end > i + 1) {
                flush();
                m_skipToken = true;
                return end < to && m_t[end] == u';' ? end + 1 : end;
            }
        }
        char32_t code = m_t[i].unicode();
        int length = 1;
        if (m_t[i].isHighSurrogate() && i + 1 < to && m_t[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(m_t[i], m_t[i + 1]);
            length = 2;
        } else if (m_t[i].isSurrogate()) {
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
        if (m_token.codes.empty())
            m_token.language = m_language ? *m_language : m_elements.language();
        const int units = code == kSoftHyphen ? 0 : (code > 0xFFFF ? 2 : 1);
        m_token.letters.push_back({m_base + int(i), length, units, reference});
        m_token.codes.push_back(code);
    }

    // A value read as its own text: its words join nothing around the tag.
    void value(qsizetype from, qsizetype to)
    {
        Token outer = std::move(m_token);
        const bool outerSkip = m_skipToken;
        m_token.clear();
        m_skipToken = false;
        m_language = &m_elements.attributesLanguage();
        for (qsizetype i = from; i < to;)
            i = character(i, to, true, true);
        flush();
        m_language = nullptr;
        m_token = std::move(outer);
        m_skipToken = outerSkip;
    }

    // The token ends: the words in it that are prose.
    void flush()
    {
        const std::vector<char32_t> &codes = m_token.codes;
        if (codes.empty()) {
            m_skipToken = false;
            return;
        }
        bool skip = m_skipToken;
        m_skipToken = false;
        for (char32_t c : codes)
            skip = skip || c == '_' || c == '@' || QChar::isNumber(c);
        // Addresses and file names: a period inside (logo.png, www.example.de), or a path's start.
        for (size_t k = 1; !skip && k + 1 < codes.size(); ++k)
            skip = codes[k] == '.' && QChar::isLetter(codes[k + 1]) && QChar::isLetter(codes[k - 1]);
        if (!skip) {
            QString text;
            for (char32_t c : codes)
                text += QStringView(QChar::fromUcs4(c));
            skip = text.contains(QLatin1String("://")) || text.startsWith(QLatin1Char('/'));
        }
        if (!skip) {
            size_t start = 0;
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
        const size_t end = to;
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
        if (letters < 2 || (capitals && letters <= 5))
            return;
        const WordLetter &first = m_token.letters[from];
        if (first.at < m_from || first.at >= m_to)
            return;
        PageWord w;
        w.period = to < codes.size() && codes[to] == '.';
        w.hyphen = to < end && codes[to] == '-';
        w.language = m_token.language;
        w.start = first.at;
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
    bool m_done = false;
    ElementTracker m_elements;
    // The token touches a reference to no known character: none of it is a word.
    bool m_skipToken = false;
    // Inside an attribute's value: the lang it is read in.
    const QString *m_language = nullptr;
};

} // namespace

std::vector<PageWord> WordSplitter::split(QStringView text, int base, const html::Resume &state, int from, int to)
{
    return Scanner(text, base, from, to, {}).run(state);
}

std::vector<PageWord> WordSplitter::split(QStringView text, int base, const ReadingState &state, int from, int to)
{
    return Scanner(text, base, from, to, state.open).run(state.resume);
}

html::Resume WordSplitter::stateAfter(QStringView before, int base)
{
    // One forward reading of the context: where it stops, a reading of what follows takes up.
    html::Tokenizer tokenizer(before, base);
    html::Token token;
    while (tokenizer.next(token)) {
    }
    return tokenizer.resume();
}

ReadingState WordSplitter::readingAfter(QStringView before, int base)
{
    // One forward reading of the context: where it stops, a reading of what follows takes up.
    html::Tokenizer tokenizer(before, base);
    html::Token token;
    ElementTracker elements({});
    html::Resume beforeTag{base, html::State::Data, html::RawElement::None, false};
    while (tokenizer.next(token)) {
        if (!token.complete)
            break;
        if (token.kind == html::TokenKind::StartTag || token.kind == html::TokenKind::EndTag)
            elements.tag(tokenizer, token);
        if (token.kind == html::TokenKind::Text && token.raw != html::RawElement::None)
            beforeTag = {token.end, html::rawElementState(token.raw), token.raw, false};
        else
            beforeTag = {token.end, html::State::Data, html::RawElement::None, false};
    }
    html::Resume resume = tokenizer.resume();
    // Ended inside a tag: its name and attributes may change what is read, so the reading after
    // takes up at its '<'.
    if (resume.state >= html::State::TagOpen && resume.state <= html::State::SelfClosingStartTag)
        resume = beforeTag;
    return {resume, elements.takeOpen()};
}

} // namespace quorta
