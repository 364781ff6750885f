/*
 * Finds and writes the body tag's picture, background colour and link colour by plain text search.
 * The colour table links a list index with a hex value both ways: colourValue() goes from index to
 * text, recognisedColour() from text back to index. composeBodyTag() builds the new tag and
 * rewriteBody() puts it into the buffer. No state is kept between calls.
 */
#include "BodyTag.h"

namespace quorta::bodytag {

const std::array<Colour, kColourCount> &colours()
{
    // The row number is the list index, and kDefaultBackground 0 and kDefaultLink 5 count on this
    // order.
    static const std::array<Colour, kColourCount> table{{
        {u"Standard (Grau)", u"Grau", "#C0C0C0"},
        {u"Schwarz", u"Schwarz", "#000000"},
        {u"Weiß", u"Weiß", "#FFFFFF"},
        {u"Rot", u"Rot", "#FF0000"},
        {u"Grün", u"Grün", "#33FF33"},
        {u"Blau", u"Standard (Blau)", "#6633FF"},
        {u"Gelb", u"Gelb", "#FFFF00"},
        {u"Magenta", u"Magenta", "#FF66FF"},
        {u"Cyan", u"Cyan", "#33FFFF"},
    }};
    return table;
}

QString colourValue(int index)
{
    // at() throws for an index outside 0 to 8.
    return QString::fromLatin1(colours().at(index).value);
}

std::optional<QString> backgroundPicture(const QString &text)
{
    static const QString attribute = QStringLiteral("background=\"");
    const qsizetype p = text.indexOf(attribute);
    if (p < 0)
        return std::nullopt;
    const qsizetype start = p + attribute.size();
    const qsizetype end = text.indexOf(QLatin1Char('"'), start);
    if (end < 0)
        return std::nullopt;  // an unfinished name is no name
    return text.mid(start, end - start);
}

std::optional<int> recognisedColour(const QString &text, const QString &attribute, int offset)
{
    const qsizetype p = text.indexOf(attribute);
    if (p < 0)
        return std::nullopt;
    // The two characters between the attribute and the digits (quote and "#") are not examined.
    const QString digits = text.mid(p + offset, 6);
    for (int i = 0; i < kColourCount; ++i) {
        // The + 1 skips the table's "#". With link="#6633FF" and offset 7 the digits are 6633FF,
        // which is row 5.
        if (digits == QLatin1String(colours()[i].value + 1))
            return i;
    }
    return std::nullopt;
}

QString composeBodyTag(const QString &bgcolor, const QString &linkcolor, bool picture)
{
    const QString head = picture ? QStringLiteral("<body background=\"") : QStringLiteral("<body bgcolor=\"");
    return head + (picture ? bgcolor.toLower() : bgcolor) + QStringLiteral("\" link=\"") + linkcolor
           + QStringLiteral("\">");
}

void rewriteBody(Buffer &buffer, const QString &tag)
{
    // Read first, because the selection set below moves it.
    const int caret = buffer.selStart();
    const QString text = buffer.text();
    const qsizetype start = text.indexOf(QLatin1String("<body"));
    const qsizetype end = start < 0 ? -1 : text.indexOf(QLatin1Char('>'), start);
    UndoGroup group(buffer);
    if (end >= 0) {
        buffer.setSelStart(int(start));
        // The + 1 takes in the closing ">": a start of 10 and an end of 15 give 6 characters.
        buffer.setSelLength(int(end - start + 1));
        buffer.setSelText(tag);
    } else {
        // No body tag, or one that never closes: nothing of the text is replaced.
        buffer.setSelStart(0);
        buffer.setSelText(kTitleLine + QLatin1String("\r\n") + tag);
    }
    buffer.setSelStart(caret);
}

} // namespace quorta::bodytag
