// The recovery journal's reader on any bytes: it never crashes, hangs or makes text out of
// nothing, and a journal made of the input's edits reads back as those edits applied.

#include "FuzzInput.h"

#include "recovery/JournalFormat.h"
#include "recovery/JournalReader.h"

#include <cstddef>
#include <cstdint>

using namespace quorta;
using quorta::fuzz::require;
using quorta::fuzz::requireEqual;

namespace {

// The input read as a page and edits: each edit takes a place, a length to remove and bytes to
// put in from the input, applied here the plain way beside the journal's way.
void roundTrip(QByteArrayView input)
{
    if (input.size() < 2)
        return;
    const qsizetype split = quint8(input[0]) % input.size();
    const QByteArray snapshot = input.sliced(1, std::max<qsizetype>(split - 1, 0)).toByteArray();
    QByteArray expected = snapshot;
    QByteArray log;
    QByteArray journalBytes = journal::kMagic.toByteArray();
    journal::Header header;
    header.path = QStringLiteral("/tmp/seite.htm");
    header.snapshotBytes = snapshot.size();
    journalBytes += journal::frame(journal::HeaderFrame, journal::headerPayload(header));
    // Snapshot pieces of varying size, as the buffers hand them out.
    for (qsizetype at = 0; at < snapshot.size(); at += 7)
        journalBytes += journal::frame(journal::SnapshotFrame, QByteArrayView(snapshot).sliced(at, std::min<qsizetype>(7, snapshot.size() - at)));
    for (qsizetype at = std::max<qsizetype>(split, 1); at + 3 <= input.size();) {
        const qint64 place = expected.isEmpty() ? 0 : quint8(input[at]) % (expected.size() + 1);
        const qint64 removed = std::min<qint64>(quint8(input[at + 1]) % 4, expected.size() - place);
        const qsizetype length = std::min<qsizetype>(quint8(input[at + 2]) % 5, input.size() - at - 3);
        const QByteArrayView inserted = input.sliced(at + 3, length);
        expected.replace(place, removed, inserted.toByteArray());
        journal::putEdit(log, place, removed, inserted);
        if (quint8(input[at]) & 1) { // a frame ends here
            journalBytes += journal::frame(journal::LogFrame, log);
            log.clear();
        }
        at += 3 + length;
    }
    journal::putCaret(log, 3, 1);
    journalBytes += journal::frame(journal::LogFrame, log);

    const std::optional<RecoveredPage> page = readJournal(journalBytes);
    require(page.has_value(), "the journal's header reads back");
    require(!page->damaged, "an intact journal reads as intact");
    requireEqual(expected, page->text, "the edits replayed");
    require(page->selStart == 3 && page->selLength == 1, "the caret comes back");
    require(page->header.path == header.path, "the path comes back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<RecoveredPage> page = readJournal(bytes);
    // Every byte of the text comes from the journal itself, once.
    if (page)
        require(page->text.size() <= bytes.size(), "no text out of nothing");
    roundTrip(bytes);
    return 0;
}
