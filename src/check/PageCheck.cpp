#include "check/PageCheck.h"

#include "check/PageChecker.h"

#include "encoding/Utf8.h"

#include <algorithm>
#include <utility>

namespace quorta {
namespace {

QString counted(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

} // namespace

PageCheck::PageCheck(Buffer &buffer, Marks &marks, std::function<PageEncoding()> encoding)
    : m_buffer(buffer), m_marks(marks), m_encoding(std::move(encoding)),
      // Text typed at a message's end joins its mark, at its start it does not.
      m_places(buffer.edits(), ExpandAtEnd, RangeEmpty::Keep), m_copyTurns([this] { return copySlice(); }),
      m_markTurns([this] { return markSlice(); })
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(kDelayMs);
    connect(&m_delay, &QTimer::timeout, this, [this] { start(); });
    m_busyTimer.setSingleShot(true);
    m_busyTimer.setInterval(kBusyMs);
    connect(&m_busyTimer, &QTimer::timeout, this, [this] {
        m_busy = m_running;
        emit updated();
    });
    m_buffer.edits().add(this);
}

PageCheck::~PageCheck()
{
    m_buffer.edits().remove(this);
}

quint64 PageCheck::revisionNow() const
{
    // Reading tells an edit that has landed and was not told yet (a key's, told a turn of the
    // event loop later), so that its revision counts.
    m_buffer.utf8Range(0, 0);
    return m_buffer.edits().revision();
}

const CheckMessage &PageCheck::placed(int index) const
{
    const size_t listed = m_result.messages.size();
    return size_t(index) < listed ? m_result.messages[size_t(index)] : m_result.beyond[size_t(index) - listed];
}

bool PageCheck::isLarge() const
{
    return m_buffer.utf8Length() > kLargeBytes;
}

void PageCheck::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    m_delay.stop();
    m_busyTimer.stop();
    m_busy = false;
    m_stale = false;
    m_waiting = false;
    if (on) {
        startFirst(0);
    } else {
        clearMarks();
        m_result = CheckResult();
        m_places.clear();
        m_hasResult = false;
        ++m_resultSerial;
    }
    emit updated();
}

void PageCheck::startFirst(int delayMs)
{
    m_waiting = m_buffer.utf8Length() > kHugeBytes;
    if (!m_waiting)
        m_delay.start(delayMs);
}

void PageCheck::checkNow()
{
    if (!m_enabled)
        return;
    m_delay.stop();
    start();
}

void PageCheck::refresh()
{
    if (!m_enabled || isLarge() || m_delay.isActive())
        return;
    m_delay.start(0);
}

void PageCheck::start()
{
    if (!m_enabled)
        return;
    m_waiting = false;
    m_copyTurns.stop();
    m_copy = QByteArray();
    m_copy.reserve(m_buffer.utf8Length());
    m_copying = true;
    m_copyRevision = revisionNow();
    m_running = true;
    if (!m_busyTimer.isActive() && !m_busy)
        m_busyTimer.start();
    if (copySlice())
        m_copyTurns.start();
}

bool PageCheck::copySlice()
{
    if (!m_copying)
        return false;
    if (m_copyRevision != revisionNow()) {
        // The text changed under the copy: the next start copies it again (after the delay, or
        // on F8 for a large page).
        m_copying = false;
        m_copy = QByteArray();
        return false;
    }
    const qint64 size = m_buffer.utf8Length();
    m_copy += m_buffer.utf8Range(m_copy.size(), std::min(size - qint64(m_copy.size()), kCopyBytesPerSlice));
    if (m_copy.size() < size)
        return true;
    m_copying = false;
    const quint64 revision = m_copyRevision;
    m_worker.run(
        [utf8 = std::exchange(m_copy, QByteArray()),
         encoding = m_encoding ? m_encoding() : PageEncoding::Windows1252,
         rules = m_rules ? m_rules() : nullptr]() mutable {
            // The GUI thread only copies bytes; the worker decodes them, and the copy goes here.
            CheckResult result = pageChecker::check(fromUtf8Exactly(std::exchange(utf8, QByteArray())), encoding, rules.get());
            CheckWorker::giveBackMemory();
            return result;
        },
        [this, revision](CheckResult result) { finished(revision, std::move(result)); });
    return false;
}

void PageCheck::finished(quint64 revision, CheckResult result)
{
    // An older text's result: a newer run is due or under way.
    if (revision != revisionNow() || !m_enabled)
        return;
    m_running = false;
    m_busy = false;
    m_busyTimer.stop();
    m_stale = false;
    m_result = std::move(result);
    m_places.clear();
    for (int i = 0; i < placedCount(); ++i) {
        const CheckMessage &message = placed(i);
        m_places.add(message.start, message.start + std::max(message.length, 0));
    }
    m_hasResult = true;
    ++m_resultSerial;
    applyMarks();
    emit updated();
}

void PageCheck::clearMarks()
{
    m_toMark.clear();
    m_markTurns.stop();
    m_marks.clear(MarkPurpose::PageCheckError);
    m_marks.clear(MarkPurpose::PageCheckWarning);
}

void PageCheck::applyMarks()
{
    clearMarks();
    const LineSpan shown = m_marks.visibleLines();
    const int shownFrom = m_buffer.lineStart(shown.first);
    const int shownTo = m_buffer.lineEnd(shown.last);
    std::vector<int> later;
    for (int i = placedCount() - 1; i >= 0; --i) {
        const MarkRange place = m_places.range(i);
        if (place.isEmpty() || placed(i).level == CheckLevel::Note)
            continue;
        const bool onScreen = place.start <= shownTo && place.end() >= shownFrom;
        (onScreen ? m_toMark : later).push_back(i);
    }
    // Taken from the back: the rest in text order, then what is on screen.
    m_toMark.insert(m_toMark.begin(), later.begin(), later.end());
    if (markSlice())
        m_markTurns.start();
}

bool PageCheck::markSlice()
{
    // The places have followed every edit since the result came, so they are the text's own.
    for (int n = 0; n < kMarksPerSlice && !m_toMark.empty(); ++n) {
        const int index = m_toMark.back();
        m_toMark.pop_back();
        const MarkRange place = m_places.range(index);
        if (!place.isEmpty())
            m_marks.mark(placed(index).level == CheckLevel::Error ? MarkPurpose::PageCheckError
                                                                                    : MarkPurpose::PageCheckWarning,
                         place.start, place.length);
    }
    return !m_toMark.empty();
}

void PageCheck::changing()
{
    // A copy under way now reads an older text; a run's result is known old by the revision.
    m_copying = false;
    m_copy = QByteArray();
    // The edit lands before it is told: a mark put in meanwhile would sit on its place in the old
    // text, so the marks still to come wait until their places have followed it.
    m_markTurns.stop();
}

void PageCheck::edited(const Edit &)
{
    if (!m_enabled)
        return;
    // The places have followed the edit by themselves (m_places heard it first).
    if (!m_toMark.empty())
        m_markTurns.start();
    if (isLarge()) {
        // Whatever runs now is for an older text; the next run waits for F8.
        const bool changed = !m_stale || m_running;
        m_stale = true;
        m_running = false;
        m_busy = false;
        m_busyTimer.stop();
        if (changed)
            emit updated();
        return;
    }
    m_delay.start(kDelayMs);
}

void PageCheck::replaced()
{
    // The new page came without the old one's marks; what waits would index a result that goes.
    m_toMark.clear();
    m_markTurns.stop();
    m_result = CheckResult();
    m_places.clear();
    m_hasResult = false;
    ++m_resultSerial;
    m_stale = false;
    m_waiting = false;
    if (!m_enabled)
        return;
    // Once for every page, a large one too; after the page is in place.
    startFirst(0);
    emit updated();
}

QString PageCheck::label() const
{
    if (!m_enabled)
        return QString();
    if (m_busy)
        return QStringLiteral("Prüfung läuft…");
    if (!m_hasResult)
        return m_waiting ? QStringLiteral("Nicht geprüft (große Seite: mit F8 prüfen)") : QString();
    if (m_result.tooDeep)
        return pageChecker::tooDeepText();
    int errors = 0;
    int warnings = 0;
    for (int i = 0; i < placedCount(); ++i) {
        errors += placed(i).level == CheckLevel::Error;
        warnings += placed(i).level == CheckLevel::Warning;
    }
    QString text = errors ? counted(errors, "Fehler", "Fehler") : QStringLiteral("Keine Fehler");
    if (warnings)
        text += QStringLiteral(", ") + counted(warnings, "Warnung", "Warnungen");
    // tidy stopped counting: what it found is the least there is.
    if (m_result.tidyCut && errors)
        text = QStringLiteral("mindestens ") + text;
    if (m_result.cut && !m_result.beyond.empty())
        text += QStringLiteral(" (Liste gekürzt auf %1)").arg(CheckResult::kMaxMessages);
    if (m_stale)
        text += QStringLiteral(" (große Seite: mit F8 neu prüfen)");
    return text;
}

QString PageCheck::messageAt(int pos) const
{
    QStringList lines;
    for (int i = 0; i < placedCount(); ++i) {
        const CheckMessage &message = placed(i);
        const MarkRange place = m_places.range(i);
        if (message.level == CheckLevel::Note || place.isEmpty())
            continue;
        if (pos >= place.start && pos < place.end())
            lines << levelName(message.level) + QStringLiteral(": ") + message.text;
    }
    return lines.join(u'\n');
}

} // namespace quorta
