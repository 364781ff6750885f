#include "text/qt/ScintillaBuffer.h"

#include "encoding/Utf8.h"

#include "text/Utf16Places.h"
#include "text/qt/TextArea.h"
#include "search/Utf8Search.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Scintilla's loader interface (ILoader.h in Scintilla 3.10, not shipped with QScintilla).
// SCI_METHOD is empty outside Windows and Sci_Position is ptrdiff_t. It stays in the global
// namespace under its own name so that it is the very type Scintilla hands out.
class ILoader
{
public:
    virtual int Release() = 0;
    virtual int AddData(const char *data, std::ptrdiff_t length) = 0;
    virtual void *ConvertToDocument() = 0;
};

namespace quorta {

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Reads a load's pieces on a thread of its own while Scintilla takes the ones before, and counts
// their UTF-16 units there too: reading, decoding and counting a page cost less than Scintilla's
// taking it in, so a load takes only as long as that, and the text area's index is complete when
// the page is there. The reader is only ever called from that thread, one call at a time, and is
// done with when this goes.
class PieceReader
{
public:
    using Next = std::function<bool(QByteArray &utf8)>;

    PieceReader(const Next &next, qsizetype sizeHint) : m_next(next), m_thread([this, sizeHint] {
        m_counted.reserveFor(long(sizeHint));
        run();
    })
    {
    }
    ~PieceReader()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    PieceReader(const PieceReader &) = delete;
    PieceReader &operator=(const PieceReader &) = delete;

    // The UTF-16 count of every piece read, complete once take() has given the end.
    Utf16Places &counted() { return m_counted; }

    // Like the reader: false if it failed, an empty piece at the end.
    bool take(QByteArray &piece)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_pieces.empty() || m_done; });
        if (m_pieces.empty()) {
            piece.clear();
            return m_ok;
        }
        piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        m_changed.notify_all();
        return true;
    }

private:
    // A few pieces ahead keep both sides busy without holding much of the page twice.
    static constexpr size_t kAhead = 3;

    void run()
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return m_pieces.size() < kAhead || m_stop; });
                if (m_stop)
                    break;
            }
            QByteArray piece;
            const bool ok = m_next(piece);
            if (!ok || piece.isEmpty()) {
                if (ok)
                    m_counted.append(nullptr, 0, true);
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_ok = ok;
                break;
            }
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_pieces.push_back(piece);
                m_changed.notify_all();
            }
            // Counted while Scintilla takes it: both only read the shared bytes.
            m_counted.append(piece.constData(), piece.size(), false);
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    }

    const Next &m_next;
    // Counts only what it is given, never reads.
    Utf16Places m_counted{Utf16Places::Read{}};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_pieces;
    bool m_ok = true;
    bool m_done = false;
    bool m_stop = false;
    // Last, so that it starts once everything it uses is there.
    std::thread m_thread;
};

} // namespace

ScintillaBuffer::ScintillaBuffer(TextArea &area) : m_area(area) {}

ScintillaBuffer::~ScintillaBuffer() = default;

EditFeed &ScintillaBuffer::edits()
{
    return m_area.edits().feed();
}

void ScintillaBuffer::settle() const
{
    m_area.edits().settle();
}

long ScintillaBuffer::byteLength() const
{
    return m_area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

int ScintillaBuffer::length() const
{
    return m_area.index().length();
}

long ScintillaBuffer::toBytes(int pos, bool roundUp) const
{
    return m_area.index().bytesOf(pos, roundUp);
}

int ScintillaBuffer::toUtf16(long bytes) const
{
    return m_area.index().unitsOf(bytes);
}

QByteArray ScintillaBuffer::utf8Range(qint64 at, qint64 count) const
{
    settle();
    const qint64 size = byteLength();
    at = std::clamp<qint64>(at, 0, size);
    count = std::clamp<qint64>(count, 0, size - at);
    if (count == 0)
        return {};
    // A copy across Scintilla's gap: a pointer into the range would move the gap to it, and the
    // next key at the caret would move it back, as far as the range reached (half of a large page
    // for a whole-text read).
    QByteArray bytes(count + 1, Qt::Uninitialized);
    m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, long(at), long(at + count), bytes.data());
    bytes.chop(1);
    return bytes;
}

QString ScintillaBuffer::text() const
{
    settle();
    const long size = byteLength();
    if (size == 0)
        return {};
    // One gap move inside Scintilla, then a single conversion into the result.
    const char *data =
        reinterpret_cast<const char *>(m_area.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return fromUtf8Exactly(QByteArrayView(data, size));
}

void ScintillaBuffer::replaceBytes(long from, long to, const QByteArray &utf8)
{
    m_area.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    // Counted, unlike SCI_REPLACESEL, so NUL characters survive.
    m_area.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
}

void ScintillaBuffer::setText(const QString &text)
{
    settle();
    QByteArray utf8 = text.toUtf8();
    // A document made without style bytes cannot be coloured again; a new one takes its place.
    if (m_stylesNone || TextArea::needsLargeDocumentMode(utf8.size())) {
        loadContent([&utf8](QByteArray &piece) { piece.swap(utf8); return true; }, utf8.size());
        return;
    }
    TextAreaEdits &edits = m_area.edits();
    edits.beginQuiet();
    edits.beginReplace();
    // The old text need not be kept for an undo that is about to be forgotten.
    m_area.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    // Replacing everything while wrapping would lay out every line at once (see attachDocument).
    const long wrap = m_area.SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE);
    if (wrap != QsciScintillaBase::SC_WRAP_NONE)
        m_area.SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, static_cast<unsigned long>(QsciScintillaBase::SC_WRAP_NONE));
    replaceBytes(0, byteLength(), utf8);
    if (wrap != QsciScintillaBase::SC_WRAP_NONE)
        m_area.SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, static_cast<unsigned long>(wrap));
    m_area.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    m_area.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_area.SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    m_area.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    // Colouring comes back only once the large text is gone, so that it never lexes that.
    m_area.setLargeDocumentMode(false);
    edits.endQuiet();
    edits.tellChanging();
    edits.endReplace();
}

QString ScintillaBuffer::textRange(int start, int count) const
{
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (count <= 0)
        return {};
    const int total = length();
    if (start >= total)
        return {};
    const int end = int(std::min<qint64>(qint64(start) + count, total));
    const long from = toBytes(start);
    const long to = toBytes(end, true);
    if (to <= from)
        return {};
    QByteArray bytes(to - from + 1, Qt::Uninitialized);
    m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, bytes.data());
    return fromUtf8Exactly(QByteArrayView(bytes.constData(), to - from));
}

int ScintillaBuffer::selStart() const
{
    return toUtf16(m_area.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
}

int ScintillaBuffer::selLength() const
{
    const long from = m_area.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long to = m_area.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (to == from)
        return 0;
    return toUtf16(to) - toUtf16(from);
}

bool ScintillaBuffer::setSelStart(int pos)
{
    if (pos < 0)
        return false;
    m_area.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(toBytes(pos)));
    return true;
}

bool ScintillaBuffer::setSelLength(int count)
{
    if (count < 0)
        return false;
    const long from = m_area.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const int start = toUtf16(from);
    const long to = toBytes(int(std::min<qint64>(qint64(start) + count, length())), true);
    m_area.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(from), to);
    return true;
}

QString ScintillaBuffer::selText() const
{
    const long from = m_area.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long to = m_area.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (to <= from)
        return {};
    QByteArray bytes(to - from + 1, Qt::Uninitialized);
    m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, bytes.data());
    return fromUtf8Exactly(QByteArrayView(bytes.constData(), to - from));
}

void ScintillaBuffer::setSelText(const QString &text)
{
    const long from = m_area.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long to = m_area.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const QByteArray utf8 = text.toUtf8();
    m_area.edits().beginQuiet();
    replaceBytes(from, to, utf8);
    m_area.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(from + utf8.size()));
    m_area.edits().endQuiet();
    m_area.edits().tellChanging();
}

bool ScintillaBuffer::setFocus()
{
    if (!isVisible())
        return false;
    m_area.setFocus(Qt::OtherFocusReason);
    return true;
}

bool ScintillaBuffer::isVisible() const
{
    // What was asked for, not what is on screen: the window may not be shown yet, and a child
    // that was never hidden appears with it.
    return !m_area.isHidden() || !m_area.testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void ScintillaBuffer::setVisible(bool visible)
{
    m_area.setVisible(visible);
}

void ScintillaBuffer::setSize(int width, int height)
{
    m_area.resize(width, height);
}

void ScintillaBuffer::beginUndoGroup()
{
    m_area.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
}

void ScintillaBuffer::endUndoGroup()
{
    m_area.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

bool ScintillaBuffer::writeContent(const std::function<bool(QByteArrayView utf8)> &sink) const
{
    settle();
    const qsizetype size = byteLength();
    if (size == 0)
        return true;
    const char *data =
        reinterpret_cast<const char *>(m_area.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    for (qsizetype at = 0; at < size;) {
        qsizetype end = std::min(at + kPieceBytes, size);
        qsizetype cut = end;
        while (cut > at && cut < size && isContinuationByte(data[cut]))
            --cut;
        // A run of stray continuation bytes longer than a piece: cut it anywhere.
        if (cut > at)
            end = cut;
        if (!sink(QByteArrayView(data + at, end - at)))
            return false;
        at = end;
    }
    return true;
}

bool ScintillaBuffer::loadContent(const std::function<bool(QByteArray &utf8)> &next, qsizetype sizeHint)
{
    settle();
    // A page too large to colour needs no style byte per character: half the memory.
    const bool stylesNone = TextArea::needsLargeDocumentMode(sizeHint);
    // Room to type in, so that the first keys do not copy the whole text to a larger store.
    constexpr qsizetype kRoomToType = 64 * 1024;
    auto *loader = reinterpret_cast<ILoader *>(m_area.SendScintilla(
        QsciScintillaBase::SCI_CREATELOADER, static_cast<unsigned long>(std::max<qsizetype>(sizeHint, 0) + kRoomToType),
        static_cast<long>(stylesNone ? QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE
                                     : QsciScintillaBase::SC_DOCUMENTOPTION_DEFAULT)));
    // Scintilla 3.10 resets the view's line layout when it makes a loader, so even a failed
    // load has to re-attach the current document.
    const auto restore = [this] {
        void *current = m_area.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDOCPOINTER);
        const long anchor = m_area.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
        const long caret = m_area.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const long top = m_area.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        m_area.SendScintilla(QsciScintillaBase::SCI_ADDREFDOCUMENT, 0UL, current);
        attachDocument(current);
        m_area.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
        m_area.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top));
    };
    if (!loader) {
        restore();
        return false;
    }
    qsizetype total = 0;
    PieceReader reader(next, sizeHint);
    for (;;) {
        QByteArray piece;
        if (!reader.take(piece)) {
            loader->Release();
            restore();
            return false;
        }
        if (piece.isEmpty())
            break;
        total += piece.size();
        if (loader->AddData(piece.constData(), piece.size()) != QsciScintillaBase::SC_STATUS_OK) {
            loader->Release();
            restore();
            return false;
        }
    }
    const bool large = stylesNone || TextArea::needsLargeDocumentMode(total);
    // On before the new document comes, off only once the old one went: neither is lexed whole.
    if (large)
        m_area.setLargeDocumentMode(true);
    // The view takes its own reference and the loader's goes, so the old document is freed.
    attachDocument(loader->ConvertToDocument());
    m_stylesNone = stylesNone;
    m_area.edits().documentReplaced();
    m_area.index().takeCount(std::move(reader.counted()));
    m_area.configureDocument();
    if (!large)
        m_area.setLargeDocumentMode(false);
    m_area.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    m_area.edits().tellChanging();
    m_area.edits().feed().tellReplaced();
    return true;
}

void ScintillaBuffer::attachDocument(void *document)
{
    // With wrapping on, Scintilla lays out every line of the new document before it returns
    // (seconds for a few megabytes); switched back on afterwards it wraps in the background.
    const long wrap = m_area.SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE);
    if (wrap != QsciScintillaBase::SC_WRAP_NONE)
        m_area.SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, static_cast<unsigned long>(QsciScintillaBase::SC_WRAP_NONE));
    m_area.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, document);
    m_area.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, document);
    if (wrap != QsciScintillaBase::SC_WRAP_NONE)
        m_area.SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, static_cast<unsigned long>(wrap));
}

Utf8Search::Fetch ScintillaBuffer::pieces() const
{
    // Straight from Scintilla's store: at most the piece around the gap moves.
    return [this](qint64 pos, qint64 count) {
        return reinterpret_cast<const char *>(m_area.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER,
                                                                   static_cast<unsigned long>(pos), long(count)));
    };
}

ScintillaBuffer::ByteMatch ScintillaBuffer::searchBytes(const Utf8Search &what, long from, long to, bool wholeWord,
                                                        bool backwards) const
{
    // Scintilla's own search folds only ASCII letters, so "ä" would not find "Ä".
    const Utf8Search::Fetch fetch = pieces();
    if (!backwards) {
        ByteMatch found;
        what.forEach(fetch, from, to, to, [&](Utf8Search::Range m) {
            if (wholeWord && !standsAlone(long(m.start), long(m.end)))
                return Utf8Search::Step::GoOnOneByte;
            found = {long(m.start), long(m.end)};
            return Utf8Search::Step::Stop;
        });
        return found;
    }
    for (long startBefore = to;;) {
        const Utf8Search::Range m = what.find(fetch, from, to, startBefore, true);
        if (m.start < 0)
            return {};
        if (!wholeWord || standsAlone(long(m.start), long(m.end)))
            return {long(m.start), long(m.end)};
        startBefore = long(m.start);
    }
}

bool ScintillaBuffer::standsAlone(long start, long end) const
{
    // A UTF-8 character has at most four bytes: enough on each side to decode the neighbours.
    const long total = byteLength();
    const long from = std::max(0L, start - 4);
    const long to = std::min(total, end + 4);
    QByteArray before(start - from + 1, Qt::Uninitialized);
    m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, start, before.data());
    QByteArray after(to - end + 1, Qt::Uninitialized);
    m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, end, to, after.data());
    // Bytes cut off a character on the outer side decode to replacement characters, which are
    // no word characters and stand on the far side only.
    const QList<uint> left = QString::fromUtf8(before.constData(), start - from).toUcs4();
    const QList<uint> right = QString::fromUtf8(after.constData(), to - end).toUcs4();
    return (left.isEmpty() || !isWordCharacter(left.last())) && (right.isEmpty() || !isWordCharacter(right.first()));
}

TextMatch ScintillaBuffer::find(const QString &what, int from, int to, SearchFlags flags, bool backwards) const
{
    if (what.isEmpty())
        return {};
    const int total = length();
    from = std::clamp(from, 0, total);
    to = std::clamp(to, 0, total);
    if (to <= from)
        return {};
    const ByteMatch match =
        searchBytes(Utf8Search(what, flags.matchCase), toBytes(from), toBytes(to, true), flags.wholeWord, backwards);
    if (match.start < 0)
        return {};
    const int start = toUtf16(match.start);
    return {start, toUtf16(match.end) - start};
}

int ScintillaBuffer::replaceAll(const QString &what, const QString &with, int from, int to, SearchFlags flags)
{
    if (what.isEmpty())
        return 0;
    const int total = length();
    from = std::clamp(from, 0, total);
    to = std::clamp(to, 0, total);
    if (to <= from)
        return 0;
    const Utf8Search needle(what, flags.matchCase);
    const QByteArray replacement = with.toUtf8();
    const long toB = toBytes(to, true);
    std::vector<ByteMatch> matches;
    needle.forEach(pieces(), toBytes(from), toB, toB, [&](Utf8Search::Range m) {
        if (flags.wholeWord && !standsAlone(long(m.start), long(m.end)))
            return Utf8Search::Step::GoOnOneByte;
        matches.push_back({long(m.start), long(m.end)});
        return Utf8Search::Step::GoOnBehind;
    });
    if (matches.empty())
        return 0;
    // One replacement of the whole stretch: a single edit for Scintilla, its undo history and
    // the view, however many matches it holds.
    const long first = matches.front().start;
    const long last = matches.back().end;
    const char *data = reinterpret_cast<const char *>(m_area.SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(first), last - first));
    qsizetype size = qsizetype(last - first);
    for (const ByteMatch &m : matches)
        size += replacement.size() - qsizetype(m.end - m.start);
    QByteArray result(size, Qt::Uninitialized);
    char *out = result.data();
    long at = first;
    for (const ByteMatch &m : matches) {
        out = std::copy(data + (at - first), data + (m.start - first), out);
        out = std::copy(replacement.cbegin(), replacement.cend(), out);
        at = m.end;
    }
    const auto lineOf = [this](long pos) {
        return m_area.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    };
    const long lines = m_area.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const auto edit = [&] {
        beginUndoGroup();
        replaceBytes(first, last, result);
        endUndoGroup();
    };
    TextAreaEdits &edits = m_area.edits();
    edits.beginQuiet();
    if ((lineOf(last) - lineOf(first)) * 4 > lines)
        m_area.index().editWithoutIndex(edit);
    else
        edit();
    m_area.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(first + result.size()));
    edits.endQuiet();
    edits.tellChanging();
    return int(matches.size());
}

namespace {

long clippedLine(const TextArea &area, int line)
{
    const long lines = area.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    return std::clamp(long(line), 0L, lines - 1);
}

long lineStartBytes(const TextArea &area, long line)
{
    return area.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

} // namespace

int ScintillaBuffer::lineCount() const
{
    return int(m_area.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
}

int ScintillaBuffer::lineAt(int pos) const
{
    return int(m_area.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(toBytes(pos))));
}

int ScintillaBuffer::lineStart(int line) const
{
    // At a line's start the translation needs no walk within the line.
    return toUtf16(lineStartBytes(m_area, clippedLine(m_area, line)));
}

int ScintillaBuffer::lineEnd(int line) const
{
    const long at = clippedLine(m_area, line);
    if (at == m_area.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1)
        return length();
    // Back from the next line's start, so that a long line is not walked: CR and LF are one
    // byte and one code unit each.
    const long next = lineStartBytes(m_area, at + 1);
    const long end = m_area.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(at));
    return toUtf16(next) - int(next - end);
}

} // namespace quorta
