#pragma once

#include "JournalFormat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace quorta {

// A page as its journal rebuilds it.
struct RecoveredPage
{
    journal::Header header;
    QByteArray text; // UTF-8, as the buffer held it
    int selStart = 0;
    int selLength = 0;
    // The journal ends in damage or mid-write: text is what stood before it.
    bool damaged = false;
};

// Rebuilds the page from a journal's bytes, up to the first damage; nothing when not even the
// header is intact. Any input is safe: the reader never trusts a length before checking it.
std::optional<RecoveredPage> readJournal(QByteArrayView bytes);

} // namespace quorta
