#pragma once

#include "preview/PreviewMarkup.h"

#include <QHash>
#include <QWidget>

class QCloseEvent;
class QLabel;
class QStatusBar;

namespace quorta {

class PreviewBrowser;

// The tool window "Vorschau": the rendered page above a status line. It keeps its place and
// size while hidden, and its scroll position while the page is rendered again.
class PreviewWindow final : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kCaption = QStringLiteral("Vorschau");

    // parent is the main window, so the tool window stays above it.
    explicit PreviewWindow(QWidget *parent);

    PreviewBrowser &browser() { return *m_browser; }

    // The first place: at the right of the main window's screen, beside most of the text.
    void placeBeside(const QWidget *mainWindow);

    // Renders the page; the view stays where the user scrolled it.
    void showPage(const PreviewMarkup &page);
    // Scrolls, if needed, so that the element of that mark is in sight; -1 is the page's top.
    void showMark(int mark);
    // The lasting note at the status line's right, empty for none.
    void setNote(const QString &note);
    QString note() const;
    // The status line's passing message (a link's address).
    QString message() const;

signals:
    // The user closed the window.
    void closed();
    // F5 inside the window.
    void refreshRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The document position of a mark's anchor, -1 when the page has none.
    int anchorPosition(int mark);

    PreviewBrowser *m_browser;
    QStatusBar *m_status;
    QLabel *m_note;
    // Filled at the first jump after a rendering: most renderings never need it.
    QHash<int, int> m_anchors;
    bool m_anchorsFound = false;
};

} // namespace quorta
