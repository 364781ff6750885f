#include "BrowserPath.h"

#include <QStringList>

namespace quorta {

QString loadbrowserpath(const Profile &profile)
{
    return profile.read(kBrowserSection, kBrowserKey, QString(), kBrowserBufferSize);
}

void storebrowserpath(Profile &profile, const QString &box)
{
    profile.write(kBrowserSection, kBrowserKey, box);
}

std::optional<QString> chooseBrowser(CommonDialog &dialog, const QString &docpath)
{
    // Between uses the dialog's FileName names the document, also when the dialog throws.
    struct RestoreFileName
    {
        CommonDialog &dialog;
        const QString &docpath;
        ~RestoreFileName() { dialog.setFileName(docpath); }
    } restore{dialog, docpath};

    dialog.setDialogTitle(kBrowserChooserTitle);
    dialog.setFlags(kBrowserChooserFlags);
    dialog.setFilter(kBrowserChooserFilter);
    dialog.setFileName(QString());
    dialog.setCancelError(true);
    try {
        dialog.setAction(CommonDialog::ShowOpen);
    } catch (const CommonDialog::Cancelled &) {
        // The user's cancel leaves the box as it was.
        return std::nullopt;
    }
    return dialog.fileName();
}

bool previewdoc(ProgramStarter &starter, const QString &box, const QString &docpath)
{
    // The document's path is one argument of its own: blanks or shell characters in it stay part
    // of the name, and a page never saved opens the browser without a file.
    const QStringList arguments = docpath.isEmpty() ? QStringList() : QStringList{docpath};
    return starter.start(box, arguments);
}

} // namespace quorta
