/*
 * Decides whether a page may be loaded and passes its text through a LineBreaker on the way into
 * the buffer. readDocument first calls admits with the file's size, then sets the breaks counted
 * ahead, then calls load, which checks again with the decoded size. A refusal stores its German
 * message in m_refusal and blocks later attempts on the same guard. After a successful load, note
 * words a hint from what the breaker measured.
 */
#include "files/PageGuard.h"

#include "platform/Quoted.h"
#include "text/PageLimits.h"

#include <QFile>
#include <QLocale>

namespace quorta {
namespace {

constexpr qint64 kMegabyte = 1 << 20;

// Groups digits the German way whatever the system locale: 1234567 becomes "1.234.567".
QString number(qint64 n)
{
    return QLocale(QLocale::German).toString(n);
}

} // namespace

PageGuard::PageGuard(const QString &name, qint64 availableBytes) : m_name(name), m_available(availableBytes) {}

qint64 PageGuard::memoryNeeded(qint64 utf8Bytes)
{
    // Measured: 1.2 bytes per byte without colouring (large pages), 2.2 with its style byte; the
    // layout of the longest line that is left unbroken comes on top.
    const qint64 text = utf8Bytes > pageLimits::kLargeDocumentBytes ? utf8Bytes * 13 / 10 : utf8Bytes * 23 / 10;
    return text + qint64(kLayoutLimit) * 8;
}

qint64 PageGuard::availableMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    // Reads until an empty line, since files under /proc report size 0 and atEnd() cannot be
    // relied on.
    for (QByteArray line; !(line = meminfo.readLine()).isEmpty();) {
        if (line.startsWith("MemAvailable:")) {
            bool ok = false;
            // "MemAvailable:" is 13 characters long; "MemAvailable:  2048 kB" leaves "2048", which
            // returns 2097152 bytes.
            const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kb * 1024 : -1;
        }
    }
    return -1;
}

bool PageGuard::admits(qint64 bytes, bool utf8)
{
    if (!m_refusal.isEmpty())
        return false;
    if (bytes > kMaxCharacters) {
        m_refusal = QStringLiteral("Die Datei %1 ist zu groß: Der Editor fasst höchstens %2 %3.")
                        .arg(quoted(m_name), number(kMaxCharacters),
                             utf8 ? QStringLiteral("Byte in UTF-8") : QStringLiteral("Zeichen"));
        return false;
    }
    const qint64 needed = memoryNeeded(bytes);
    // A negative m_available means the free memory is unknown, so only the character limit
    // applies.
    if (m_available >= 0 && needed > m_available) {
        // Need is rounded up and free memory down, so the message never shows two equal numbers.
        m_refusal = QStringLiteral("Die Datei %1 ist zu groß für den freien Arbeitsspeicher: Sie braucht "
                                   "etwa %2 MB, frei sind %3 MB.")
                        .arg(quoted(m_name), number((needed + kMegabyte - 1) / kMegabyte),
                             number(m_available / kMegabyte));
        return false;
    }
    return true;
}

bool PageGuard::load(Buffer &buffer, const std::function<bool(QByteArray &utf8)> &next, qsizetype sizeHint)
{
    // Each break adds CR LF, two bytes: 1000 bytes with 3 breaks need 1006. The count is then
    // cleared so that another load does not add it again.
    sizeHint += 2 * m_breaksAhead;
    m_breaksAhead = 0;
    if (!admits(sizeHint, true))
        return false;
    LineBreaker breaker(kLayoutLimit, kSlowLine);
    QByteArray piece;
    bool ended = false;
    const bool loaded = buffer.loadContent(
        [&](QByteArray &out) {
            out.clear();
            // A piece held back whole by the breaker must not end the text early.
            while (out.isEmpty() && !ended) {
                // The reader appends to what it is given.
                if (!next(piece))
                    return false;
                if (piece.isEmpty()) {
                    // Releases the last line if it was still held; the following call then returns
                    // an empty piece, which ends the text.
                    breaker.finish(out);
                    ended = true;
                } else {
                    breaker.feed(piece, out);
                }
                // A page handed over in one piece is not held twice while the buffer takes it.
                piece = QByteArray();
                // The line still being read counts too, so an unbreakable one is refused without
                // reading to its end.
                if (breaker.longestAfter() > kLayoutLimit) {
                    m_refusal = QStringLiteral("Die Datei %1 enthält eine Zeile mit mehr als %2 Zeichen, die sich "
                                               "nicht zwischen zwei Tags umbrechen lässt. So lange Zeilen kann der "
                                               "Editor nicht darstellen.")
                                    .arg(quoted(m_name), number(kLayoutLimit));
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
    // The slow-line hint takes precedence when lines were broken as well.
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
