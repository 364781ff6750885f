/*
 * Turns CSS text into runs of roles for the text area and, beside them, a list of the colours
 * written in values. highlight() pulls tokens one at a time and picks each role from the token's
 * kind and its place, which it tracks with a stack of open blocks and flags for an at-rule's
 * prelude and a declaration's value. Hash tokens go to parseHex(), whole functions through
 * parseColour() to parseFunction(), bare names to isNamedColour(). Value text that reads as no
 * colour still gets its run, but no colour entry.
 */
#include "css/CssColours.h"

#include "css/CssData.h"
#include "css/CssTokenizer.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>

namespace quorta::css {

namespace {

// The answer is kept from the at-keyword to its '{', where it decides what the new block holds:
// selectors again after @media, declarations after an unlisted one such as @font-face.
bool nestsRules(QStringView atKeyword)
{
    // The at-rules whose block holds rules rather than declarations.
    static const char *const names[] = {"@media", "@supports", "@layer", "@container", "@document", "@scope",
                                        "@starting-style"};
    for (const char *name : names) {
        if (atKeyword.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    const char16_t l = c.toLower().unicode();
    if (l >= u'a' && l <= u'f')
        return l - u'a' + 10;
    return -1;
}

// Takes the digits without their '#'. The alpha digits of the 4 and 8 digit forms must be hex too,
// but are left out of the result; any other length is no colour.
std::optional<unsigned int> parseHex(QStringView digits)
{
    for (QChar c : digits) {
        if (hexDigit(c) < 0)
            return std::nullopt;
    }
    const auto at = [&](int i) { return unsigned(hexDigit(digits[i])); };
    // One digit stands for two equal ones, and d * 17 is d * 16 + d: "f80" gives 255, 136 and 0,
    // so 0xFF8800.
    if (digits.size() == 3 || digits.size() == 4)
        return (at(0) * 17) << 16 | (at(1) * 17) << 8 | at(2) * 17;
    if (digits.size() == 6 || digits.size() == 8)
        return (at(0) * 16 + at(1)) << 16 | (at(2) * 16 + at(3)) << 8 | (at(4) * 16 + at(5));
    return std::nullopt;
}

// A number with an optional % or deg; false for anything else.
bool number(QStringView text, double &value, QStringView &unit)
{
    qsizetype end = 0;
    while (end < text.size() && (text[end].isDigit() || text[end] == u'.' || text[end] == u'-' || text[end] == u'+'))
        ++end;
    bool ok = false;
    value = text.first(end).toDouble(&ok);
    unit = text.mid(end);
    return ok && (unit.isEmpty() || unit == u"%" || unit.compare(u"deg", Qt::CaseInsensitive) == 0);
}

// Out of range values must end at 0 or 255, as 300 does at 255, or they would spill into the
// neighbouring channel's bits.
unsigned int channel(double v)
{
    return unsigned(std::clamp(std::lround(v), 0L, 255L));
}

std::optional<unsigned int> parseFunction(QStringView name, QStringView args)
{
    // With commas and slashes made blanks, "255, 0, 0" and "255 0 0 / 50%" split alike. The parts
    // are views into flat, so it has to outlive them.
    QString flat = args.toString();
    flat.replace(u',', u' ').replace(u'/', u' ');
    const QList<QStringView> parts = QStringView(flat).split(u' ', Qt::SkipEmptyParts);
    // A fourth part, the alpha, is neither read nor checked.
    if (parts.size() < 3)
        return std::nullopt;
    double v[3];
    QStringView unit[3];
    for (int i = 0; i < 3; ++i) {
        if (!number(parts[i], v[i], unit[i]))
            return std::nullopt;
    }
    // parseColour() lets only the rgb and hsl names through, so the prefix is enough to tell them
    // apart. Per cent scales to 255: 20% gives 51.
    if (name.startsWith(u"rgb", Qt::CaseInsensitive)) {
        unsigned int c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = channel(unit[i] == u"%" ? v[i] * 2.55 : v[i]);
        return c[0] << 16 | c[1] << 8 | c[2];
    }
    // hsl: the hue in degrees, saturation and lightness in per cent (with or without the sign).
    const double h = std::fmod(std::fmod(v[0], 360.0) + 360.0, 360.0) / 360.0;
    const double s = std::clamp(v[1] / 100.0, 0.0, 1.0), l = std::clamp(v[2] / 100.0, 0.0, 1.0);
    // One channel, 0 to 1. t is the hue moved by up to a third of a turn, so it lies between -1/3
    // and 4/3 and a single wrap is enough.
    const auto hue = [](double p, double q, double t) {
        t = t < 0 ? t + 1 : (t > 1 ? t - 1 : t);
        if (t < 1.0 / 6)
            return p + (q - p) * 6 * t;
        if (t < 0.5)
            return q;
        if (t < 2.0 / 3)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    // For hsl(120 100% 50%) h is 1/3, q is 1 and p is 0: green, asked at 1/3, gets q; red at 2/3
    // and blue at 0 get p, so 0x00FF00.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    return channel(hue(p, q, h + 1.0 / 3) * 255) << 16 | channel(hue(p, q, h) * 255) << 8 |
           channel(hue(p, q, h - 1.0 / 3) * 255);
}

} // namespace

bool isNamedColour(QStringView name)
{
    static const QList<QByteArray> names = [] {
        // Built once, on the first call, and sorted here because the binary search below depends
        // on this byte order.
        QList<QByteArray> list = QByteArray(namedColours()).split(' ');
        std::sort(list.begin(), list.end());
        return list;
    }();
    // Asked for every name in a value, so without allocating: the names are short ASCII words.
    char lower[24];
    // The upper bound keeps the loop below inside lower; a longer name counts as unknown.
    if (name.size() < 3 || name.size() > qsizetype(sizeof lower))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= u'A' && c <= u'Z')
            lower[i] = char(c - u'A' + 'a');
        else if (c >= u'a' && c <= u'z')
            lower[i] = char(c);
        else
            return false;
    }
    const QByteArrayView key(lower, name.size());
    // lower_bound finds the first name not less than the key, which may be a different one, hence
    // the comparison after it.
    const auto at = std::lower_bound(names.begin(), names.end(), key,
                                     [](const QByteArray &n, QByteArrayView k) { return QByteArrayView(n) < k; });
    return at != names.end() && QByteArrayView(*at) == key;
}

std::optional<unsigned int> parseColour(QStringView text)
{
    if (text.startsWith(u'#'))
        return parseHex(text.mid(1));
    const qsizetype open = text.indexOf(u'(');
    if (open <= 0 || !text.endsWith(u')'))
        return std::nullopt;
    const QStringView name = text.first(open);
    static const char *const functions[] = {"rgb", "rgba", "hsl", "hsla"};
    for (const char *f : functions) {
        // Cuts off the name and both brackets: "rgb(1 2 3)" has its '(' at 3 and 10 characters, so
        // mid(4, 5) leaves "1 2 3".
        if (name.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return parseFunction(name, text.mid(open + 1, text.size() - open - 2));
    }
    return std::nullopt;
}

Highlight highlight(QStringView css, bool declarationsOnly)
{
    Highlight out;
    // Each open block: true where it holds rules (the sheet's top, @media), false for declarations.
    std::vector<bool> blocks{!declarationsOnly};
    bool inValue = false;   // after a declaration's ':'
    bool atPrelude = false; // between an at-keyword and its '{' or ';'
    bool nestingAt = false;
    bool bang = false;      // a '!' in a value, waiting for "important"
    Tokenizer tokens(css);
    Token t;
    // Extends the last run if the new piece touches it and has the same role, so the three tokens
    // of "a:hover" make one run. A blank leaves a gap and so starts a new run.
    const auto add = [&](qsizetype start, qsizetype end, Role role) {
        if (!out.runs.empty() && out.runs.back().end == start && out.runs.back().role == role)
            out.runs.back().end = end;
        else
            out.runs.push_back({start, end, role});
    };
    while (tokens.next(t)) {
        // The bottom entry is never popped, so back() stays valid after a stray '}'.
        const bool rules = blocks.back();
        const bool wasBang = bang;
        bang = false;
        // A case ending in continue has settled its token; one that breaks leaves it to the checks
        // by place below.
        switch (t.kind) {
        case TokenKind::Whitespace:
            continue;
        case TokenKind::Comment:
            add(t.start, t.end, Role::Comment);
            continue;
        case TokenKind::String:
            add(t.start, t.end, Role::String);
            continue;
        case TokenKind::AtKeyword:
            atPrelude = true;
            nestingAt = nestsRules(tokens.view(t));
            add(t.start, t.end, Role::AtRule);
            continue;
        case TokenKind::OpenBrace:
            add(t.start, t.end, Role::Operator);
            blocks.push_back(atPrelude ? nestingAt : false);
            atPrelude = inValue = false;
            continue;
        case TokenKind::CloseBrace:
            add(t.start, t.end, Role::Operator);
            if (blocks.size() > 1)
                blocks.pop_back();
            atPrelude = inValue = false;
            continue;
        case TokenKind::Semicolon:
            add(t.start, t.end, Role::Operator);
            atPrelude = inValue = false;
            continue;
        case TokenKind::Colon:
            // Only a declaration's first ':' parts name and value. In "a:hover" it belongs to the
            // selector, in "(min-width: 1px)" to the prelude, and a later one to the value.
            if (!rules && !atPrelude && !inValue) {
                inValue = true;
                add(t.start, t.end, Role::Operator);
                continue;
            }
            break;
        case TokenKind::Comma:
            if (!rules || atPrelude) {
                add(t.start, t.end, Role::Operator);
                continue;
            }
            break;
        default:
            break;
        }
        // Asked before rules, since a prelude can stand in either kind of block.
        if (atPrelude) {
            add(t.start, t.end, Role::AtRule);
            continue;
        }
        if (rules) {
            add(t.start, t.end, Role::Selector);
            continue;
        }
        if (!inValue) {
            add(t.start, t.end, Role::Property);
            continue;
        }
        // A value's tokens.
        const QStringView text = tokens.view(t);
        if (t.kind == TokenKind::Delim && text == u"!") {
            bang = true;
            add(t.start, t.end, Role::Important);
            continue;
        }
        if (wasBang && t.kind == TokenKind::Ident && text.compare(u"important", Qt::CaseInsensitive) == 0) {
            add(t.start, t.end, Role::Important);
            continue;
        }
        // Noting a colour does not finish the token: it still gets its Value run at the loop's
        // end. An id in a selector never comes this far.
        if (t.kind == TokenKind::Hash) {
            if (auto rgb = parseHex(text.mid(1)))
                out.colours.push_back({t.start, t.end, rgb});
        } else if (t.kind == TokenKind::Ident && isNamedColour(text)) {
            out.colours.push_back({t.start, t.end, std::nullopt});
        } else if (t.kind == TokenKind::Function) {
            // The function's arguments up to its ')', all of them the value's.
            const qsizetype start = t.start;
            // The Function token includes its '(', so one bracket is open already.
            int depth = 1;
            while (depth > 0 && tokens.next(t)) {
                if (t.kind == TokenKind::OpenParen || t.kind == TokenKind::Function)
                    ++depth;
                else if (t.kind == TokenKind::CloseParen)
                    --depth;
                else if (t.kind == TokenKind::Semicolon || t.kind == TokenKind::CloseBrace)
                    break;
            }
            if (depth > 0) {
                // Cut short by a ';' or '}', or the text's end: that token counts again.
                if (t.kind == TokenKind::Semicolon || t.kind == TokenKind::CloseBrace) {
                    add(start, t.start, Role::Value);
                    add(t.start, t.end, Role::Operator);
                    // The main loop will not see this token again, so block and value state change
                    // here as they do in its own case.
                    if (t.kind == TokenKind::CloseBrace && blocks.size() > 1)
                        blocks.pop_back();
                    inValue = false;
                } else {
                    // At the text's end next() leaves t untouched, so t.end is still the end of
                    // the last token.
                    add(start, t.end, Role::Value);
                }
                continue;
            }
            // t is the closing ')' now. A function parseColour() does not know, such as var(),
            // gives a run only.
            if (auto rgb = parseColour(css.mid(start, t.end - start)))
                out.colours.push_back({start, t.end, rgb});
            add(start, t.end, Role::Value);
            continue;
        }
        add(t.start, t.end, Role::Value);
    }
    return out;
}

} // namespace quorta::css
