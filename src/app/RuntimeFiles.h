#pragma once

#include <QString>
#include <QStringList>

namespace quorta {

// Where a file the program reads at run time may lie, best first: the program's own folder (a
// build tree), then share/quorta beside the program's folder (an installed prefix).
QStringList runtimeFileCandidates(const QString &name, const QString &programFolder);

// The first candidate that exists, else the first candidate.
QString runtimeFile(const QString &name, const QString &programFolder);

// The same for the running program's folder.
QString runtimeFile(const QString &name);

} // namespace quorta
