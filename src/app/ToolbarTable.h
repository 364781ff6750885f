#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <span>

namespace quorta {

// One entry of the toolbar, left to right: its key (the action's object name), tip and picture.
// A gap between groups has an empty key, tip and picture.
struct ToolbarEntry
{
    const char *key;
    const char *tip; // UTF-8
    const char *icon; // Qt resource path
};

std::span<const ToolbarEntry> toolbarEntries();

// The keys in the order the click handler compares them.
std::span<const char *const> toolbarDispatchOrder();

// Runs the action of the first key in the dispatch order that equals key (case-sensitive); a key
// that matches none, or a matched key without an action, does nothing.
void dispatch(const QString &key, const QHash<QString, std::function<void()>> &actions);

} // namespace quorta
