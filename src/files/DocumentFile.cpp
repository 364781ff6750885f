#include "files/DocumentFile.h"

#include "encoding/Cp1252.h"
#include "encoding/EncodingDetection.h"
#include "files/LineBreaker.h"
#include "files/PageGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorta {
namespace {
constexpr qint64 kPiece = 1 << 20;
// QSaveFile names its temporary file after the file and this many more characters (".XXXXXX").
constexpr qsizetype kTemporarySuffix = 7;

bool writeAll(QIODevice &out, QByteArrayView bytes)
{
    return bytes.isEmpty() || out.write(bytes.data(), bytes.size()) == bytes.size();
}

// Counts what a write would produce, so that its room can be taken before anything is overwritten.
class CountingDevice final : public QIODevice
{
public:
    CountingDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    qint64 count() const { return m_count; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        m_count += size;
        return size;
    }

private:
    qint64 m_count = 0;
};

enum class InPlace { Written, Failed, CannotReserve };

// Writes the file where it is, keeping its inode and so its other names, owner and mode. The
// room for every byte is taken first: a full disk refuses before the old text is touched. Only a
// failing device in the middle of the write can still leave the file half new; the editor keeps
// the text then and says so.
InPlace writeInPlace(const QString &path, const Buffer &buffer, QByteArrayView prefix, QByteArrayView suffix,
                     PageEncoding encoding)
{
    CountingDevice counter;
    if (!writeEncoded(counter, buffer, prefix, suffix, encoding))
        return InPlace::Failed;
    const qint64 size = counter.count();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return InPlace::Failed;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return InPlace::Failed;
    }
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        const bool unsupported = errno == EOPNOTSUPP || errno == ENOSYS;
        // Gives back whatever part was taken beyond the end of the old text.
        if (size > st.st_size)
            ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, st.st_size, size - st.st_size);
        ::close(fd);
        return unsupported ? InPlace::CannotReserve : InPlace::Failed;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return InPlace::Failed;
    }
    const bool ok = writeEncoded(file, buffer, prefix, suffix, encoding) && file.flush() && ::ftruncate(fd, size) == 0
                    && ::fsync(fd) == 0;
    return ok ? InPlace::Written : InPlace::Failed;
}

bool hasOtherNames(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

// True when the file exists but QSaveFile's temporary name beside it would be too long.
bool nameLeavesNoRoom(const QString &path)
{
    const QFileInfo info(QFileInfo(path).canonicalFilePath());
    if (!info.isFile())
        return false;
    const long longest = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    return longest > 0 && QFile::encodeName(info.fileName()).size() + kTemporarySuffix > longest;
}

// What the first pass over a file finds.
struct FirstPass
{
    bool ok = true;
    bool valid = true;
    bool multiByte = false;
    qint64 bytes = 0;
    qsizetype cp1252Size = 0;
    qsizetype breaks = 0;
};

// Below this a file is gone over in one stretch: starting threads would cost more than they save.
constexpr qint64 kSplitFrom = qint64(8) << 20;
constexpr int kMostStretches = 8;
// Each stretch reads in pieces this small: what its thread leaves behind in the allocator stays
// in the program's memory while the page is loaded.
constexpr qint64 kStretchPiece = 64 * 1024;

// Goes over [from, to) of the file as the first pass does; from is the start of a line.
FirstPass passOver(int fd, qint64 from, qint64 to, bool skipBom, bool countBreaks)
{
    FirstPass found;
    QByteArray raw(kStretchPiece, Qt::Uninitialized);
    encoding::Utf8Check check;
    // The breaks are counted as PageGuard::load will add them.
    LineBreaker ahead(PageGuard::kLayoutLimit, PageGuard::kSlowLine);
    QByteArray aheadOut;
    for (qint64 at = from; at < to;) {
        const qint64 n = ::pread(fd, raw.data(), std::min<qint64>(kStretchPiece, to - at), at);
        // A file cut short since it was looked at ends where its bytes end, as it would for read().
        if (n <= 0) {
            found.ok = n == 0;
            break;
        }
        QByteArrayView piece(raw.constData(), n);
        found.cp1252Size += cp1252::utf8Length(piece);
        // The mark is not part of the text, so it is not part of the check either.
        check.add(at == 0 && skipBom ? piece.sliced(encoding::kUtf8Bom.size()) : piece);
        if (countBreaks) {
            aheadOut.resize(0); // keeps the allocation for the next piece
            ahead.feed(piece, aheadOut);
        }
        at += n;
        found.bytes += n;
    }
    found.valid = check.valid();
    found.multiByte = check.hasMultiByte();
    found.breaks = ahead.breaks();
    return found;
}

// The first byte after the first LF among the kLineSearch bytes from at, or -1: a page with CR
// line ends only, or one long line, is not searched to its end once for every stretch.
constexpr qint64 kLineSearch = qint64(1) << 20;
qint64 lineStartFrom(int fd, qint64 at, qint64 end)
{
    char window[64 * 1024];
    for (const qint64 last = std::min(end, at + kLineSearch); at < last;) {
        const qint64 n = ::pread(fd, window, std::min<qint64>(sizeof window, last - at), at);
        if (n <= 0)
            return -1;
        if (const void *lf = std::memchr(window, '\n', size_t(n)))
            return at + (static_cast<const char *>(lf) - window) + 1;
        at += n;
    }
    return -1;
}

// The first pass over a large file goes over a few stretches at once: it runs before the editor
// can take the first byte, so the open waits for all of it. Stretches start after a LF, where
// the UTF-8 check and the line breaker begin afresh exactly as they stand there in one pass (no
// character or CR LF is cut, no line is under way).
FirstPass firstPass(int fd, qint64 total, bool bom, bool countBreaks)
{
    std::vector<qint64> starts{0};
    if (total >= kSplitFrom) {
        const int stretches = int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMostStretches));
        for (int i = 1; i < stretches; ++i) {
            const qint64 start = lineStartFrom(fd, std::max(starts.back(), total / stretches * i), total);
            if (start > starts.back() && start < total)
                starts.push_back(start);
        }
    }
    starts.push_back(total);
    std::vector<FirstPass> found(starts.size() - 1);
    std::vector<std::thread> helpers;
    for (size_t i = 1; i + 1 < starts.size(); ++i) {
        const auto pass = [&, i] { found[i] = passOver(fd, starts[i], starts[i + 1], false, countBreaks); };
        try {
            helpers.emplace_back(pass);
        } catch (const std::system_error &) {
            // No thread to be had: this stretch is gone over here, the result is the same.
            pass();
        }
    }
    found[0] = passOver(fd, starts[0], starts[1], bom, countBreaks);
    for (std::thread &helper : helpers)
        helper.join();
    FirstPass all;
    for (const FirstPass &part : found) {
        all.ok = all.ok && part.ok;
        all.valid = all.valid && part.valid;
        all.multiByte = all.multiByte || part.multiByte;
        all.bytes += part.bytes;
        all.cp1252Size += part.cp1252Size;
        all.breaks += part.breaks;
    }
    return all;
}
} // namespace

bool readDocument(const QString &path, Buffer &buffer, OpenedPage *page, PageGuard *guard)
{
    // Opened without blocking and checked once open: only a regular file is read, and a FIFO or
    // device, also one swapped in for the file a moment ago, never holds the program.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    // Checked on the file that is open: the name may have gone to another one since.
    if (guard && !guard->admits(st.st_size, false)) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // A first pass decides the encoding and sizes the editor's store exactly: growing it later
    // copies the whole text. The guard counts the breaks it will add in the same pass.
    QByteArray head(std::min<qint64>(st.st_size, encoding::kPrescanBytes), Qt::Uninitialized);
    const qint64 headRead = ::pread(fd, head.data(), head.size(), 0);
    if (headRead < 0)
        return false;
    head.resize(headRead);
    const FirstPass first = firstPass(fd, st.st_size, head.startsWith(encoding::kUtf8Bom), guard != nullptr);
    if (!first.ok)
        return false;
    const qint64 total = first.bytes;
    if (guard)
        guard->addBreaksAhead(first.breaks);
    const bool bom = QByteArrayView(head).startsWith(encoding::kUtf8Bom);
    const encoding::Decision decision = encoding::decide(
        bom, bom ? encoding::Declared::None : encoding::prescan(head), first.valid, first.multiByte);
    const bool utf8 = isUtf8(decision.encoding);
    if (!file.seek(utf8 && bom ? encoding::kUtf8Bom.size() : 0))
        return false;
    QByteArray raw(kPiece, Qt::Uninitialized);
    const auto next = [&](QByteArray &utf8Piece) {
        if (utf8) {
            // The bytes are the editor's own form already.
            utf8Piece.resize(kPiece);
            const qint64 n = file.read(utf8Piece.data(), kPiece);
            utf8Piece.resize(std::max<qint64>(n, 0));
            return n >= 0;
        }
        const qint64 n = file.read(raw.data(), raw.size());
        if (n < 0)
            return false;
        cp1252::decodeToUtf8(QByteArrayView(raw.constData(), n), utf8Piece);
        return true;
    };
    const qsizetype size = utf8 ? total - (bom ? encoding::kUtf8Bom.size() : 0) : first.cp1252Size;
    const bool loaded = guard ? guard->load(buffer, next, size) : buffer.loadContent(next, size);
    if (loaded && page)
        *page = {decision.encoding, decision.claimRefused};
    return loaded;
}

bool writeEncoded(QIODevice &out, const Buffer &buffer, QByteArrayView prefix, QByteArrayView suffix,
                  PageEncoding encoding)
{
    if (encoding == PageEncoding::Utf8WithBom && !writeAll(out, encoding::kUtf8Bom))
        return false;
    if (!writeAll(out, prefix))
        return false;
    if (isUtf8(encoding))
        return buffer.writeContent([&](QByteArrayView utf8) { return writeAll(out, utf8); }) && writeAll(out, suffix);
    QByteArray bytes;
    const bool ok = buffer.writeContent([&](QByteArrayView utf8) {
        bytes.resize(0); // keeps the allocation for the next piece
        cp1252::encodeFromUtf8(utf8, bytes);
        return writeAll(out, bytes);
    });
    return ok && writeAll(out, suffix);
}

bool writeDocument(const QString &path, const Buffer &buffer, QByteArrayView prefix, QByteArrayView suffix,
                   PageEncoding encoding)
{
    // Replacing a hard-linked file would leave its other names with the old text, and beside the
    // longest names the replacement cannot be named.
    if (hasOtherNames(path) || nameLeavesNoRoom(path)) {
        const InPlace result = writeInPlace(path, buffer, prefix, suffix, encoding);
        if (result != InPlace::CannotReserve)
            return result == InPlace::Written;
        // Without a reservation only a replacement keeps the old text safe.
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Without commit() the temporary file goes and the old one stays untouched.
    if (!writeEncoded(file, buffer, prefix, suffix, encoding) || !file.flush())
        return false;
    return file.commit();
}

} // namespace quorta
