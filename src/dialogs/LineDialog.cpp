#include "LineDialog.h"

#include <algorithm>

namespace quorta {

LineDialog::LineDialog(Buffer &buffer)
    : m_buffer(buffer), m_widthCaption(widthText(kWidthMin)), m_sizeCaption(sizeText(kSizeMin))
{
}

void LineDialog::setWidthValue(int value)
{
    // Held to the scroll bar's range: the tag never carries a value the bar could not show.
    m_width = std::clamp(value, kWidthMin, kWidthMax);
    m_widthCaption = widthText(m_width);
}

void LineDialog::setSizeValue(int value)
{
    m_size = std::clamp(value, kSizeMin, kSizeMax);
    m_sizeCaption = sizeText(m_size);
}

void LineDialog::ok()
{
    m_buffer.setSelText(tag(m_widthCaption, m_sizeCaption));
}

QString LineDialog::tag(const QString &widthCaption, const QString &sizeCaption)
{
    // Attribute values go in unquoted; the width keeps its "%".
    return QStringLiteral("<hr width=") + widthCaption + QStringLiteral(" size=") + sizeCaption
           + QStringLiteral(">\r\n");
}

} // namespace quorta
