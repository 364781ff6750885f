#include "text/qt/ScintillaMarks.h"

#include "text/qt/TextArea.h"

#include <QColor>

#include <algorithm>
#include <climits>

namespace quorta {

static_assert(kFirstContainerIndicator == QsciScintillaBase::INDIC_CONTAINER);
static_assert(kLastContainerIndicator == QsciScintillaBase::INDIC_IME - 1);

namespace {

unsigned long number(MarkPurpose purpose)
{
    return static_cast<unsigned long>(indicatorFor(purpose).number);
}

} // namespace

ScintillaMarks::ScintillaMarks(TextArea &area) : m_area(area)
{
    // The looks belong to the view (Scintilla 3.10 keeps them in its ViewStyle), so a document
    // that a loaded page brings keeps them: once is enough.
    for (const Indicator &indicator : kIndicators) {
        const auto n = static_cast<unsigned long>(indicator.number);
        m_area.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, n, long(scintillaStyle(indicator.style)));
        m_area.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, n, QColor::fromRgb(indicator.colour));
        m_area.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, n, long(indicator.fillAlpha));
        m_area.SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, n, long(indicator.outlineAlpha));
        m_area.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, n, long(indicator.underText));
        // The mark's value holds its colour (SC_INDICFLAG_VALUEFORE, which QScintilla spells
        // VALUEBEFORE).
        m_area.SendScintilla(QsciScintillaBase::SCI_INDICSETFLAGS, n,
                             indicator.colourPerMark ? long(QsciScintillaBase::SC_INDICFLAG_VALUEBEFORE) : 0L);
    }
}

int ScintillaMarks::scintillaStyle(IndicatorStyle style)
{
    switch (style) {
    case IndicatorStyle::Squiggle:
        // The same waves, which Scintilla draws from a pixmap rather than segment by segment.
        return QsciScintillaBase::INDIC_SQUIGGLEPIXMAP;
    case IndicatorStyle::DottedUnderline:
        return QsciScintillaBase::INDIC_DOTS;
    case IndicatorStyle::Box:
        return QsciScintillaBase::INDIC_STRAIGHTBOX;
    case IndicatorStyle::TextColour:
        return QsciScintillaBase::INDIC_TEXTFORE;
    case IndicatorStyle::Frame:
        return QsciScintillaBase::INDIC_BOX;
    }
    return QsciScintillaBase::INDIC_PLAIN;
}

ScintillaMarks::ByteRange ScintillaMarks::bytesOf(int start, int length) const
{
    const qint64 end = std::clamp<qint64>(qint64(start) + std::max(length, 0), 0, INT_MAX);
    // The translation clips to the text and widens a half character to a whole one.
    return {m_area.index().bytesOf(std::max(start, 0)), m_area.index().bytesOf(int(end), true)};
}

MarkRange ScintillaMarks::unitsOf(long from, long to) const
{
    const int start = m_area.index().unitsOf(from);
    return {start, m_area.index().unitsOf(to) - start};
}

void ScintillaMarks::select(MarkPurpose purpose)
{
    // Both live in the document, so a new page starts with Scintilla's defaults again.
    m_area.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, number(purpose));
    m_area.SendScintilla(QsciScintillaBase::SCI_SETINDICATORVALUE, 1UL);
}

void ScintillaMarks::fill(MarkPurpose purpose, int start, int length, unsigned int message)
{
    const ByteRange bytes = bytesOf(start, length);
    if (bytes.to <= bytes.from)
        return;
    select(purpose);
    m_area.SendScintilla(message, static_cast<unsigned long>(bytes.from), bytes.to - bytes.from);
}

void ScintillaMarks::mark(MarkPurpose purpose, int start, int length)
{
    fill(purpose, start, length, QsciScintillaBase::SCI_INDICATORFILLRANGE);
}

void ScintillaMarks::clear(MarkPurpose purpose)
{
    select(purpose);
    m_area.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                         m_area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

void ScintillaMarks::clear(MarkPurpose purpose, int start, int length)
{
    fill(purpose, start, length, QsciScintillaBase::SCI_INDICATORCLEARRANGE);
}

MarkSpans ScintillaMarks::runs(MarkPurpose purpose, long from, long to) const
{
    // Run by run, marked or not: as many steps as marks, however long the text.
    MarkSpans found;
    for (long at = from; at < to;) {
        const long end = m_area.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, number(purpose), at);
        // An indicator that was never filled in this document answers 0.
        if (end <= at)
            break;
        if (m_area.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, number(purpose), at))
            found.emplace_back(at, end);
        at = end;
    }
    return found;
}

std::vector<MarkRange> ScintillaMarks::ranges(MarkPurpose purpose) const
{
    std::vector<MarkRange> found;
    for (const auto &[from, to] : runs(purpose, 0, m_area.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)))
        found.push_back(unitsOf(long(from), long(to)));
    return found;
}

MarkRange ScintillaMarks::rangeAt(MarkPurpose purpose, int pos) const
{
    if (pos < 0 || pos >= m_area.index().length())
        return {};
    const long at = m_area.index().bytesOf(pos);
    if (!m_area.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, number(purpose), at))
        return {};
    return unitsOf(m_area.SendScintilla(QsciScintillaBase::SCI_INDICATORSTART, number(purpose), at),
                   m_area.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, number(purpose), at));
}

std::vector<long> ScintillaMarks::unitBytes(int start, ByteRange stretch) const
{
    // Only where every character is one code unit, well formed in one to three bytes; anything
    // else (a surrogate pair, a byte Scintilla counts on its own) takes the area's translation.
    if (start < 0)
        return {};
    QByteArray bytes(stretch.to - stretch.from + 1, '\0');
    m_area.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, stretch.from, stretch.to, bytes.data());
    bytes.chop(1);
    std::vector<long> at;
    at.reserve(size_t(bytes.size()) + 1);
    const auto continuation = [&](qsizetype i) { return i < bytes.size() && (uchar(bytes[i]) & 0xC0) == 0x80; };
    for (qsizetype i = 0; i < bytes.size();) {
        at.push_back(stretch.from + long(i));
        const uchar lead = uchar(bytes[i]);
        int width = 0;
        if (lead < 0x80)
            width = 1;
        else if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1))
            width = 2;
        else if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
            const uchar second = uchar(bytes[i + 1]);
            // Overlong forms and UTF-16 surrogates are no characters.
            if (!(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0))
                width = 3;
        }
        if (width == 0)
            return {};
        i += width;
    }
    at.push_back(stretch.to);
    return at;
}

void ScintillaMarks::replace(MarkPurpose purpose, int start, int length, const std::vector<MarkRange> &wanted)
{
    const ByteRange stretch = bytesOf(start, length);
    if (stretch.to <= stretch.from)
        return;
    // What is there is asked for, which changes nothing; the first run may begin before.
    const MarkSpans there = runs(purpose, stretch.from, stretch.to);
    MarkSpans want;
    const std::vector<long> local = unitBytes(start, stretch);
    if (!local.empty()) {
        // Within the stretch, clipped to it as markChanges() would clip.
        const int count = int(local.size()) - 1;
        const auto byteAt = [&](qint64 units) { return local[size_t(std::clamp<qint64>(units - start, 0, count))]; };
        for (const MarkRange &m : wanted)
            want.emplace_back(byteAt(m.start), byteAt(qint64(m.start) + std::max(m.length, 0)));
    } else {
        for (const MarkRange &m : wanted) {
            const ByteRange bytes = bytesOf(m.start, m.length);
            want.emplace_back(bytes.from, bytes.to);
        }
    }
    const std::vector<MarkChange> steps = markChanges(there, want, stretch.from, stretch.to);
    if (steps.empty())
        return;
    select(purpose);
    for (const MarkChange &c : steps)
        m_area.SendScintilla(c.on ? QsciScintillaBase::SCI_INDICATORFILLRANGE : QsciScintillaBase::SCI_INDICATORCLEARRANGE,
                             static_cast<unsigned long>(c.from), long(c.to - c.from));
}

namespace {

// A colour as a mark's value: Scintilla's 0xBBGGRR with the bit that says it is a colour.
long colourValue(unsigned int rgb)
{
    return long(QsciScintillaBase::SC_INDICVALUEBIT | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

unsigned int rgbOf(long value)
{
    const unsigned long bgr = static_cast<unsigned long>(value) & QsciScintillaBase::SC_INDICVALUEMASK;
    return unsigned(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
}

} // namespace

void ScintillaMarks::replaceColoured(MarkPurpose purpose, int start, int length, const std::vector<ColouredMark> &wanted)
{
    const ByteRange stretch = bytesOf(start, length);
    if (stretch.to <= stretch.from)
        return;
    const std::vector<long> local = unitBytes(start, stretch);
    const int count = int(local.size()) - 1;
    const auto byteAt = [&](qint64 units, bool end) -> long {
        if (!local.empty())
            return local[size_t(std::clamp<qint64>(units - start, 0, count))];
        const qint64 clipped = std::clamp<qint64>(units, start, qint64(start) + std::max(length, 0));
        return m_area.index().bytesOf(int(clipped), end);
    };
    // The runs wanted, in bytes with their values, and the runs there: equal means nothing to do.
    struct Run
    {
        long from, to, value;
        bool operator==(const Run &) const = default;
    };
    std::vector<Run> want;
    for (const ColouredMark &m : wanted) {
        const long from = std::max(byteAt(m.range.start, false), stretch.from);
        const long to = std::min(byteAt(qint64(m.range.start) + std::max(m.range.length, 0), true), stretch.to);
        if (from < to)
            want.push_back({from, to, colourValue(m.colour)});
    }
    std::vector<Run> there;
    const unsigned long n = number(purpose);
    for (long at = stretch.from; at < stretch.to;) {
        long end = m_area.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, n, at);
        if (end <= at)
            break;
        end = std::min(end, stretch.to);
        if (const long value = m_area.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, n, at))
            there.push_back({at, end, value});
        at = end;
    }
    if (there == want)
        return;
    m_area.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, n);
    m_area.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(stretch.from),
                         stretch.to - stretch.from);
    for (const Run &r : want) {
        m_area.SendScintilla(QsciScintillaBase::SCI_SETINDICATORVALUE, static_cast<unsigned long>(r.value));
        m_area.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(r.from), r.to - r.from);
    }
}

std::optional<unsigned int> ScintillaMarks::colourAt(MarkPurpose purpose, int pos) const
{
    if (pos < 0 || pos >= m_area.index().length())
        return std::nullopt;
    const long value =
        m_area.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, number(purpose), m_area.index().bytesOf(pos));
    if (!(static_cast<unsigned long>(value) & QsciScintillaBase::SC_INDICVALUEBIT))
        return std::nullopt;
    return rgbOf(value);
}

LineSpan ScintillaMarks::visibleLines() const
{
    // Scintilla counts wrapped lines as they are shown; the lines of the text are asked for.
    const long top = m_area.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    // Only the lines shown whole are counted; the one below them may be shown in part.
    const long shown = m_area.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    const long last = m_area.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    const auto lineOf = [&](long visible) {
        return int(std::min(last, m_area.SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                                       static_cast<unsigned long>(visible))));
    };
    return {lineOf(top), lineOf(top + shown)};
}

} // namespace quorta
