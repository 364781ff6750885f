#include "PictureFolder.h"

#include <QDir>
#include <QFileInfo>

namespace quorta {

PictureFolder::PictureFolder(const QString &docpath)
    : m_folder(docpath.isEmpty() ? QString() : QFileInfo(docpath).absoluteDir().canonicalPath()),
      m_unsaved(docpath.isEmpty())
{
}

PictureFolder::Result PictureFolder::resolve(const QUrl &url) const
{
    if (m_unsaved)
        return {Answer::Unsaved, {}};
    const QString scheme = url.scheme().toLower();
    // A one-letter scheme is a Windows drive ("C:\bilder\a.gif"): a place outside the folder.
    if (scheme.size() == 1)
        return {Answer::Outside, {}};
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        return {Answer::NotLocal, {}};
    if (!url.host().isEmpty() && url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return {Answer::NotLocal, {}};
    if (m_folder.isEmpty())
        return {Answer::Missing, {}};
    // Pages written on Windows separate folders with backslashes.
    QString name = url.path(QUrl::FullyDecoded);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty())
        return {Answer::Missing, {}};
    const QString wanted = QDir::cleanPath(QDir(m_folder).absoluteFilePath(name));
    const QFileInfo file(wanted);
    // Resolving links as well: a link inside the folder may point out of it.
    const QString real = file.canonicalFilePath();
    if (!wanted.startsWith(m_folder + QLatin1Char('/')))
        return {Answer::Outside, {}};
    if (real.isEmpty() || !file.isFile())
        return {Answer::Missing, {}};
    if (!real.startsWith(m_folder + QLatin1Char('/')))
        return {Answer::Outside, {}};
    if (file.size() > kMaxPictureBytes)
        return {Answer::TooLarge, {}};
    return {Answer::File, real};
}

} // namespace quorta
