#pragma once

#include <QString>
#include <QUrl>

namespace quorta {

// Where the preview may take a picture or background from: a local file in the saved page's
// folder or below it, never the network, never for a page that has not been saved.
class PictureFolder
{
public:
    // Larger picture files are not read: decoding them would stall the preview.
    static constexpr qint64 kMaxPictureBytes = qint64(32) << 20;

    enum class Answer { File, Unsaved, NotLocal, Outside, Missing, TooLarge };

    struct Result
    {
        Answer answer;
        // The file to read, for Answer::File only.
        QString path;
    };

    // docpath is the page's file, empty while it is unsaved.
    explicit PictureFolder(const QString &docpath);

    // Where the picture the page names as url comes from.
    Result resolve(const QUrl &url) const;
    // The folder with links resolved, empty while unsaved or gone.
    QString folder() const { return m_folder; }

private:
    // The page's folder with links resolved, empty while the page is unsaved or the folder is gone.
    QString m_folder;
    bool m_unsaved;
};

} // namespace quorta
