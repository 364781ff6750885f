/*
 * Runs spelling lookups as jobs on a single lane while the caller blocks for a bounded time. Each
 * job fetches its dictionary through a by-name cache that only jobs touch, so the map has no lock.
 * The result comes back through a promise that job and caller share.
 */
#include "spelling/SuggestionWorker.h"

#include "spelling/Compounds.h"
#include "spelling/WordSplitter.h"

#include <future>

namespace quorta {

SuggestionWorker::SuggestionWorker(Opener open, QString pageDictionary)
    : m_pageDictionary(std::move(pageDictionary)), m_open(std::move(open))
{
    m_lane.submit(this, [this] { engine(m_pageDictionary); });
}

SpellEngine *SuggestionWorker::engine(const QString &name)
{
    const auto found = m_engines.find(name);
    if (found != m_engines.end())
        return found->second.get();
    // A null from a failed opening is stored too, so that name is not tried again.
    return (m_engines[name] = m_open(name)).get();
}

std::optional<QStringList> SuggestionWorker::suggest(const QString &word, std::chrono::milliseconds wait,
                                                     const QString &dictionary)
{
    const QString name = dictionary.isEmpty() ? m_pageDictionary : dictionary;
    auto result = std::make_shared<std::promise<QStringList>>();
    std::future<QStringList> answer = result->get_future();
    // Replaces a word still waiting, whose caller has stopped waiting for it.
    m_lane.submit(this, [this, word, name, result] {
        QStringList words;
        // Hunspell's time grows steeply with the length of a word.
        if (SpellEngine *spell = engine(name); spell && word.size() <= WordSplitter::kLongestWord / 2) {
            const int most = SpellEngine::kMostSuggestions;
            // A misspelt German compound's own parts first: Öffnungszeitn, Öffnungs|zeiten.
            if (name.startsWith(QLatin1String("de_")))
                words = Compounds::suggest(
                word, [spell](const QString &w) { return spell->knows(w); },
                [spell, most](const QString &part) { return spell->suggest(part, most); }, 2);
            // Fills up to 6 without repeats: after 2 compound suggestions, at most 4 follow.
            for (const QString &s : spell->suggest(word, most))
                if (words.size() < most && !words.contains(s))
                    words << s;
        }
        // Also reached without a dictionary or with a word over 50 units: the caller then gets an
        // empty list, not nullopt.
        result->set_value(words);
    });
    // After a timeout the job may still run; it holds its own copies and touches nothing of this
    // call's stack.
    if (answer.wait_for(wait) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

} // namespace quorta
