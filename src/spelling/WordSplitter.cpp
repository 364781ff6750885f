#include "spelling/WordSplitter.h"

#include "html/Elements.h"
#include "html/References.h"

#include <algorithm>
#include <array>

namespace quorta {
namespace {

constexpr char32_t kSoftHyphen = 0xAD;
constexpr char32_t kApostrophe = 0x2019;

bool isTokenChar(char32_t c)
{
    switch (c) {
    case '_': case '@': case '.': case ':': case '/': case '-': case '\'': case kApostrophe: case kSoftHyphen:
        return true;
    default:
        return QChar::isLetterOrNumber(c) || QChar::isMark(c);
    }
}

bool isWordChar(char32_t c)
{
    return c == '-' || c == '\'' || c == kApostrophe || c == kSoftHyphen || QChar::isLetter(c) || QChar::isMark(c);
}

bool isEdgeChar(char32_t c)
{
    return c == '-' || c == '\'' || c == kApostrophe || c == kSoftHyphen;
}

// The token being read: a run of characters without blanks or punctuation between them.
struct Token
{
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
                // Words go on across the tags of elements set inside a line.
                if (!(html::categories(tokenizer.view(t.nameStart, t.nameEnd)) & html::Inline))
                    flush();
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
        std::stable_sort(m_words.begin(), m_words.end(),
                         [](const PageWord &a, const PageWord &b) { return a.start < b.start; });
        return std::move(m_words);
    }

private:
    // Text a reader reads: the page's, and that of title, textarea, xmp and plaintext; script,
    // style and the fallbacks of iframe, noembed and noframes are not read.
    void text(const html::Token &t)
    {
        using html::RawElement;
        const RawElement raw = t.raw;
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
        const int units = code == kSoftHyphen ? 0 : (code > 0xFFFF ? 2 : 1);
        m_token.letters.push_back({m_base + int(i), length, units, reference});
        m_token.codes.push_back(code);
    }

    // A value read as its own text: its words join nothing around the tag.
    void value(qsizetype from, qsizetype to)
    {
        Token outer = std::move(m_token);
        m_token.clear();
        for (qsizetype i = from; i < to;)
            i = character(i, to, true, true);
        flush();
        m_token = std::move(outer);
    }

    // The token ends: the words in it that are prose.
    void flush()
    {
        const std::vector<char32_t> &codes = m_token.codes;
        if (codes.empty())
            return;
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
        if (letters < 2 || (capitals && letters <= 5))
            return;
        const WordLetter &first = m_token.letters[from];
        if (first.at < m_from || first.at >= m_to)
            return;
        PageWord w;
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
};

} // namespace

std::vector<PageWord> WordSplitter::split(QStringView text, int base, const html::Resume &state, int from, int to)
{
    return Scanner(text, base, from, to).run(state);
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

} // namespace quorta
