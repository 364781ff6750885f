/*
 * Passes a word from the calling thread to one worker thread and waits a limited time for the
 * answer. suggest() queues a job and keeps its future; run() takes the job, asks its own
 * dictionary and fulfils the promise. The queue and the stop flag are shared under one mutex,
 * while the dictionary stays with the worker.
 */
#include "spelling/SuggestionWorker.h"

#include "spelling/WordSplitter.h"

namespace quorta {

// m_thread is declared last, so the members run() uses exist before it starts.
SuggestionWorker::SuggestionWorker(Opener open) : m_open(std::move(open)), m_thread([this] { run(); }) {}

SuggestionWorker::~SuggestionWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

std::optional<QStringList> SuggestionWorker::suggest(const QString &word, std::chrono::milliseconds wait)
{
    auto job = std::make_unique<Job>();
    job->word = word;
    std::future<QStringList> result = job->result.get_future();
    {
        std::lock_guard lock(m_mutex);
        // At most one job waits. A displaced one gets an empty list, so its future still ends with
        // a value.
        for (auto &old : m_jobs)
            old->result.set_value({});
        m_jobs.clear();
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
    if (result.wait_for(wait) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

void SuggestionWorker::run()
{
    // Opened at once, so that the first menu does not wait for it.
    std::unique_ptr<SpellEngine> engine = m_open();
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            // Stop comes before waiting jobs; they are answered empty.
            if (m_stop) {
                for (auto &old : m_jobs)
                    old->result.set_value({});
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        QStringList words;
        // Hunspell's time grows steeply with the length of a word.
        if (engine && job->word.size() <= WordSplitter::kLongestWord / 2)
            words = engine->suggest(job->word, SpellEngine::kMostSuggestions);
        job->result.set_value(words);
    }
}

} // namespace quorta
