#include "files/DocumentFile.h"

#include "encoding/Cp1252.h"
#include "encoding/EncodingDetection.h"
#include "files/PageGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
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
    QByteArray raw(kPiece, Qt::Uninitialized);
    // A first pass decides the encoding and sizes the editor's store exactly: growing it later
    // copies the whole text. The guard counts the breaks it will add in the same pass.
    qsizetype cp1252Size = 0;
    qsizetype total = 0;
    QByteArray head;
    encoding::Utf8Check check;
    for (qint64 n; (n = file.read(raw.data(), raw.size())) > 0;) {
        QByteArrayView piece(raw.constData(), n);
        if (head.size() < encoding::kPrescanBytes)
            head += piece.first(std::min<qsizetype>(n, encoding::kPrescanBytes - head.size()));
        cp1252Size += cp1252::utf8Length(piece);
        // The mark is not part of the text, so it is not part of the check either.
        check.add(total == 0 && piece.startsWith(encoding::kUtf8Bom) ? piece.sliced(encoding::kUtf8Bom.size()) : piece);
        total += n;
        if (guard)
            guard->countAhead(piece);
    }
    if (file.error() != QFileDevice::NoError)
        return false;
    const bool bom = QByteArrayView(head).startsWith(encoding::kUtf8Bom);
    const encoding::Decision decision = encoding::decide(
        bom, bom ? encoding::Declared::None : encoding::prescan(head), check.valid(), check.hasMultiByte());
    const bool utf8 = isUtf8(decision.encoding);
    if (!file.seek(utf8 && bom ? encoding::kUtf8Bom.size() : 0))
        return false;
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
    const qsizetype size = utf8 ? total - (bom ? encoding::kUtf8Bom.size() : 0) : cp1252Size;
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
