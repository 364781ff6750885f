#pragma once

#include <QString>

namespace quorta {

// Why a file operation failed, in German, for the status bar: the usual causes in words of our
// own, anything else as the system names it.
QString systemReason(int error);

} // namespace quorta
