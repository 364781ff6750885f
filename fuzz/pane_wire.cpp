// The preview's messages read from arbitrary bytes, in arbitrary pieces: it ends, never reads past
// a frame, and what it gives back, written again, is exactly the bytes it took; once broken it
// gives nothing more.

#include "FuzzInput.h"

#include "previewwire/PaneWire.h"

using namespace quorta;
using quorta::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Piece sizes from the input itself, so that the fuzzer varies them too.
    const qsizetype step = 1 + (size > 0 ? data[size - 1] % 61 : 0);
    PaneReader reader;
    QByteArray again;
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        reader.feed(bytes.mid(at, step));
        while (const auto message = reader.next()) {
            require(!reader.broken(), "no message from a broken stream");
            const int count = PaneWire::fieldCount(message->kind);
            require(count >= 0, "a known kind");
            require(message->kind == PaneMessage::Keys ? message->fields.size() <= count : message->fields.size() == count,
                    "its count of fields");
            again += PaneWire::encode(*message);
        }
    }
    require(again.size() <= bytes.size() && bytes.startsWith(again), "written again, the bytes it took");
    if (reader.broken()) {
        reader.feed(PaneWire::encode({PaneMessage::Show, {}}));
        require(!reader.next(), "broken for good");
    }
    return 0;
}
