/*
 * Keeps two constant tables, the buttons as shown and the keys in comparison order, and runs the
 * action for a clicked key. The key joins them: toolbarEntries() supplies it with the button, and
 * dispatch() accepts it only if kOrder lists it too. A new button therefore needs a line in both.
 */
#include "ToolbarTable.h"

#include <array>

namespace quorta {
namespace {

constexpr std::array<ToolbarEntry, 18> kEntries{{
    {"new", "Startet ein neues Dokument", ":/icons/new.svg"},
    {"open", "Öffnet ein vorhandenes Dokument", ":/icons/open.svg"},
    {"save", "Speichert das aktuelle Dokument", ":/icons/save.svg"},
    {"", "", ""},
    {"print", "Druckt das aktuelle Dokument aus", ":/icons/print.svg"},
    {"", "", ""},
    {"cut", "Löscht Text und kopiert ihn in die Zwischenablage", ":/icons/cut.svg"},
    {"copy", "Kopiert Text in die Zwischenablage", ":/icons/copy.svg"},
    {"paste", "Fügt Text aus der Zwischenablage ein", ":/icons/paste.svg"},
    {"", "", ""},
    {"list", "Fügt eine Liste ein", ":/icons/list.svg"},
    {"pic", "Fügt eine Grafik ein", ":/icons/pic.svg"},
    {"table", "Blendet den Tabellen-Assistenten ein / aus", ":/icons/table.svg"},
    {"link", "Fügt einen Link ein.", ":/icons/link.svg"},
    {"", "", ""},
    {"view", "Zeigt das fertige Dokument an", ":/icons/view.svg"},
    {"", "", ""},
    {"showhelp", "Zeigt die Hilfedatei", ":/icons/showhelp.svg"},
}};

// Gaps are left out, so an empty key matches nothing.
constexpr std::array<const char *, 13> kOrder{
    "new", "open", "save", "print", "cut", "copy", "paste",
    "showhelp", "view", "pic", "list", "table", "link",
};

} // namespace

std::span<const ToolbarEntry> toolbarEntries()
{
    return kEntries;
}

std::span<const char *const> toolbarDispatchOrder()
{
    return kOrder;
}

void dispatch(const QString &key, const QHash<QString, std::function<void()>> &actions)
{
    for (const char *candidate : kOrder) {
        if (key != QLatin1String(candidate))
            continue;
        // value() gives an empty function for a key that is absent, so this one test covers a
        // missing entry and an empty one.
        if (const auto action = actions.value(key))
            action();
        return;
    }
}

} // namespace quorta
