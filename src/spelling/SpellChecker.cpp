#include "spelling/SpellChecker.h"

#include "spelling/Compounds.h"
#include "spelling/WordForm.h"
#include "spelling/WordSplitter.h"

#include <QElapsedTimer>

#include <algorithm>

namespace quorta {
namespace {

// How far a piece's ends move to reach a blank, so that no word is cut.
constexpr int kSnap = 128;
// The cache of looked-up words starts afresh beyond this.
constexpr qsizetype kCacheSize = 200000;

// Ordinary German of web pages that Debian's German dictionaries lack: the days' and the keys' short names.
bool isGermanExtra(const QString &word)
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *w : {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So", "Strg", "Entf", "Einfg", "Check-up", "Skripte"}) {
            set.insert(QString::fromLatin1(w));
            set.insert(QString::fromLatin1(w) + QLatin1Char('.'));
        }
        return set;
    }();
    return words.contains(word);
}

} // namespace

SpellChecker::SpellChecker(Buffer &buffer, Marks &marks, WordList &words)
    : m_buffer(buffer), m_marks(marks), m_words(words), m_queue(buffer.edits())
{
    m_buffer.edits().add(this);
}

SpellChecker::~SpellChecker()
{
    m_buffer.edits().remove(this);
}

void SpellChecker::setDictionary(std::unique_ptr<SpellEngine> engine, const QString &name)
{
    m_page.engine = std::move(engine);
    m_page.cache.clear();
    m_page.german = name.startsWith(QLatin1String("de_"));
    m_dictionaryName = name;
    m_marks.clear(MarkPurpose::MisspeltWord);
    queueAll();
}

void SpellChecker::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    m_marks.clear(MarkPurpose::MisspeltWord);
    m_queue.clear();
    if (on)
        queueAll();
}

void SpellChecker::setOtherLanguages(DictionaryFinder find, DictionaryOpener open)
{
    m_find = std::move(find);
    m_open = std::move(open);
    m_others.clear();
    m_tagDictionary.clear();
}

void SpellChecker::addDictionary(const QString &name, std::unique_ptr<SpellEngine> engine)
{
    Dictionary &d = m_others[name];
    d.asked = true;
    d.engine = std::move(engine);
    d.german = name.startsWith(QLatin1String("de_"));
    d.cache.clear();
    // Its words were left unmarked until now.
    if (d.engine)
        queueAll();
}

QString SpellChecker::dictionaryFor(const PageWord &word)
{
    if (word.language.isEmpty())
        return m_dictionaryName;
    const auto known = m_tagDictionary.constFind(word.language);
    if (known != m_tagDictionary.cend())
        return *known;
    // A page's own language in another region (de-CH on a German page) without a dictionary of
    // its own is read with the page's.
    QString name = m_find ? m_find(word.language) : QString();
    if (name.isEmpty() && DictionaryChoice::sameLanguage(word.language, m_dictionaryName))
        name = m_dictionaryName;
    if (m_tagDictionary.size() > 1000)
        m_tagDictionary.clear();
    m_tagDictionary.insert(word.language, name);
    return name;
}

SpellChecker::Dictionary *SpellChecker::dictionaryOf(const PageWord &word, QString *nameOut)
{
    const QString name = dictionaryFor(word);
    if (nameOut)
        *nameOut = name;
    if (name.isEmpty())
        return nullptr;
    if (name == m_dictionaryName)
        return &m_page;
    Dictionary &d = m_others[name];
    if (!d.asked) {
        d.asked = true;
        d.german = name.startsWith(QLatin1String("de_"));
        if (m_open)
            m_open(name);
    }
    return d.engine ? &d : nullptr;
}

WordList &SpellChecker::listFor(const QString &dictionary)
{
    const QString language = dictionary.section(QLatin1Char('_'), 0, 0);
    if (language == QLatin1String("de") || language.isEmpty())
        return m_words;
    std::unique_ptr<WordList> &list = m_lists[language];
    if (!list) {
        // Beside the German list: woerterbuch.txt, woerterbuch-en.txt.
        const QString path = m_words.path();
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString own = dot > slash ? path.left(dot) + QLatin1Char('-') + language + path.mid(dot)
                                        : path + QLatin1Char('-') + language;
        list = std::make_unique<WordList>(own);
        list->load();
    }
    return *list;
}

QStringList SpellChecker::listNotes() const
{
    QStringList out;
    for (const auto &[language, list] : m_lists)
        if (!list->note().isEmpty())
            out << list->note();
    return out;
}

void SpellChecker::pageReplaced()
{
    m_page.ignored.clear();
    for (auto &[name, d] : m_others)
        d.ignored.clear();
    m_marks.clear(MarkPurpose::MisspeltWord);
    queueAll();
}

void SpellChecker::queueAll()
{
    m_queue.clear();
    if (!m_enabled)
        return;
    ++m_wholePageQueued;
    m_queue.add(0, m_buffer.length());
    if (m_onWork && m_page.engine)
        m_onWork();
}

void SpellChecker::edited(const Edit &edit)
{
    if (!m_enabled)
        return;
    // Switched on between the question and the edit: its places are unknown, so all of it.
    if (edit.position < 0) {
        queueAll();
        return;
    }
    // The queue's stretches have followed the edit by themselves (they heard it first).
    // The lines touched, or only the neighbourhood of the change on a long line.
    const int lastLine = edit.line + edit.linesInserted;
    int start = m_buffer.lineStart(edit.line);
    int end = m_buffer.lineEnd(lastLine);
    if (end - start > kPiece) {
        start = std::max(start, edit.position - kSnap);
        end = std::min(end, edit.position + edit.insertedUnits + kSnap);
    }
    // A key's neighbourhood is checked at once: the edit comes before the key's repaint, so a
    // changed mark joins that paint instead of causing a second one (on a long line a whole
    // layout again). More than a piece, a paste, waits for the slices.
    if (!m_atOnceWindow.isValid() || m_atOnceWindow.elapsed() >= kAtOnceWindowMs) {
        m_atOnceWindow.start();
        m_atOnceNs = 0;
    }
    if (m_page.engine && end - start <= kPiece && m_atOnceNs < qint64(kAtOnceMs) * 1000000) {
        const qint64 before = m_checkNs;
        check({start, end});
        m_atOnceNs += m_checkNs - before;
        m_atKeysNs += m_checkNs - before;
    } else {
        m_queue.add(start, end, true);
    }
    if (m_onWork && m_page.engine)
        m_onWork();
}

std::pair<int, int> SpellChecker::visibleRange() const
{
    const LineSpan lines = m_marks.visibleLines();
    int from = m_buffer.lineStart(lines.first);
    int to = m_buffer.lineEnd(lines.last);
    if (to - from <= 2 * kScreenReach)
        return {from, to};
    // A line too long for the screen shows only a part of itself: what the text area shows.
    if (m_screen) {
        const auto [shownFrom, shownTo] = m_screen();
        if (shownTo >= shownFrom && shownTo - shownFrom <= 2 * kScreenReach)
            return {std::max(from, shownFrom), std::min(to, shownTo)};
    }
    // Else the caret's neighbourhood, in steps of kScreenReach: a window that moved with every
    // key would bring a unit not yet checked on screen at each one, and with it a slice.
    const int caret = m_buffer.selStart() / kScreenReach * kScreenReach;
    return {std::max(from, caret - kScreenReach), std::min(to, caret + 2 * kScreenReach)};
}

bool SpellChecker::hasVisibleWork() const
{
    if (!m_enabled || !m_page.engine)
        return false;
    const auto [from, to] = visibleRange();
    return m_queue.hasVisible(from, to);
}

bool SpellChecker::slice(int budgetMs, bool onlyVisible)
{
    if (!m_enabled || !m_page.engine)
        return false;
    QElapsedTimer timer;
    timer.start();
    const auto [from, to] = visibleRange();
    // At least one piece, so that every slice gets on; no piece begun that, as long as the
    // longest so far, would end past the budget.
    const qint64 budgetNs = qint64(budgetMs) * 1000000;
    qint64 longestPiece = 0;
    do {
        const std::optional<CheckQueue::Piece> piece = m_queue.take(from, to, kPiece, onlyVisible);
        if (!piece)
            break;
        const qint64 before = timer.nsecsElapsed();
        check(*piece);
        longestPiece = std::max(longestPiece, timer.nsecsElapsed() - before);
    } while (timer.nsecsElapsed() + longestPiece < budgetNs);
    return !m_queue.isEmpty();
}

std::vector<PageWord> SpellChecker::wordsIn(int start, int end) const
{
    const int from = std::max(0, start - kContext);
    return wordsIn(m_buffer.textRange(from, end + 4 * kSnap - from), from, start, end);
}

std::vector<PageWord> SpellChecker::wordsIn(QStringView read, int readFrom, int start, int end)
{
    const int contextFrom = std::max(0, start - kContext);
    const ReadingState state = WordSplitter::readingAfter(read.mid(contextFrom - readFrom, start - contextFrom), contextFrom);
    const int pos = state.resume.pos;
    // A word that starts inside may run on past the end; a blank soon ends it.
    return WordSplitter::split(read.mid(pos - readFrom, end - pos + 4 * kSnap), pos, state, start, end);
}

void SpellChecker::check(CheckQueue::Piece piece)
{
    QElapsedTimer timer;
    timer.start();
    int start = piece.start;
    int end = std::min(piece.end, m_buffer.length());
    // Everything the piece needs is read at once, its context and both snaps included: on a
    // long line each read translates places by walking from the line's nearer end.
    const int readFrom = std::max(0, start - kSnap - kContext);
    const QString read = m_buffer.textRange(readFrom, end + 5 * kSnap - readFrom);
    const auto at = [&](int pos) { return pos - readFrom < read.size() ? read[pos - readFrom] : QChar(); };
    // Both ends move to a blank so that no word is cut in two.
    if (start > 0) {
        for (int pos = start - 1; pos >= std::max(0, start - kSnap); --pos) {
            if (at(pos).isSpace() || at(pos) == u'>') {
                start = pos + 1;
                break;
            }
        }
    }
    for (int pos = end; pos < end + kSnap && pos - readFrom < read.size(); ++pos) {
        if (at(pos).isSpace() || at(pos) == u'<') {
            end = pos;
            break;
        }
    }
    const std::vector<PageWord> words = wordsIn(read, readFrom, start, end);
    int clearTo = end;
    for (const PageWord &w : words)
        clearTo = std::max(clearTo, w.end);
    // Only marks whose verdict changed are touched: each change repaints the text area, and on
    // a long line the same verdicts come back after nearly every key.
    std::vector<MarkRange> wanted;
    for (size_t k = 0; k < words.size(); ++k) {
        const PageWord &w = words[k];
        if (k + 1 < words.size() && words[k + 1].start >= w.end && words[k + 1].start - w.end <= 6
            ? isKnownBefore(w, words[k + 1], QStringView(read).sliced(w.end - readFrom, words[k + 1].start - w.end))
            : isKnown(w))
            continue;
        for (const auto &[at, length] : w.pieces())
            wanted.push_back({at, length});
    }
    m_marks.replace(MarkPurpose::MisspeltWord, start, clearTo - start, wanted);
    m_checkNs += timer.nsecsElapsed();
}

bool SpellChecker::isKnown(const QString &word)
{
    return isKnown(word, m_page, listFor(m_dictionaryName));
}

bool SpellChecker::isKnown(const QString &word, Dictionary &d, WordList &list)
{
    if (word.size() > WordSplitter::kLongestWord || !d.engine)
        return false;
    if (d.ignored.contains(word) || list.contains(word))
        return true;
    // A word of the list may start a sentence.
    if (word.front().isUpper()) {
        QString lower = word;
        lower[0] = lower[0].toLower();
        if (list.contains(lower))
            return true;
    }
    const auto cached = d.cache.constFind(word);
    if (cached != d.cache.cend())
        return *cached;
    if (d.cache.size() > kCacheSize)
        d.cache.clear();
    const bool german = d.german;
    SpellEngine *engine = d.engine.get();
    const auto knows = [engine, german](const QString &w) { return engine->knows(w) || (german && isGermanExtra(w)); };
    bool known = knows(word);
    // Spoken German: gibt's, wie's (the word and its "es").
    if (!known && word.size() > 3 && word.back() == u's'
        && (word[word.size() - 2] == u'\'' || word[word.size() - 2].unicode() == 0x2019))
        known = isKnown(word.chopped(2), d, list);
    // The compound rule is German word formation.
    if (!known && m_compounds && german)
        known = Compounds::splits(word, knows);
    d.cache.insert(word, known);
    return known;
}

bool SpellChecker::isKnown(const PageWord &word)
{
    QString name;
    Dictionary *d = dictionaryOf(word, &name);
    if (!d)
        return true;
    WordList &list = listFor(name);
    return (word.period && isKnown(word.text + QLatin1Char('.'), *d, list))
           || (word.hyphen && isKnown(word.text + QLatin1Char('-'), *d, list)) || isKnown(word.text, *d, list);
}

bool SpellChecker::isKnownBefore(const PageWord &word, const PageWord &next, QStringView between)
{
    if (isKnown(word))
        return true;
    // Firms and headings set a compound's first part apart before a name (Elektro Schneider): a
    // capital first part the dictionary knows with its hyphen (Elektro-) before a capital word.
    const bool blank = (between.size() == 1 && (between[0] == u' ' || between[0].unicode() == 0xA0))
                       || between == u"&nbsp;";
    if (!blank || word.hyphen || word.period
        || !word.text.front().isUpper() || !next.text.front().isUpper())
        return false;
    QString name;
    Dictionary *d = dictionaryOf(word, &name);
    if (!d || !d->german || dictionaryFor(next) != name)
        return false;
    WordList &list = listFor(name);
    // A first part with its linking element is never set apart (Abfahrts Zeiten).
    for (const QLatin1String link : {QLatin1String("s"), QLatin1String("es"), QLatin1String("n"), QLatin1String("en")})
        if (word.text.endsWith(link) && word.text.size() - link.size() >= Compounds::kShortestPart
            && isKnown(word.text.chopped(link.size()), *d, list))
            return false;
    return isKnown(word.text + QLatin1Char('-'), *d, list);
}

std::optional<PageWord> SpellChecker::markedWordAt(int pos) const
{
    MarkRange mark = m_marks.rangeAt(MarkPurpose::MisspeltWord, pos);
    // The caret just behind a word (the menu key) counts as on it.
    if (mark.isEmpty() && pos > 0)
        mark = m_marks.rangeAt(MarkPurpose::MisspeltWord, --pos);
    if (mark.isEmpty())
        return std::nullopt;
    const int from = std::max(0, mark.start - kPiece);
    for (PageWord &w : wordsIn(from, mark.end())) {
        for (const auto &[at, length] : w.pieces())
            if (pos >= at && pos < at + length)
                return std::move(w);
    }
    return std::nullopt;
}

std::optional<PageWord> SpellChecker::nextMarked(int pos) const
{
    const std::vector<MarkRange> ranges = m_marks.ranges(MarkPurpose::MisspeltWord);
    // A word written in pieces (<b>Haus</b>tür) has a mark for each: the word's own start counts.
    const auto wordAt = [&](const MarkRange &r) { return markedWordAt(r.start); };
    for (const MarkRange &r : ranges) {
        if (r.start <= pos)
            continue;
        if (std::optional<PageWord> w = wordAt(r); w && w->start > pos)
            return w;
    }
    for (const MarkRange &r : ranges)
        if (std::optional<PageWord> w = wordAt(r))
            return w;
    return std::nullopt;
}

std::vector<SpellChecker::MarkedWord> SpellChecker::markedWords() const
{
    std::vector<MarkedWord> out;
    QHash<QString, size_t> index;
    int wordEnd = -1;
    for (const MarkRange &r : m_marks.ranges(MarkPurpose::MisspeltWord)) {
        // The further pieces of a word already counted.
        if (r.start < wordEnd)
            continue;
        const std::optional<PageWord> w = markedWordAt(r.start);
        if (!w)
            continue;
        wordEnd = w->end;
        const auto found = index.constFind(w->text);
        if (found == index.cend()) {
            index.insert(w->text, out.size());
            out.push_back({w->text, 1, w->start, w->end});
        } else {
            ++out[*found].count;
        }
    }
    return out;
}

void SpellChecker::replace(const PageWord &word, const QString &suggestion)
{
    const QString source = m_buffer.textRange(word.start, word.end - word.start);
    const std::optional<SourceChange> change = WordForm::replacement(word, source, suggestion);
    if (!change)
        return;
    UndoGroup group(m_buffer);
    m_buffer.setSelStart(change->start);
    m_buffer.setSelLength(change->length);
    m_buffer.setSelText(change->text);
}

void SpellChecker::unmarkEverywhere(const PageWord &word)
{
    // Only marks that start as this word's do are read again, so that a page full of marks
    // costs a comparison each; words of another language keep theirs.
    const auto first = word.pieces().front();
    const QString start = m_buffer.textRange(first.first, first.second);
    const QString dictionary = dictionaryFor(word);
    for (const MarkRange &r : m_marks.ranges(MarkPurpose::MisspeltWord)) {
        if (r.length != start.size() || m_buffer.textRange(r.start, r.length) != start)
            continue;
        if (std::optional<PageWord> w = markedWordAt(r.start); w && w->text == word.text && dictionaryFor(*w) == dictionary)
            for (const auto &[at, length] : w->pieces())
                m_marks.clear(MarkPurpose::MisspeltWord, at, length);
    }
}

void SpellChecker::addToList(const PageWord &word)
{
    const QString dictionary = dictionaryFor(word);
    if (dictionary.isEmpty())
        return;
    listFor(dictionary).add(word.text);
    unmarkEverywhere(word);
}

void SpellChecker::ignore(const PageWord &word)
{
    QString name;
    if (Dictionary *d = dictionaryOf(word, &name))
        d->ignored.insert(word.text);
    unmarkEverywhere(word);
}

} // namespace quorta
