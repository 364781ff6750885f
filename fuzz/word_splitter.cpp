// The spell check's reading of arbitrary pages, as typed (UTF-8) and as single bytes
// (Windows-1252 pages read byte for byte): it ends, its words lie inside the text in order,
// each word's letters lie inside the word, and a suggestion written back stays inside it too.

#include "FuzzInput.h"

#include "spelling/WordForm.h"
#include "spelling/WordSplitter.h"

#include <QString>

using namespace quorta;
using quorta::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &source : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const int half = int(source.size() / 2);
        const html::Resume state = WordSplitter::stateAfter(QStringView(source).first(half));
        require(state.pos >= 0 && state.pos <= half, "the reading takes up before the half");
        for (const auto &words : {WordSplitter::split(source),
                                  WordSplitter::split(QStringView(source).sliced(state.pos), state.pos, state, half,
                                                      int(source.size()))}) {
            int last = -1;
            for (const PageWord &w : words) {
                require(w.start > last && w.start >= 0 && w.end <= source.size() && w.start < w.end, "words in order");
                last = w.start;
                require(!w.text.isEmpty(), "no empty word");
                for (const WordLetter &l : w.letters)
                    require(l.at >= w.start && l.at + l.length <= w.end, "letters inside the word");
                const QStringView held = QStringView(source).sliced(w.start, w.end - w.start);
                const auto change = WordForm::replacement(w, held, w.text.right(w.text.size() / 2) + QStringLiteral("ä"));
                if (change)
                    require(change->start >= w.start && change->start + change->length <= w.end, "a change inside the word");
            }
        }
    }
    return 0;
}
