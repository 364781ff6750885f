#include "PreviewBrowser.h"

#include <QImage>
#include <QImageReader>
#include <QTextDocument>

namespace quorta {

PreviewBrowser::PreviewBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("page"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant PreviewBrowser::loadResource(int type, const QUrl &name)
{
    // Never empty: for an empty answer the document would read the file itself, from anywhere.
    const QVariant nothing = QVariant::fromValue(QByteArray());
    if (type != QTextDocument::ImageResource)
        return nothing;
    const PictureFolder::Result where = m_folder.resolve(name);
    if (where.answer != PictureFolder::Answer::File)
        return nothing;
    QImageReader reader(where.path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    return image.isNull() ? nothing : QVariant(image);
}

} // namespace quorta
