#pragma once

#include "spelling/SpellEngine.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace quorta {

// Suggestions from a thread of their own with its own dictionary, so that a slow word never
// holds the window longer than the wait its caller allows.
class SuggestionWorker
{
public:
    using Opener = std::function<std::unique_ptr<SpellEngine>()>;
    // The dictionary is opened in the worker's thread as it starts.
    explicit SuggestionWorker(Opener open);
    ~SuggestionWorker();
    SuggestionWorker(const SuggestionWorker &) = delete;
    SuggestionWorker &operator=(const SuggestionWorker &) = delete;

    // The suggestions, or nothing when they are not there within wait. A word still waiting for
    // its turn gives way to a newer one.
    std::optional<QStringList> suggest(const QString &word, std::chrono::milliseconds wait);

private:
    struct Job
    {
        QString word;
        std::promise<QStringList> result;
    };
    void run();

    Opener m_open;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<Job>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace quorta
