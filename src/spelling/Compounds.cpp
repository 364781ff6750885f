#include "spelling/Compounds.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace quorta {
namespace {

// Between two parts, the empty one first.
const QStringView kLinks[] = {u"", u"s", u"es", u"n", u"en", u"e", u"er"};

QString withFirst(QStringView part, bool capital)
{
    QString s = part.toString();
    if (!s.isEmpty() && !s[0].isSurrogate())
        s[0] = capital ? s[0].toUpper() : s[0].toLower();
    return s;
}

// One word taken apart, its lookups remembered: a part is asked for once however many ways reach it.
class Parts
{
public:
    Parts(const QString &word, const Compounds::Lookup &knows)
        : m_word(word), m_knows(knows), m_noun(!word.isEmpty() && word[0].isUpper()), m_from(size_t(word.size()) + 1, -1),
          m_next(m_from.size(), 0), m_partEnd(m_from.size(), 0)
    {
    }

    // The parts found by from(0), each with its linking element.
    QStringList found() const
    {
        QStringList out;
        for (qsizetype at = 0; at < m_word.size();) {
            const qsizetype next = m_next[size_t(at)];
            const qsizetype end = next == m_word.size() ? next : m_partEnd[size_t(at)];
            out << m_word.sliced(at, end - at) + (next > end ? QLatin1Char('|') + m_word.sliced(end, next - end) : QString());
            if (next <= at)
                break;
            at = next;
        }
        return out;
    }

    // Whether the word from at on splits into parts, the last included; at 0, into two or more.
    bool from(qsizetype at)
    {
        qint8 &memo = m_from[size_t(at)];
        if (memo >= 0)
            return memo;
        memo = 0;
        const qsizetype n = m_word.size();
        for (qsizetype end = n; end >= at + Compounds::kShortestPart; --end) {
            const QStringView part = QStringView(m_word).sliced(at, end - at);
            if (end == n) {
                if (at > 0 && last(part)) {
                    m_next[size_t(at)] = n;
                    return memo = 1;
                }
                continue;
            }
            if (!inner(part, at == 0))
                continue;
            for (QStringView link : kLinks) {
                if (!linkFits(part, link))
                    continue;
                const qsizetype next = end + link.size();
                if (n - next >= Compounds::kShortestPart && QStringView(m_word).sliced(end).startsWith(link)
                    && from(next)) {
                    m_next[size_t(at)] = next;
                    m_partEnd[size_t(at)] = end;
                    return memo = 1;
                }
            }
        }
        return memo;
    }

    // A part before the last: a word, or at the start a noun's stem (Schul|hof).
    bool inner(QStringView part, bool first)
    {
        if (!m_noun && ask(part.toString()))
            return true;
        const QString capital = withFirst(part, true);
        // Inside a noun, a part after the first is a noun itself (small, it is no word) and no
        // shortest one (Zahlung|set|hoden).
        if (!first && m_noun && part.size() <= Compounds::kShortestPart)
            return false;
        if (ask(capital) && (first || !m_noun || !ask(withFirst(part, false))))
            return true;
        return first && ask(capital + QLatin1Char('e'));
    }

    // No linking s after a hissing sound (Umsatz|s|steuer is a typo), none after the same letter.
    static bool linkFits(QStringView part, QStringView link)
    {
        if (link.isEmpty())
            return true;
        const QChar end = part.back().toLower();
        if (link.front() == end)
            return false;
        return !(link.front() == u's' && (end == u's' || end == u'z' || end == u'x' || end == u'ß' || part.endsWith(u"sch")));
    }

    // The last part decides the case: a noun's after a capital, else one in small letters.
    // A short end that is also a word in small letters (fast, kesse, uns) is more often a slip.
    bool last(QStringView part)
    {
        if (!m_noun)
            return ask(part.toString());
        return ask(withFirst(part, true)) && (part.size() >= 6 || !ask(withFirst(part, false)));
    }

    bool ask(const QString &w)
    {
        const auto found = m_asked.constFind(w);
        if (found != m_asked.cend())
            return *found;
        const bool known = m_knows(w);
        m_asked.insert(w, known);
        return known;
    }

    // A first part with its linking element: Öffnung|s.
    bool linkedPart(QStringView part)
    {
        for (QStringView link : kLinks)
            if (part.size() - link.size() >= Compounds::kShortestPart && part.endsWith(link)
                && inner(part.chopped(link.size()), true) && linkFits(part.chopped(link.size()), link))
                return true;
        return false;
    }

    bool noun() const { return m_noun; }

private:
    const QString &m_word;
    const Compounds::Lookup &m_knows;
    bool m_noun;
    std::vector<qint8> m_from;
    std::vector<qsizetype> m_next;
    std::vector<qsizetype> m_partEnd;
    QHash<QString, bool> m_asked;
};

// A known word one slip away, a letter doubled: then the compound that the parts make is that
// word mistyped (Heizung|s|sanlage), not a new one. Swapped letters and other slips are not asked:
// Hunspell's own compounding knows too many of their neighbours (Drittlesekunde).
bool nearMiss(const QString &word, const Compounds::Lookup &knows)
{
    QString w = word;
    for (qsizetype i = 1; i < word.size(); ++i) {
        if (word[i] == word[i - 1]) {
            QString once = word;
            once.remove(i, 1);
            if (knows(once))
                return true;
        }
    }
    return false;
}

bool plainSplits(const QString &word, const Compounds::Lookup &knows)
{
    if (word.size() < 2 * Compounds::kShortestPart || word.size() > Compounds::kLongestCompound)
        return false;
    for (QChar c : word)
        if (!c.isLetter() && !c.isMark())
            return false;
    Parts parts(word, knows);
    // The end first: most words that are no compound (a word being typed, a name) have no known
    // end, and that costs one look-up per letter instead of the search's several.
    bool end = false;
    for (qsizetype k = Compounds::kShortestPart; !end && k <= word.size() - Compounds::kShortestPart; ++k)
        end = parts.last(QStringView(word).sliced(k));
    return end && parts.from(0) && !nearMiss(word, knows);
}

} // namespace

QStringList Compounds::parts(const QString &word, const Lookup &knows)
{
    if (word.contains(QLatin1Char('-')) || !plainSplits(word, knows))
        return {};
    Parts parts(word, knows);
    parts.from(0);
    return parts.found();
}

bool Compounds::derived(const QString &word, const Lookup &knows)
{
    if (word.size() > kLongestCompound || word.isEmpty() || !word[0].isUpper())
        return false;
    qsizetype suffix = 0;
    if (word.endsWith(QLatin1String("ereien")))
        suffix = 4;
    else if (word.endsWith(QLatin1String("erei")))
        suffix = 2;
    const QString noun = word.chopped(suffix);
    if (suffix == 0 || noun.size() < 2 * kShortestPart)
        return false;
    // A noun, not an adjective's form at a sentence's start (Schneller|ei).
    QString small = noun;
    small[0] = small[0].toLower();
    if (knows(small))
        return false;
    return knows(noun) || plainSplits(noun, knows);
}

bool Compounds::splits(const QString &word, const Lookup &knows)
{
    if (!word.contains(QLatin1Char('-')))
        return plainSplits(word, knows) || derived(word, knows);
    if (word.size() > kLongestCompound)
        return false;
    // Part by part: a run of parts the dictionary knows with its hyphens (Check-up), or one part
    // known or a compound, before a hyphen also with a linking element (Gesundheit|s-).
    const QStringList segments = word.split(QLatin1Char('-'));
    const qsizetype n = segments.size();
    std::vector<bool> reaches(size_t(n) + 1, false);
    reaches[0] = true;
    const auto known = [&](const QString &part, bool beforeHyphen) {
        if (part.isEmpty())
            return false;
        if (knows(part) || plainSplits(part, knows) || derived(part, knows))
            return true;
        if (!beforeHyphen)
            return false;
        // A first part as the dictionary gives it before a hyphen (Elektro-).
        if (knows(part + QLatin1Char('-')))
            return true;
        Parts parts(part, knows);
        return parts.linkedPart(part);
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (!reaches[size_t(i)])
            continue;
        QString run;
        for (qsizetype j = i; j < n && j < i + 3; ++j) {
            run += (j > i ? QStringLiteral("-") : QString()) + segments[j];
            if (!reaches[size_t(j) + 1] && known(run, j + 1 < n))
                reaches[size_t(j) + 1] = true;
        }
    }
    return reaches[size_t(n)];
}

QStringList Compounds::suggest(const QString &word, const Lookup &knows,
                               const std::function<QStringList(const QString &)> &suggest, int most)
{
    QStringList out;
    if (word.size() < 2 * kShortestPart || word.size() > kLongestCompound || word.contains(QLatin1Char('-')))
        return out;
    Parts parts(word, knows);
    const auto add = [&](const QString &s) {
        if (out.size() < most && s != word && !out.contains(s) && !s.contains(QLatin1Char(' '))
            && (knows(s) || plainSplits(s, knows)))
            out << s;
    };
    // The longest known start (with its linking element), the rest's suggestions after it.
    for (qsizetype k = word.size() - kShortestPart; k >= kShortestPart; --k) {
        const QStringView start = QStringView(word).first(k);
        if (!parts.inner(start, true) && !parts.linkedPart(start))
            continue;
        const QString rest = withFirst(QStringView(word).sliced(k), parts.noun());
        // A typo drops a letter more often than it adds one: the longer mends first.
        QStringList mends = suggest(rest);
        std::stable_partition(mends.begin(), mends.end(), [&](const QString &s) { return s.size() >= rest.size(); });
        for (const QString &s : std::as_const(mends))
            add(start.toString() + withFirst(s, false));
        break;
    }
    if (!out.isEmpty())
        return out;
    // Else a known end, and the start's suggestions before it.
    for (qsizetype k = kShortestPart; k <= word.size() - kShortestPart; ++k) {
        const QStringView end = QStringView(word).sliced(k);
        if (!parts.last(end))
            continue;
        for (const QString &s : suggest(word.first(k)))
            add(s + end.toString());
        break;
    }
    return out;
}

} // namespace quorta
