// The page settings' reading and rewriting of the body tag and the Text menu's font attribute
// commands on arbitrary text: whatever the text, each replaces its own range and nothing else.

#include "FuzzInput.h"

#include "text/MemoryBuffer.h"
#include "markup/TextCommands.h"
#include "settings/BodyTag.h"
#include "settings/PageSettings.h"
#include "support/Fakes.h"

#include <QList>

#include <algorithm>
#include <optional>

using namespace quorta;
using quorta::fuzz::FuzzInput;
using quorta::fuzz::require;
using quorta::fuzz::requireEqual;

namespace {

// The font commands compare one UTF-16 unit at a time, lower-cased.
bool matchesAt(const QString &text, qsizetype at, QLatin1StringView keyword)
{
    // A keyword that would run past the end of the text is no match, and this test also keeps
    // every index in the loop below in range.
    if (at < 0 || at + keyword.size() > text.size())
        return false;
    // Only the text is lower-cased, so a keyword has to be in lower case already: "FoNt" in the
    // text matches "font", but a keyword "Font" would match nothing.
    for (qsizetype k = 0; k < keyword.size(); ++k)
        if (text[at + k].toLower() != QLatin1Char(keyword[k]))
            return false;
    return true;
}

// Both ends are inclusive and bound where a match starts, not where it ends, so a keyword starting
// at the last place may reach beyond the window. With from above to there is no match.
std::optional<qsizetype> firstIn(const QString &text, qsizetype from, qsizetype to, QLatin1StringView keyword)
{
    for (qsizetype at = from; at <= to; ++at)
        if (matchesAt(text, at, keyword))
            return at;
    return std::nullopt;
}

// The selection is compared along with the text, so an edit that was undone again but left the
// caret elsewhere still counts as a change.
void checkUntouched(const Buffer &buffer, const QString &text, int selStart, int selLength, const char *what)
{
    requireEqual(text, buffer.text(), what);
    require(buffer.selStart() == selStart && buffer.selLength() == selLength, what);
}

// The new text is the old one with [from, to) replaced by what ends at the caret.
void checkReplaced(const QString &old, const Buffer &buffer, qsizetype from, qsizetype to, const QString &with,
                   const char *what)
{
    // With from equal to to nothing is removed and this describes a plain insertion, which is how
    // the font case uses it.
    const QString expected = old.left(from) + with + old.mid(to);
    requireEqual(expected, buffer.text(), what);
    require(buffer.selStart() == from + with.size() && buffer.selLength() == 0, "the caret behind the replacement");
}

// Runs one command and derives the expected result from copies taken beforehand. The cases exclude
// each other in this order: the attribute is found in the window, else the word "font", else the
// selection is wrapped.
void fontCommand(Buffer &buffer, const FontAttribute &font)
{
    const QString old = buffer.text();
    const int s = buffer.selStart();
    const int l = buffer.selLength();
    applyFontAttribute(buffer, font);

    const QLatin1StringView keyword(font.keyword);
    const QString attribute = QLatin1StringView(font.attribute);
    // The window: the character before the selection (the first one at the very start) to the
    // selection's last one.
    const qsizetype first = std::max(s - 1, 0);
    // For a selection at 10 of length 4 the window is 9 to 13; at 0 with length 4 it is 0 to 3. An
    // empty selection still leaves one place to look at, 9 for a caret at 10.
    const qsizetype last = s == 0 ? first + std::max(l - 1, 0) : qsizetype(s) + l - 1;
    if (const auto at = firstIn(old, first, last, keyword)) {
        // The attribute and its value, which ends within the scan limit or is left alone.
        const QString now = buffer.text();
        // The length of the old value isn't known here, so it is worked out from the caret, which
        // stands right behind the new attribute. With 30 characters before, a match at 10 and 12
        // characters behind the caret, 30 - 12 - 10 = 8 were replaced.
        const qsizetype tail = now.size() - buffer.selStart();
        require(tail <= old.size() - *at, "the text behind the attribute kept");
        const qsizetype replaced = old.size() - tail - *at;
        // The lower bound is the bare attribute name without a value; the upper one adds the
        // equals sign and 1024 characters.
        require(replaced >= keyword.size() && replaced <= keyword.size() + 1 + 1024, "one attribute replaced");
        if (replaced > keyword.size())
            require(old[*at + keyword.size()] == QLatin1Char('='), "a value follows an equals sign");
        const QString value = old.mid(*at + keyword.size(), replaced - keyword.size());
        require(!value.contains(QLatin1Char('>')) && !value.contains(QLatin1Char('\r'))
                    && !value.contains(QLatin1Char('\n')),
                "a value never takes the tag's end or a line end");
        // The range came from the caret alone, so only this comparison shows that the text before
        // and behind it is really the old text.
        checkReplaced(old, buffer, *at, *at + replaced, attribute, "the attribute rewritten in place");
        return;
    }
    if (const auto at = firstIn(old, first, last, QLatin1StringView("font"))) {
        // Four characters of "font" and the one after it are passed: in "<font size=2>" the match
        // is at 1 and the attribute goes in at 6, before "size".
        qsizetype behind = *at + 5;
        // If the character after "font" is a surrogate pair, stopping after five units would cut
        // it in half, so the place moves one further.
        if (*at + 5 < old.size() && old[*at + 4].isHighSurrogate() && old[*at + 5].isLowSurrogate())
            ++behind;
        // When the text ends with "font" there is no fifth character, and the place falls back to
        // the end of the text.
        behind = std::min(behind, old.size());
        checkReplaced(old, buffer, behind, behind, attribute + QLatin1Char(' '), "the attribute added to the font");
        return;
    }
    checkReplaced(old, buffer, s, s + l,
                  QLatin1StringView(font.opener) + old.mid(s, l) + QLatin1StringView("</font>"),
                  "a new font element around the selection");
}

void bodyTagReading(FuzzInput &in, const QString &text)
{
    if (const std::optional<QString> picture = bodytag::backgroundPicture(text)) {
        // The search is case-sensitive and includes both quotes, so a name that was trimmed or
        // altered while being read would not be found.
        const QString quoted = QStringLiteral("background=\"") + *picture + QLatin1Char('"');
        require(text.contains(quoted), "the picture name stands between its quotes");
        require(!picture->contains(QLatin1Char('"')), "the name ends at the first quote");
    }
    static const QList<QString> attributes = {QStringLiteral("bgcolor="), QStringLiteral("link="),
                                              QString(), QStringLiteral("\"")};
    const QString attribute = attributes[in.below(int(attributes.size()))];
    // Offsets run from -8 to 15, so places before the attribute are tried as well.
    const int offset = in.below(24) - 8;
    if (const std::optional<int> index = bodytag::recognisedColour(text, attribute, offset))
        require(*index >= 0 && *index < bodytag::kColourCount, "a known colour");
}

std::optional<QString> pictureAnswer(FuzzInput &in)
{
    // The names contain quotes, angle brackets and a body tag, the very characters that the
    // searches for the tag and its picture go by.
    static const QList<QString> names = {QStringLiteral("/home/user/Bild.GIF"), QStringLiteral("/tmp/\"q\".jpg"),
                                         QStringLiteral("/tmp/a>b.gif"), QStringLiteral("/tmp/<body>.gif")};
    // One more pick than there are names: 0 to 3 choose a name, 4 gives an answer without a path.
    const int pick = in.below(int(names.size()) + 1);
    if (pick == int(names.size()))
        return std::nullopt;
    return names[pick];
}

// Takes the settings through one whole visit: load, activate, up to three choices, then cancel or
// ok. The buffer has to stay as it was until ok; bgstate belongs to the caller, who passes the
// same variable each round.
void pageSettings(FuzzInput &in, Buffer &buffer, int &bgstate)
{
    testing::FakeFileChooser files;
    CommonDialog dialog(files);
    PictureChooser pictures(buffer, dialog, [] { return QString(); });
    PageSettings settings(buffer, pictures, dialog, bgstate);
    settings.load(QStringLiteral("/usr/bin/browser"));

    // Copies from before activate, against which every later check compares, up to the text
    // expected after ok.
    const QString old = buffer.text();
    const int caret = buffer.selStart();
    const int selected = buffer.selLength();
    settings.activate();
    checkUntouched(buffer, old, caret, selected, "reading the settings changes nothing");
    if (const std::optional<QString> picture = bodytag::backgroundPicture(old)) {
        require(settings.checked() && settings.backgroundEntries().last() == *picture,
                "a picture in the page is listed and checked");
    }

    for (int n = in.below(4); n > 0; --n) {
        switch (in.below(4)) {
        // The index runs from -1 to 10, so a choice of no entry is tried too.
        case 0: settings.chooseBackground(in.below(12) - 1); break;
        case 1: settings.chooseLink(in.below(12) - 1); break;
        case 2:
            // The answer is queued before the click, because the fake chooser can only hand out
            // what is already in its list.
            files.answers.push_back(pictureAnswer(in));
            settings.clickCheck();
            break;
        default:
            files.answers.push_back(pictureAnswer(in));
            settings.setChecked(in.flag());
            break;
        }
        checkUntouched(buffer, old, caret, selected, "the dialog's choices change nothing");
    }

    if (in.below(4) == 0) {
        settings.cancel();
        checkUntouched(buffer, old, caret, selected, "cancel changes nothing");
        return;
    }
    settings.ok();
    // The tag is composed from the settings' own state, so the comparison below is about where the
    // tag lands and what surrounds it, not about its wording.
    const QString tag = bodytag::composeBodyTag(settings.bgcolor(), settings.linkcolor(), settings.checked());
    // The first "<body" in lower case counts, up to the next '>'. In "x<body a>y" that is 1 to 8,
    // leaving "x", the new tag and "y". Without a '>' the tag counts as absent, and the title line
    // and new tag go before the whole old text.
    const qsizetype start = old.indexOf(QLatin1String("<body"));
    const qsizetype end = start < 0 ? -1 : old.indexOf(QLatin1Char('>'), start);
    const QString expected = end >= 0 ? old.left(start) + tag + old.mid(end + 1)
                                      : bodytag::kTitleLine + QStringLiteral("\r\n") + tag + old;
    requireEqual(expected, buffer.text(), "only the body tag is rewritten");
    // The old offset, moved to the start of a character that it would split.
    qsizetype back = std::min<qsizetype>(caret, expected.size());
    // Both halves are tested, since arbitrary text may hold a lone low surrogate, before which the
    // caret stays put. The bounds keep both at() calls inside the text.
    if (back > 0 && back < expected.size() && expected.at(back).isLowSurrogate()
        && expected.at(back - 1).isHighSurrogate())
        --back;
    require(buffer.selStart() == back && buffer.selLength() == 0, "the caret back at its offset");
}

// Arbitrary text: mostly UTF-8 so that the dictionary's words come through, sometimes raw
// UTF-16 with unpaired surrogates.
QString textOf(const QByteArray &bytes, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(bytes);
    // An odd last byte is dropped by the division.
    return QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const bool utf16 = in.below(8) == 0;
    // The steps' choices come first, the text is what remains.
    const QByteArray choices = in.bytes(32);
    const QString text = textOf(in.rest(), utf16);
    // The steps draw from their own 32 bytes, so however many choices they use, the text stays the
    // same.
    FuzzInput steps(reinterpret_cast<const std::uint8_t *>(choices.constData()), std::size_t(choices.size()));

    MemoryBuffer buffer;
    buffer.setText(text);
    bodyTagReading(steps, text);
    // Declared outside the loop so that the value carries over from one round to the next, yet
    // each input starts from 0.
    int bgstate = 0;
    // Built once and kept for all inputs; commands whose action is something other than a font
    // attribute are left out.
    static const auto fonts = [] {
        QList<FontAttribute> list;
        for (const TextCommand &c : textCommands())
            if (const auto *font = std::get_if<FontAttribute>(&c.action))
                list << *font;
        return list;
    }();
    // Each round works on the text the previous one left, so commands meet tags that earlier
    // commands wrote.
    for (int n = 0; n < 4 && !steps.atEnd(); ++n) {
        const int length = buffer.length();
        // Start and length may each be up to one more than the text's length. The checks therefore
        // read the selection back from the buffer instead of relying on these numbers.
        buffer.setSelStart(steps.below(length + 2));
        buffer.setSelLength(steps.below(length + 2));
        if (steps.flag())
            pageSettings(steps, buffer, bgstate);
        else
            fontCommand(buffer, fonts[steps.below(int(fonts.size()))]);
    }
    return 0;
}
