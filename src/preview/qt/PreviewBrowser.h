#pragma once

#include "preview/PictureFolder.h"

#include <QTextBrowser>

namespace quorta {

// The text browser of the preview: pictures only from the page's folder, nothing else loaded,
// and links that go nowhere.
class PreviewBrowser final : public QTextBrowser
{
    Q_OBJECT

public:
    explicit PreviewBrowser(QWidget *parent = nullptr);

    // The page's file, empty while it is unsaved; pictures are looked up beside it.
    void setDocpath(const QString &docpath) { m_folder = PictureFolder(docpath); }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    PictureFolder m_folder{QString()};
};

} // namespace quorta
