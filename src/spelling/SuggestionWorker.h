#pragma once

#include "schedule/WorkLane.h"
#include "spelling/SpellEngine.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorta {

// Suggestions from a lane of their own with its own dictionary, so that a slow word never
// holds the window longer than the wait its caller allows.
class SuggestionWorker
{
public:
    using Opener = std::function<std::unique_ptr<SpellEngine>()>;
    // The dictionary is opened on the lane at once, so that the first menu does not wait for it.
    explicit SuggestionWorker(Opener open);
    SuggestionWorker(const SuggestionWorker &) = delete;
    SuggestionWorker &operator=(const SuggestionWorker &) = delete;

    // The suggestions, or nothing when they are not there within wait. A word still waiting for
    // its turn gives way to a newer one.
    std::optional<QStringList> suggest(const QString &word, std::chrono::milliseconds wait);

private:
    // Opens the dictionary unless a job before did.
    SpellEngine *engine();

    // The lane's own.
    Opener m_open;
    bool m_opened = false;
    std::unique_ptr<SpellEngine> m_engine;
    // Last, so that its thread ends before what its jobs reach.
    WorkLane m_lane{QStringLiteral("suggestions")};
};

} // namespace quorta
