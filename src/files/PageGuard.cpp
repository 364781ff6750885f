#include "files/PageGuard.h"

#include "files/LineBreaker.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace quorta {
namespace {

constexpr qint64 kMegabyte = 1 << 20;

QString quoted(const QString &path)
{
    return QStringLiteral("\u201E%1\u201C").arg(path);
}

QString number(qint64 n)
{
    return QLocale(QLocale::German).toString(n);
}

} // namespace

PageGuard::PageGuard(Buffer &buffer, const QString &path, qint64 availableBytes)
    : m_buffer(buffer), m_path(path), m_available(availableBytes)
{
    // A Windows-1252 file has one character per byte; its UTF-8 size is checked once known.
    const QFileInfo info(path);
    if (info.isFile() && fits(info.size(), false) && info.size() > kLayoutLimit)
        m_addedBytes = breaksAhead(path);
}

qsizetype PageGuard::breaksAhead(const QString &path)
{
    // The line ends that the read will add, so that the text area's store is sized for them at
    // once: growing it later would hold the old store and the new one together. The markup
    // characters and line ends are single bytes in every encoding the editor reads.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    LineBreaker breaker(kLayoutLimit, kSlowLine);
    QByteArray raw(1 << 20, Qt::Uninitialized);
    QByteArray out;
    for (qint64 n; (n = file.read(raw.data(), raw.size())) > 0;) {
        out.resize(0);
        breaker.feed(QByteArrayView(raw.constData(), n), out);
    }
    return 2 * breaker.breaks();
}

qint64 PageGuard::memoryNeeded(qint64 utf8Bytes)
{
    // Measured: 1.2 bytes per byte without colouring (large pages), 2.2 with its style byte; the
    // layout of the longest line that is left unbroken comes on top.
    constexpr qint64 kLargePage = qint64(8) << 20;
    const qint64 text = utf8Bytes > kLargePage ? utf8Bytes * 13 / 10 : utf8Bytes * 23 / 10;
    return text + qint64(kLayoutLimit) * 8;
}

qint64 PageGuard::availableMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line; !(line = meminfo.readLine()).isEmpty();) {
        if (line.startsWith("MemAvailable:")) {
            bool ok = false;
            const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kb * 1024 : -1;
        }
    }
    return -1;
}

bool PageGuard::fits(qint64 bytes, bool utf8)
{
    if (!m_refusal.isEmpty())
        return false;
    if (bytes > kMaxCharacters) {
        m_refusal = QStringLiteral("Die Datei %1 ist zu groß: Der Editor fasst höchstens %2 %3.")
                        .arg(quoted(m_path), number(kMaxCharacters),
                             utf8 ? QStringLiteral("Byte in UTF-8") : QStringLiteral("Zeichen"));
        return false;
    }
    const qint64 needed = memoryNeeded(bytes);
    if (m_available >= 0 && needed > m_available) {
        m_refusal = QStringLiteral("Die Datei %1 ist zu groß für den freien Arbeitsspeicher: Sie braucht "
                                   "etwa %2 MB, frei sind %3 MB.")
                        .arg(quoted(m_path), number((needed + kMegabyte - 1) / kMegabyte),
                             number(m_available / kMegabyte));
        return false;
    }
    return true;
}

bool PageGuard::loadContent(const std::function<bool(QByteArray &utf8)> &next, qsizetype sizeHint)
{
    sizeHint += m_addedBytes;
    if (!fits(sizeHint, true))
        return false;
    LineBreaker breaker(kLayoutLimit, kSlowLine);
    QByteArray piece;
    bool ended = false;
    const bool loaded = m_buffer.loadContent(
        [&](QByteArray &out) {
            out.clear();
            // A piece held back whole by the breaker must not end the text early.
            while (out.isEmpty() && !ended) {
                // The reader appends to what it is given.
                piece.clear();
                if (!next(piece))
                    return false;
                if (piece.isEmpty()) {
                    breaker.finish(out);
                    ended = true;
                } else {
                    breaker.feed(piece, out);
                }
                if (breaker.longestAfter() > kLayoutLimit) {
                    m_refusal = QStringLiteral("Die Datei %1 enthält eine Zeile mit mehr als %2 Zeichen, die sich "
                                               "nicht zwischen zwei Tags umbrechen lässt. So lange Zeilen kann der "
                                               "Editor nicht darstellen.")
                                    .arg(quoted(m_path), number(kLayoutLimit));
                    return false;
                }
            }
            return true;
        },
        sizeHint);
    if (loaded) {
        m_brokeLines = breaker.breaks() > 0;
        m_longestLine = breaker.longestAfter();
    }
    return loaded;
}

QString PageGuard::note() const
{
    if (m_longestLine > kSlowLine)
        return QStringLiteral("Sehr lange Zeile (%1 Zeichen): Tasten reagieren langsam. Abhilfe: Bearbeiten \u203A "
                              "Lange Zeilen umbrechen")
            .arg(number(m_longestLine));
    if (m_brokeLines)
        return QStringLiteral("Zeilen mit mehr als %1 Zeichen beim Öffnen umgebrochen; die Datei bleibt, wie sie "
                              "ist, bis Sie speichern.")
            .arg(number(kLayoutLimit));
    return {};
}

} // namespace quorta
