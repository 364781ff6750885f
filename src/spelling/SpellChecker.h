#pragma once

#include "spelling/CheckQueue.h"
#include "spelling/DictionaryChoice.h"
#include "spelling/PageWord.h"
#include "spelling/SpellEngine.h"
#include "spelling/WordList.h"
#include "text/Buffer.h"
#include "text/Marks.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quorta {

// Marks the page's unknown words: follows the edits (what was typed is checked at once), checks in
// bounded slices (what is on screen, then the rest), and carries out the context menu's choices.
class SpellChecker final : public EditListener
{
public:
    SpellChecker(Buffer &buffer, Marks &marks, WordList &words);
    ~SpellChecker() override;
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // The dictionary to check with; nothing stops the checking and leaves the marks off.
    void setDictionary(std::unique_ptr<SpellEngine> engine, const QString &name = DictionaryChoice::kFallback);
    bool hasDictionary() const { return bool(m_page.engine); }
    QString dictionaryName() const { return m_dictionaryName; }
    // Words in another language (an element's lang) than the page's dictionary: find names the
    // installed dictionary of a language tag (empty: none, its words stay unchecked), open is
    // asked once for each such name and answers through addDictionary, at once or later (off the
    // GUI thread). Until then, and without these, such words are not checked.
    using DictionaryFinder = std::function<QString(const QString &language)>;
    using DictionaryOpener = std::function<void(const QString &name)>;
    void setOtherLanguages(DictionaryFinder find, DictionaryOpener open);
    // The dictionary of that name is open (or, nothing, could not be): its words are checked anew.
    void addDictionary(const QString &name, std::unique_ptr<SpellEngine> engine);
    // The dictionary a word is read with; empty when its language has none.
    QString dictionaryFor(const PageWord &word);
    // The user's own words of a dictionary's language: the German ones in the list given, each
    // other language's in a file beside it (woerterbuch-en.txt).
    WordList &listFor(const QString &dictionary);
    // What the user's lists of other languages have to say; empty while all is well.
    QStringList listNotes() const;
    // Off takes every mark away at once; on checks the whole page anew.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // Another page is in place: its words are ignored no more and all of it is checked. The one
    // notice of a new page (DocumentObserver::pageReplaced through the host); the content's own
    // replaced() is not heard, so that a new page is queued once.
    void pageReplaced();
    // How often all of the page was queued, for tests.
    int wholePageQueued() const { return m_wholePageQueued; }
    // Told whenever work is queued, so that the caller can schedule slices.
    void setWorkHandler(std::function<void()> handler) { m_onWork = std::move(handler); }
    // Tells the first and the end position the text area shows, so that of a very long line only
    // the part on screen counts as on screen; without it, the caret's neighbourhood does.
    void setScreenHandler(std::function<std::pair<int, int>()> handler) { m_screen = std::move(handler); }

    // Checks for about budgetMs; only what was typed and what is on screen if onlyVisible.
    // Returns whether any work is left.
    bool slice(int budgetMs, bool onlyVisible);
    bool hasWork() const { return m_enabled && m_page.engine && !m_queue.isEmpty(); }
    bool hasVisibleWork() const;

    // The marked word that covers pos, as the page holds it.
    std::optional<PageWord> markedWordAt(int pos) const;
    // The first marked word that starts after pos, else (once round) the page's first; nothing
    // when no word is marked.
    std::optional<PageWord> nextMarked(int pos) const;
    // The marked words with how often each is marked and where first, in the order of their first mark.
    struct MarkedWord
    {
        QString text;
        int count = 0;
        int start = 0;
        int end = 0;
    };
    std::vector<MarkedWord> markedWords() const;
    // Writes the suggestion over the word as one undo step.
    void replace(const PageWord &word, const QString &suggestion);
    // The word is right from now on: in the user's list, or on this page only.
    void addToList(const PageWord &word);
    void ignore(const PageWord &word);
    // A word of the page in its language: with its period (or hyphen) first, then without; one in
    // a language without a dictionary counts as known.
    bool isKnown(const PageWord &word);
    // A word of the page's own language.
    bool isKnown(const QString &word);
    // Off, words the dictionary lacks are never taken apart as compounds (for the measurements).
    void setCompounds(bool on)
    {
        m_compounds = on;
        m_page.cache.clear();
        for (auto &[name, d] : m_others)
            d.cache.clear();
    }
    // The time all checks of pieces took so far, in slices or at a key, for the benchmark.
    double checkMsTotal() const { return double(m_checkNs) / 1e6; }
    // The share of it spent at keys (the edit's own neighbourhood), for the benchmark.
    double atKeysMsTotal() const { return double(m_atKeysNs) / 1e6; }

    // Pieces of the page are checked in this size; a line of any length is cut into them.
    static constexpr int kPiece = 2048;
    // How far back the state (text, tag, comment, script, style) of a piece's start is read.
    static constexpr int kContext = 16384;
    // On a very long line, what counts as on screen: this far on either side of the caret.
    static constexpr int kScreenReach = 16384;
    // What edits are checked at once may take this long within any such window; the rest of a
    // burst of edits (a replace-all) waits for the slices instead of holding up the window.
    static constexpr int kAtOnceMs = 1;
    static constexpr int kAtOnceWindowMs = 20;

    void edited(const Edit &edit) override;
    EditNeeds needs() const override { return {m_enabled, 0}; }

private:
    // A dictionary with what the checker remembers of it.
    struct Dictionary
    {
        std::unique_ptr<SpellEngine> engine;
        QHash<QString, bool> cache;
        QSet<QString> ignored;
        bool german = false;
        bool asked = false;
    };
    bool isKnown(const QString &word, Dictionary &d, WordList &list);
    // The same with the word after it and what stands between them.
    bool isKnownBefore(const PageWord &word, const PageWord &next, QStringView between);
    // The dictionary for the word, or nothing when it is not checked (yet).
    Dictionary *dictionaryOf(const PageWord &word, QString *name = nullptr);
    std::vector<PageWord> wordsIn(int start, int end) const;
    // The same from text already read, whose first unit is the page's readFrom; it must reach
    // kContext before start and 4 * kSnap past end (or the page's ends).
    static std::vector<PageWord> wordsIn(QStringView read, int readFrom, int start, int end);
    void check(CheckQueue::Piece piece);
    void unmarkEverywhere(const PageWord &word);
    void queueAll();
    std::pair<int, int> visibleRange() const;

    Buffer &m_buffer;
    Marks &m_marks;
    WordList &m_words;
    Dictionary m_page;
    QString m_dictionaryName = DictionaryChoice::kFallback;
    std::map<QString, Dictionary> m_others;
    QHash<QString, QString> m_tagDictionary;
    std::map<QString, std::unique_ptr<WordList>> m_lists;
    DictionaryFinder m_find;
    DictionaryOpener m_open;
    bool m_compounds = true;
    CheckQueue m_queue;
    bool m_enabled = true;
    qint64 m_checkNs = 0;
    qint64 m_atKeysNs = 0;
    int m_wholePageQueued = 0;
    QElapsedTimer m_atOnceWindow;
    qint64 m_atOnceNs = 0;
    std::function<void()> m_onWork;
    std::function<std::pair<int, int>()> m_screen;
};

} // namespace quorta
