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

std::optional<QString> chooseBrowser(CommonDialog &dialog, const QString &docpath,
                                     const QString &box)
{
    const QString folder = box.trimmed().isEmpty() ? kBrowserStartFolder : QString();
    return dialog.chooseExisting(kBrowserChooserTitle, kBrowserChooserFilter, docpath, folder);
}

bool previewdoc(ProgramStarter &starter, const QString &box, const QString &docpath)
{
    // The document's path is one argument of its own: blanks or shell characters in it stay part
    // of the name, and a page never saved opens the browser without a file.
    const QStringList arguments = docpath.isEmpty() ? QStringList() : QStringList{docpath};
    return starter.start(box, arguments);
}

} // namespace quorta
