#pragma once

#include "PictureFolder.h"
#include "encoding/PageEncoding.h"
#include "PreviewAddress.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace quorta {

// What the preview's scheme answers: the page's text from memory at the page's address, a file
// from the page's folder under the folder's rules, a refusal for anything else.
class PreviewSource
{
public:
    enum class Kind { Page, File, Refused, Unsaved, Missing };

    struct Answer
    {
        Kind kind;
        // The content type, for Page and File.
        QByteArray mime;
        // The page's text as UTF-8, for Page; served in encoding (see EncodedPage).
        QByteArray body;
        PageEncoding encoding = PageEncoding::Utf8;
        // The file to read, for File, and the folder it is below (opened through FolderFile).
        QString path;
        QString folder;
    };

    // The page's file (empty while unsaved), its text as UTF-8 and the encoding its file has, in
    // which it is served; the bytes are shared, not copied.
    void setPage(const QString &docpath, const QByteArray &utf8, PageEncoding encoding = PageEncoding::Utf8);

    QUrl pageUrl() const { return m_pageUrl; }

    Answer answer(const QUrl &url) const;

private:
    QUrl m_pageUrl = PreviewAddress::pageUrl(QString());
    QByteArray m_text;
    PageEncoding m_encoding = PageEncoding::Utf8;
    PictureFolder m_folder{QString()};
};

} // namespace quorta
