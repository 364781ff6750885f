// The spell check's reading of arbitrary pages, as typed (UTF-8) and as single bytes
// (Windows-1252 pages read byte for byte): it ends, its words lie inside the text in order,
// each word's letters lie inside the word, and a suggestion written back stays inside it too. A
// reading taken up after a blank (with the elements open there: code, spellcheck, translate, lang)
// reads the words from there as the whole reading does, with their periods and languages.

#include "FuzzInput.h"

#include "html/Tokenizer.h"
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
    // The reading after a blank near the middle agrees with the whole one from there on.
    for (const QString &source : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        qsizetype cut = source.size() / 2;
        while (cut < source.size() && !(cut > 0 && (source[cut - 1] == u' ' || source[cut - 1] == u'\n')))
            ++cut;
        const ReadingState state = WordSplitter::readingAfter(QStringView(source).first(cut));
        require(state.resume.pos >= 0 && state.resume.pos <= cut, "the reading takes up before the cut");
        require(state.open.size() <= WordSplitter::kMostOpen, "open elements bounded");
        const auto piece = WordSplitter::split(QStringView(source).sliced(state.resume.pos), state.resume.pos, state,
                                               int(cut), int(source.size()));
        std::vector<PageWord> whole;
        bool across = false;
        for (PageWord &w : WordSplitter::split(source)) {
            // A word running over the cut (through a tag that holds the blank) is no piece's to read.
            across = across || (w.start < cut && w.end > cut);
            if (w.start >= cut)
                whole.push_back(std::move(w));
        }
        // The same for a cut inside a tag that a run of letters goes on through (ue1Wort</span x>Wort).
        const int at = state.resume.pos;
        if (across || (at < cut && at > 0 && !source[at - 1].isSpace()))
            continue;
        // A blank inside a comment or a tag parts no run of the text's letters (Wort<!-- x -->Wort
        // reads as one run, which a digit may leave no word): the cut there is no word's start.
        bool inMarkup = false;
        html::Tokenizer tokens(source);
        for (html::Token t; !inMarkup && tokens.next(t) && t.start < cut;)
            inMarkup = t.kind != html::TokenKind::Text && cut > t.start && cut < t.end;
        if (inMarkup)
            continue;
        require(piece.size() == whole.size(), "as many words after the cut");
        for (size_t i = 0; i < piece.size() && i < whole.size(); ++i)
            require(piece[i].text == whole[i].text && piece[i].start == whole[i].start
                        && piece[i].period == whole[i].period && piece[i].language == whole[i].language,
                    "the same words after the cut");
    }
    return 0;
}
