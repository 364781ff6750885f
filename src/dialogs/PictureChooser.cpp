/*
 * Asks for a picture file and passes its lower-cased name on by purpose: as an img tag into the
 * buffer or to the link text sink. For Background only the return value matters.
 */
#include "PictureChooser.h"

namespace quorta {

PictureChooser::PictureChooser(Buffer &buffer, CommonDialog &dialog, std::function<QString()> docpath)
    : m_buffer(buffer), m_dialog(dialog), m_docpath(std::move(docpath))
{
}

bool PictureChooser::pickpicture()
{
    const bool chosen = m_dialog.chooseExisting(kTitle, kFilter, m_docpath()).has_value();
    if (chosen) {
        const QString title = markupName(m_dialog.fileTitle());
        if (m_picmode == InsertTag)
            m_buffer.setSelText(QLatin1String("<img src=\"") + title + QLatin1String("\">"));
        else if (m_picmode == LinkText && m_linkText)
            m_linkText(title);
    }
    // Reset after a cancel too, so a purpose holds for one call.
    m_picmode = InsertTag;
    return chosen;
}

} // namespace quorta
