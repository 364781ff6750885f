#pragma once

#include "html/References.h"
#include "html/Tokenizer.h"

#include <QString>
#include <QStringList>

namespace quorta::html {

// The tokens of a page as one line each, in the form tests and the html5lib comparison share:
// kind, then the tag name (lower case) and a start tag's attributes, or the text with its
// references decoded. Adjacent text is one line; tags the end cut off are left out unless asked for.
inline QString decoded(QStringView text, bool inAttribute)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'&') {
            const Reference r = decodeReference(text, i, inAttribute);
            if (r.length > 0) {
                out += QString::fromUcs4(&r.code, 1);
                if (r.second)
                    out += QString::fromUcs4(&r.second, 1);
                i += r.length;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// A doctype's name as the standard takes it from the doctype's content: after the blanks, up to
// the next blank, ASCII letters in lower case.
inline QString doctypeName(QStringView content)
{
    qsizetype i = 0;
    while (i < content.size() && Tokenizer::isSpace(content[i].unicode()))
        ++i;
    QString name;
    for (; i < content.size() && !Tokenizer::isSpace(content[i].unicode()); ++i) {
        const char16_t c = content[i].unicode();
        name += QChar(c >= 'A' && c <= 'Z' ? char16_t(c | 0x20) : c);
    }
    return name;
}

inline QStringList dumpTokens(QStringView page, bool withCut = false)
{
    QStringList lines;
    QString text;
    const auto flush = [&] {
        if (!text.isEmpty())
            lines << QStringLiteral("Text ") + text;
        text.clear();
    };
    Tokenizer tokenizer(page);
    Token t;
    const auto view = [&](int from, int to) { return page.sliced(from, to - from); };
    while (tokenizer.next(t)) {
        // A tag the end cuts off is none; a comment, a doctype or a '<' stays.
        const bool tag = t.kind == TokenKind::StartTag || t.kind == TokenKind::EndTag;
        if (!t.complete && tag && !withCut)
            continue;
        switch (t.kind) {
        case TokenKind::Text: {
            // Only RCDATA and the page's text decode references; RAWTEXT and script keep them.
            if (t.raw == RawElement::None || rawElementState(t.raw) == State::RcData)
                text += decoded(view(t.start, t.end), false);
            else
                text += view(t.start, t.end).toString();
            continue;
        }
        case TokenKind::StartTag:
        case TokenKind::EndTag: {
            flush();
            QString line = (t.kind == TokenKind::StartTag ? QStringLiteral("StartTag ") : QStringLiteral("EndTag "))
                           + view(t.nameStart, t.nameEnd).toString().toLower();
            QStringList seen;
            for (const Attribute &a : t.kind == TokenKind::StartTag ? tokenizer.attributes() : std::vector<Attribute>()) {
                const QString name = view(a.nameStart, a.nameEnd).toString().toLower();
                if (seen.contains(name)) // the first of equal names wins
                    continue;
                seen << name;
                line += QLatin1Char(' ') + name + QStringLiteral("=\"") + (a.valueStart < 0 ? QString() : decoded(view(a.valueStart, a.valueEnd), true)) + u'"';
            }
            if (t.selfClosing && t.kind == TokenKind::StartTag)
                line += QStringLiteral(" /");
            if (!t.complete)
                line += QStringLiteral(" (cut)");
            lines << line;
            break;
        }
        case TokenKind::Comment:
            flush();
            lines << QStringLiteral("Comment ") + view(t.nameStart, t.nameEnd).toString();
            break;
        case TokenKind::Doctype:
            flush();
            lines << QStringLiteral("Doctype ") + doctypeName(view(t.nameStart, t.nameEnd));
            break;
        }
    }
    flush();
    return lines;
}

} // namespace quorta::html
