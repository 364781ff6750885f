#pragma once

#include "LockedJournal.h"

#include <QString>
#include <vector>

namespace quorta::journalFolder {

// $XDG_STATE_HOME/quorta, or ~/.local/state/quorta without it (or with a relative one).
QString defaultPath();

// Makes the folder (and what is missing above it) readable by its owner only; on failure the
// result is false and reason says why, in German.
bool ensure(const QString &folder, QString &reason);

// The journals in folder that no running program holds, each locked now, newest first.
std::vector<LockedJournal> staleJournals(const QString &folder);

// The file names the journals get, so that other files in the folder are left alone.
inline constexpr char kSuffix[] = ".journal";

} // namespace quorta::journalFolder
