#include "TextCommands.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>

namespace quorta {

namespace {

const QLatin1StringView kFontKeyword("font");
const QLatin1StringView kFontClose("</font>");

// How far the old value of an attribute is looked for. Sizes and colours are a few characters;
// a value that runs on further is left alone rather than guessed at.
constexpr int kValueScanLimit = 1024;

// Compares the way a lower-cased copy of the text would, one UTF-16 unit at a time so that
// positions stay put; the keywords are lower case ASCII.
bool matchesAt(QStringView text, qsizetype at, QLatin1StringView keyword)
{
    if (at + keyword.size() > text.size())
        return false;
    for (qsizetype k = 0; k < keyword.size(); ++k) {
        if (text[at + k].toLower() != QLatin1Char(keyword[k]))
            return false;
    }
    return true;
}

// The first start in [0, last] where keyword occurs, or -1.
qsizetype findIn(QStringView window, qsizetype last, QLatin1StringView keyword)
{
    for (qsizetype at = 0; at <= last; ++at) {
        if (matchesAt(window, at, keyword))
            return at;
    }
    return -1;
}

bool endsUnquotedValue(QChar c)
{
    return c.isSpace() || c == QLatin1Char('>');
}

// Length of the attribute that begins with keyword at 'at': the keyword, and when "=" follows
// directly, its value. A double-quoted value runs through its closing quote; one whose closing
// quote does not come before a '>' or a line end is taken as unquoted, from the quote on. An
// unquoted value ends before white space, '>', a line end or the end of the text. When no end
// shows within the scan limit only the keyword and "=" are replaced, so no unseen text goes.
int attributeLength(const Buffer &buffer, int at, QLatin1StringView keyword)
{
    const int keywordLength = int(keyword.size());
    const int wanted = 1 + kValueScanLimit;
    const QString tail = buffer.textRange(at + keywordLength, wanted);
    if (tail.isEmpty() || tail[0] != QLatin1Char('='))
        return keywordLength;
    const QStringView value = QStringView(tail).mid(1);
    const bool reachesEnd = tail.size() < wanted;

    if (!value.isEmpty() && value[0] == QLatin1Char('"')) {
        for (qsizetype i = 1; i < value.size(); ++i) {
            const QChar c = value[i];
            if (c == QLatin1Char('"'))
                return keywordLength + 1 + int(i) + 1;
            if (c == QLatin1Char('>') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                break;
        }
    }
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (endsUnquotedValue(value[i]))
            return keywordLength + 1 + int(i);
    }
    return keywordLength + 1 + (reachesEnd ? int(value.size()) : 0);
}

// Behind the character that follows "font" at 'at', a surrogate pair counting as one.
int behindFontAndOneMore(const Buffer &buffer, int at)
{
    const int next = at + int(kFontKeyword.size());
    const QString two = buffer.textRange(next, 2);
    if (two.size() == 2 && two[0].isHighSurrogate() && two[1].isLowSurrogate())
        return next + 2;
    return next + 1;
}

} // namespace

void wrapSelection(Buffer &buffer, const TagPair &tags)
{
    UndoGroup group(buffer);
    const QString s = buffer.selText();
    buffer.setSelText(QLatin1StringView(tags.open) + s + QLatin1StringView(tags.close));
}

void insertParagraphMark(Buffer &buffer)
{
    UndoGroup group(buffer);
    buffer.setSelText(QStringLiteral("<p>\r\n"));
}

void applyFontAttribute(Buffer &buffer, const FontAttribute &font)
{
    UndoGroup group(buffer);
    const QLatin1StringView keyword(font.keyword);
    const QLatin1StringView attribute(font.attribute);
    const int selStart = buffer.selStart();
    const int selLength = buffer.selLength();

    // The text is searched from the character before the selection (from the first one when the
    // selection starts the text), and a find counts when it begins no later than the selection's
    // last character. The first find from there lies in that window exactly when one begins in
    // it, so the window and the few characters a keyword reaches beyond it decide everything.
    // At the very start there is no character before; the first one takes its place, so a
    // keyword there counts even with nothing selected.
    const int first = std::max(selStart - 1, 0);
    const qsizetype last = selStart == 0 ? std::max(selLength - 1, 0)
                                         : qsizetype(selStart) + selLength - 1 - first; // in the window
    // Read from the selection on: a buffer may widen a range that starts inside a
    // surrogate pair, and the character before the selection is taken on its own.
    const qsizetype reach = std::max(keyword.size(), kFontKeyword.size()) - 1;
    QString window;
    if (selStart > 0) {
        const QString before = buffer.textRange(selStart - 1, 1);
        // A stand-in that begins no keyword keeps the offsets should the read come back empty.
        window = before.isEmpty() ? QString(QChar(0)) : before.right(1);
    }
    window += buffer.textRange(selStart, int(last + 1 + reach - window.size()));

    if (const qsizetype at = findIn(window, last, keyword); at >= 0) {
        const int pos = first + int(at);
        buffer.setSelStart(pos);
        buffer.setSelLength(attributeLength(buffer, pos, keyword));
        buffer.setSelText(attribute);
        return;
    }
    if (const qsizetype at = findIn(window, last, kFontKeyword); at >= 0) {
        buffer.setSelStart(behindFontAndOneMore(buffer, first + int(at)));
        buffer.setSelText(attribute + QLatin1Char(' '));
        return;
    }
    const QString s = buffer.selText();
    buffer.setSelText(QLatin1StringView(font.opener) + s + kFontClose);
}

void TextCommand::run(Buffer &buffer) const
{
    struct Run
    {
        Buffer &buffer;
        void operator()(const TagPair &tags) const { wrapSelection(buffer, tags); }
        void operator()(const ParagraphMark &) const { insertParagraphMark(buffer); }
        void operator()(const FontAttribute &font) const { applyFontAttribute(buffer, font); }
    };
    std::visit(Run{buffer}, action);
}

namespace {

constexpr FontAttribute size(const char *attribute, const char *opener)
{
    return {"size", attribute, opener};
}

constexpr FontAttribute color(const char *attribute, const char *opener)
{
    return {"color", attribute, opener};
}

const std::array kCommands = {
    TextCommand{"h1", size("size=1", "<font size=1>")},
    TextCommand{"h2", size("size=2", "<font size=2>")},
    TextCommand{"h3", size("size=3", "<font size=3>")},
    TextCommand{"h4", size("size=4", "<font size=4>")},
    TextCommand{"h5", size("size=5", "<font size=5>")},
    TextCommand{"h6", size("size=6", "<font size=6>")},
    TextCommand{"blkcolor", color("color=\"#000000\"", "<font color=\"#000000\">")},
    TextCommand{"wcolor", color("color=\"#FFFFFF\"", "<font color=\"#FFFFFF\">")},
    TextCommand{"rcolor", color("color=\"#FF0000\"", "<font color=\"#FF0000\">")},
    TextCommand{"gcolor", color("color=\"#33FF33\"", "<font color=\"#33FF33\">")},
    TextCommand{"bcolor", color("color=\"#6633FF\"", "<font color=\"#6633FF\">")},
    TextCommand{"ycolor", color("color=\"#FFFF00\"", "<font color=\"#FFFF00\">")},
    TextCommand{"mcolor", color("color=\"#FF66FF\"", "<font color=\"#FF66FF\">")},
    TextCommand{"ccolor", color("color=\"#33FFFF\"", "<font color=\"#33FFFF\">")},
    TextCommand{"aleft", TagPair{"<left>", "</left>"}},
    TextCommand{"aright", TagPair{"<right>", "</right>"}},
    TextCommand{"acenter", TagPair{"<center>", "</center>"}},
    TextCommand{"bold", TagPair{"<b>", "</b>"}},
    TextCommand{"italic", TagPair{"<i>", "</i>"}},
    TextCommand{"underline", TagPair{"<u>", "</u>"}},
    TextCommand{"strike", TagPair{"<strike>", "</strike>"}},
    TextCommand{"break", ParagraphMark{}},
};

} // namespace

std::span<const TextCommand> textCommands()
{
    return kCommands;
}

} // namespace quorta
