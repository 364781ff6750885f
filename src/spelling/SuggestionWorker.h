#pragma once

#include "schedule/WorkLane.h"
#include "spelling/SpellEngine.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quorta {

// Suggestions from a lane of their own with its own dictionary, so that a slow word never
// holds the window longer than the wait its caller allows.
class SuggestionWorker
{
public:
    // Opens a dictionary by its name (de_DE, en_US); on the lane.
    using Opener = std::function<std::unique_ptr<SpellEngine>(const QString &name)>;
    // The page's dictionary is opened on the lane at once, so that the first menu does not wait
    // for it; those of other languages at their first word.
    SuggestionWorker(Opener open, QString pageDictionary);
    SuggestionWorker(const SuggestionWorker &) = delete;
    SuggestionWorker &operator=(const SuggestionWorker &) = delete;

    // The suggestions, or nothing when they are not there within wait. A word still waiting for
    // its turn gives way to a newer one.
    // The suggestions of the dictionary of that name; the page's when it is empty.
    std::optional<QStringList> suggest(const QString &word, std::chrono::milliseconds wait,
                                       const QString &dictionary = QString());

private:
    // Opens the dictionary unless a job before did.
    SpellEngine *engine(const QString &name);

    const QString m_pageDictionary;
    // The lane's own.
    Opener m_open;
    std::map<QString, std::unique_ptr<SpellEngine>> m_engines;
    // Last, so that its thread ends before what its jobs reach.
    WorkLane m_lane{QStringLiteral("suggestions")};
};

} // namespace quorta
