#include "LineDialog.h"

#include <algorithm>

namespace quorta {

LineDialog::LineDialog(Buffer &buffer)
    : m_buffer(buffer)
{
}

void LineDialog::setWidthValue(int value)
{
    // Held to the scroll bar's range: the tag never carries a value the bar could not show.
    m_width = std::clamp(value, kWidthMin, kWidthMax);
}

void LineDialog::setSizeValue(int value)
{
    m_size = std::clamp(value, kSizeMin, kSizeMax);
}

void LineDialog::ok()
{
    m_buffer.setSelText(tag(widthCaption(), sizeCaption()));
}

QString LineDialog::tag(const QString &widthCaption, const QString &sizeCaption)
{
    // Attribute values go in unquoted; the width keeps its "%".
    return QStringLiteral("<hr width=") + widthCaption + QStringLiteral(" size=") + sizeCaption
           + QStringLiteral(">\r\n");
}

} // namespace quorta
