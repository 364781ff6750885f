#include "PictureChooser.h"

namespace quorta {

PictureChooser::PictureChooser(Buffer &buffer, CommonDialog &dialog, std::function<QString()> docpath)
    : m_buffer(buffer), m_dialog(dialog), m_docpath(std::move(docpath))
{
}

bool PictureChooser::pickpicture()
{
    m_dialog.setDialogTitle(kTitle);
    m_dialog.setFlags(CommonDialog::FileMustExist);
    m_dialog.setFilter(kFilter);
    m_dialog.setFileName(QString());
    m_dialog.setCancelError(true);
    bool chosen = false;
    try {
        m_dialog.setAction(CommonDialog::ShowOpen);
        chosen = true;
        const QString title = markupName(m_dialog.fileTitle());
        switch (m_picmode) {
        case InsertTag:
            m_buffer.setSelText(QLatin1String("<img src=\"") + title + QLatin1String("\">"));
            break;
        case LinkText:
            if (m_linkText)
                m_linkText(title);
            break;
        default:
            break;
        }
    } catch (const CommonDialog::Cancelled &) {
        // The user's cancel ends the choice silently.
    }
    m_dialog.setFileName(m_docpath());
    m_picmode = InsertTag;
    return chosen;
}

} // namespace quorta
