/*
 * Chooses what an address gets: the text in memory, a file below the page's folder, or a reason
 * for neither. setPage() replaces address, folder, text and encoding together, and answer() judges
 * by these without changing them. A file is only named here, not read.
 */
#include "PreviewSource.h"

#include "EncodedPage.h"

#include <QMimeDatabase>

namespace quorta {

void PreviewSource::setPage(const QString &docpath, const QByteArray &utf8, PageEncoding encoding)
{
    m_pageUrl = PreviewAddress::pageUrl(docpath);
    m_folder = PictureFolder(docpath);
    m_text = utf8;
    m_encoding = encoding;
}

// The page's own address is compared before the folder is asked, so the text in memory wins over
// the saved file.
PreviewSource::Answer PreviewSource::answer(const QUrl &url) const
{
    if (!PreviewAddress::isOurs(url))
        return {Kind::Refused, {}, {}, {}, {}, {}};
    // The text is the page's own, whatever the query or fragment.
    if (url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).path() == m_pageUrl.path())
        return {Kind::Page, EncodedPage::mime(m_encoding), m_text, m_encoding, {}, {}};
    const PictureFolder::Result where = m_folder.resolve(QUrl::fromLocalFile(PreviewAddress::localPath(url)));
    switch (where.answer) {
    case PictureFolder::Answer::File:
        break;
    case PictureFolder::Answer::Unsaved:
        return {Kind::Unsaved, {}, {}, {}, {}, {}};
    case PictureFolder::Answer::Missing:
        return {Kind::Missing, {}, {}, {}, {}, {}};
    // Outside, NotLocal and TooLarge all end as a refusal.
    default:
        return {Kind::Refused, {}, {}, {}, {}, {}};
    }
    static const QMimeDatabase types;
    // MatchExtension goes by the name alone and doesn't open the file.
    QByteArray mime = types.mimeTypeForFile(where.path, QMimeDatabase::MatchExtension).name().toLatin1();
    // Stylesheets are only applied with their own type; everything unknown is plain bytes.
    if (mime.isEmpty() || mime == "application/octet-stream")
        mime = QByteArrayLiteral("application/octet-stream");
    return {Kind::File, mime, {}, {}, where.path, m_folder.folder()};
}

} // namespace quorta
