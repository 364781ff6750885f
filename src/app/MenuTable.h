#pragma once

#include <span>

namespace quorta {

// One row of the menu bar: where it hangs, its object name, caption with access key, shortcut and
// whether it starts enabled. The menu bar is built from these rows in order.
struct MenuRow
{
    enum Kind { Menu, Command, Separator, Toggle }; // Toggle: a command with a check mark
    Kind kind;
    const char *parent; // "" for the menu bar itself
    const char *name;
    const char *caption;
    const char *shortcut; // QKeySequence portable text, "" for none
    bool enabled;
};

std::span<const MenuRow> menuRows();

} // namespace quorta
