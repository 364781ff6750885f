/*
 * Builds the pieces of an HTML table as text and hands them to the buffer's setSelText. The
 * setters just store settings; the button methods pass what they need of them to static markup
 * functions. Rows and cells first read the selected text and put it between their tags.
 */
#include "TableAssistant.h"

#include <QLatin1StringView>

namespace quorta {

namespace {

const QLatin1StringView kCrLf("\r\n");

} // namespace

TableAssistant::TableAssistant(Buffer &buffer) : m_buffer(buffer)
{
    // Creation selects the first option button.
    chooseRight();
}

void TableAssistant::setBorder(int value)
{
    m_border = QString::number(value);
}

void TableAssistant::setSpan(bool checked)
{
    if (checked == m_span)
        return;
    m_span = checked;
}

void TableAssistant::beginTable()
{
    // Unlike row() and cell(), this does not read the selection, so selected text is not carried
    // into the tag.
    m_buffer.setSelText(openingTag(m_height, m_width, m_border, m_alignment));
}

void TableAssistant::endTable()
{
    m_buffer.setSelText(closingTag());
}

void TableAssistant::row()
{
    m_buffer.setSelText(rowMarkup(m_buffer.selText()));
}

void TableAssistant::cell()
{
    m_buffer.setSelText(cellMarkup(m_buffer.selText(), m_span, m_colnum));
}

QString TableAssistant::openingTag(const QString &height, const QString &width, const QString &border,
                                   const QString &alignment)
{
    // Only the alignment is quoted; the blank before the line end belongs to the tag's line.
    return QLatin1String("<table height=") + height + QLatin1String(" width=") + width
           + QLatin1String(" border=") + border + QLatin1String(" align=\"") + alignment
           + QLatin1String("\"> ") + kCrLf;
}

QString TableAssistant::closingTag()
{
    return QStringLiteral("</table>");
}

QString TableAssistant::rowMarkup(const QString &selection)
{
    return QLatin1String("<tr>") + selection + QLatin1String("</tr>") + kCrLf;
}

QString TableAssistant::cellMarkup(const QString &selection, bool span, const QString &colnum)
{
    // With span set and a column count of 2 the cell opens with colspan=2; without span the count
    // is ignored, whatever its box holds.
    const QString open = span ? QLatin1String("<td colspan=") + colnum + QLatin1String(">")
                              : QStringLiteral("<td>");
    return open + selection + QLatin1String("</td>") + kCrLf;
}

} // namespace quorta
