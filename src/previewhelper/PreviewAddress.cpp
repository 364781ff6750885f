/*
 * Translates between file paths and addresses under the preview's scheme, and sorts the page's
 * requests. pageUrl() makes the file's absolute path the address's path, and localPath() reads it
 * back. route() turns a file address into the same form, which isOurs() then accepts.
 */
#include "PreviewAddress.h"

#include <QDir>
#include <QFileInfo>

namespace quorta {

QUrl PreviewAddress::pageUrl(const QString &docpath)
{
    QUrl url;
    url.setScheme(kScheme);
    url.setHost(kHost);
    if (docpath.isEmpty()) {
        url.setPath(QStringLiteral("/unbenannt.htm"));
        return url;
    }
    const QFileInfo file(docpath);
    // The folder with its links resolved, as the folder's rules see it.
    QString folder = file.absoluteDir().canonicalPath();
    // canonicalPath() is empty for a folder that doesn't exist; the unresolved path still gives
    // relative addresses a base.
    if (folder.isEmpty())
        folder = file.absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    url.setPath(folder + file.fileName());
    return url;
}

bool PreviewAddress::isOurs(const QUrl &url)
{
    return url.scheme().compare(kScheme, Qt::CaseInsensitive) == 0
        && url.host().compare(kHost, Qt::CaseInsensitive) == 0;
}

QString PreviewAddress::localPath(const QUrl &url)
{
    return url.path(QUrl::FullyDecoded);
}

PreviewAddress::Decision PreviewAddress::route(const QUrl &url)
{
    if (isOurs(url))
        return {Route::Allow, {}};
    if (url.isLocalFile()) {
        QUrl to;
        to.setScheme(kScheme);
        to.setHost(kHost);
        // setPath() expects decoded text by default, so a literal percent sign survives.
        to.setPath(url.path(QUrl::FullyDecoded));
        return {Route::Redirect, to};
    }
    return {Route::Block, {}};
}

} // namespace quorta
