#include "text/qt/Utf16Index.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace quorta {

namespace {

// An idle slice stays well below a key's time; the first waits so that the page is painted and
// answers before the count begins.
constexpr int kSliceMs = 3;
constexpr int kFirstSliceDelayMs = 50;
constexpr long kSliceStepBytes = 64 * 1024;

} // namespace

Utf16Index::Utf16Index(QsciScintillaBase &area)
    : m_area(area),
      m_places([&area](long from, long to, char *into) {
          // A copy of the range: unlike a pointer into the text it never moves Scintilla's gap.
          area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, into);
      }),
      m_idle(
          [this] {
              settle();
              return m_places.countSome(kSliceStepBytes);
          },
          kSliceMs)
{
    documentReplaced();
}

void Utf16Index::countInIdleTime() const
{
    if (!m_places.isComplete())
        m_idle.start(0);
}

void Utf16Index::documentReplaced()
{
    m_pending = {};
    m_places.reset(byteLength());
    m_idle.restart(kFirstSliceDelayMs);
}

void Utf16Index::takeCount(Utf16Places &&counted)
{
    settle();
    if (!counted.isComplete() || counted.byteLength() != byteLength())
        return;
    m_places.adopt(std::move(counted));
    m_idle.stop();
}

void Utf16Index::countAll() const
{
    settle();
    m_places.length();
}

void Utf16Index::settle() const
{
    const long now = byteLength();
    if (m_pending.lengthBefore >= 0) {
        // Asked between the notice and the edit itself: the text is still the old one.
        if (now == m_pending.lengthBefore)
            return;
        const Pending edit = m_pending;
        m_pending = {};
        if (now == edit.lengthBefore - edit.removed + edit.inserted) {
            m_places.edited(edit.at, edit.removed, edit.inserted);
            countInIdleTime();
            return;
        }
    }
    if (now != m_places.byteLength()) {
        m_places.reset(now);
        countInIdleTime();
    }
}

void Utf16Index::note(long pos, long removed, long inserted)
{
    settle();
    if (removed <= 0 && inserted <= 0)
        return;
    m_pending = {pos, removed, inserted, byteLength()};
}

void Utf16Index::noteInsert(long pos, long length)
{
    note(pos, 0, length);
}

void Utf16Index::noteDelete(long pos, long length)
{
    note(pos, length, 0);
}

void Utf16Index::editWithoutIndex(const std::function<void()> &edit)
{
    m_away = true;
    edit();
    m_away = false;
}

long Utf16Index::byteLength() const
{
    return m_area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

int Utf16Index::length() const
{
    settle();
    return int(m_places.length());
}

long Utf16Index::bytesOf(int units, bool roundUp) const
{
    settle();
    return m_places.bytesOf(units, roundUp);
}

int Utf16Index::unitsOf(long bytes) const
{
    settle();
    return int(m_places.unitsOf(bytes));
}

QByteArray Utf16Index::rawBytes(long from, long to) const
{
    QByteArray bytes(to - from + 1, '\0');
    m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.chop(1);
    return bytes;
}

QString Utf16Index::bytesAsText(long from, long to) const
{
    if (to <= from)
        return {};
    return QString::fromUtf8(rawBytes(from, to));
}

QString Utf16Index::text(int start, int end) const
{
    const int total = length();
    start = qBound(0, start, total);
    end = qBound(start, end, total);
    if (start == end)
        return {};
    const long from = bytesOf(start);
    const int fromUnits = unitsOf(from);
    // An end inside a surrogate pair needs the whole pair read, then cut like QString::mid.
    const long to = bytesOf(end, true);
    return bytesAsText(from, to).mid(start - fromUnits, end - start);
}

} // namespace quorta
