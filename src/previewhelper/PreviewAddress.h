#pragma once

#include <QString>
#include <QUrl>

namespace quorta {

// The addresses the preview's page may reach: its own scheme, which serves the unsaved text
// from memory at the page's place in its folder and the files beside it; nothing else.
class PreviewAddress
{
public:
    static inline const QString kScheme = QStringLiteral("quorta");
    static inline const QString kHost = QStringLiteral("seite");

    // Where the page is shown: its file's place under our scheme, so that relative addresses
    // resolve into its folder; an unsaved page sits at the top, where no file is served.
    static QUrl pageUrl(const QString &docpath);

    // Whether the address is one of our scheme's.
    static bool isOurs(const QUrl &url);
    // The local file an address of our scheme names (an absolute path, maybe outside the folder).
    static QString localPath(const QUrl &url);

    enum class Route { Allow, Redirect, Block };
    struct Decision
    {
        Route route;
        // For Redirect: the same file under our scheme, where the folder's rules apply.
        QUrl to;
    };
    // What becomes of a request the page makes: ours go on, a local file goes to our scheme
    // (which serves it only from the page's folder), everything else is refused.
    static Decision route(const QUrl &url);
};

} // namespace quorta
