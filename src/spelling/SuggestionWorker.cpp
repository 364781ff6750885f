#include "spelling/SuggestionWorker.h"

#include "spelling/Compounds.h"
#include "spelling/WordSplitter.h"

#include <future>

namespace quorta {

SuggestionWorker::SuggestionWorker(Opener open) : m_open(std::move(open))
{
    m_lane.submit(this, [this] { engine(); });
}

SpellEngine *SuggestionWorker::engine()
{
    if (!m_opened) {
        m_engine = m_open();
        m_opened = true;
    }
    return m_engine.get();
}

std::optional<QStringList> SuggestionWorker::suggest(const QString &word, std::chrono::milliseconds wait)
{
    auto result = std::make_shared<std::promise<QStringList>>();
    std::future<QStringList> answer = result->get_future();
    // Replaces a word still waiting, whose caller has stopped waiting for it.
    m_lane.submit(this, [this, word, result] {
        QStringList words;
        // Hunspell's time grows steeply with the length of a word.
        if (SpellEngine *spell = engine(); spell && word.size() <= WordSplitter::kLongestWord / 2) {
            const int most = SpellEngine::kMostSuggestions;
            // A misspelt compound's own parts first: Öffnungszeitn, Öffnungs|zeiten.
            words = Compounds::suggest(
                word, [spell](const QString &w) { return spell->knows(w); },
                [spell, most](const QString &part) { return spell->suggest(part, most); }, 2);
            for (const QString &s : spell->suggest(word, most))
                if (words.size() < most && !words.contains(s))
                    words << s;
        }
        result->set_value(words);
    });
    if (answer.wait_for(wait) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

} // namespace quorta
