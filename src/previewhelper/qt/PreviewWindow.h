#pragma once

#include "previewwire/qt/PreviewPane.h"
#include "encoding/PageEncoding.h"

#include <QPointF>
#include <QWidget>

class QCheckBox;
class QCloseEvent;
class QHideEvent;
class QTimer;
class QLabel;
class QScreen;
class QStatusBar;
class QWebEngineView;

namespace quorta {

class PreviewPage;
class PreviewProfile;

// The tool window "Vorschau": the page as the web engine renders it, above a status line with the
// JavaScript check box. It keeps its place and size while hidden, and its scroll position while
// the page is rendered again. The web engine starts when this window is made, in the preview
// helper's process (PaneServer drives it from there).
class PreviewWindow final : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kScriptsLabel = QStringLiteral("JavaScript ausführen");
    static inline const QString kScriptsTip =
        QStringLiteral("Gilt nur für die angezeigte Seite: Bei einer anderen Seite (Neu, Öffnen, Wiederherstellen, "
                       "Speichern unter einem anderen Namen) ist das Häkchen wieder aus.");

    // A tool window of its own; the helper makes it stay above the main window.
    PreviewWindow();
    ~PreviewWindow() override;

    // Before the first window: how the page's pictures are put on the screen (see the .cpp).
    static void chooseGraphics();

    QWebEngineView &view() { return *m_view; }
    PreviewPage &page() { return *m_page; }
    PreviewProfile &profile() { return *m_profile; }

    // The first place: at the right of the main window's screen, beside most of the text.
    void placeOn(const QScreen *screen);

    // Hands the page's text (UTF-8) to the renderer, which reads it in the file's encoding; docpath
    // (empty while unsaved) gives its folder. rendered() follows. The view stays where the user
    // scrolled it.
    void showPage(const QString &docpath, const QByteArray &utf8, PageEncoding encoding = PageEncoding::Utf8);
    // Another page came: its scripts' tick goes off, and the old page is dropped (its scripts and
    // workers end with it) until the new one is handed over.
    void forgetPage();
    // How long a rendering may take before the renderer is ended (see RenderWatch).
    void setTimeLimit(int seconds);
    // The accessibility check may still hold the renderer in one of its steps: a page asked for
    // meanwhile that runs past the limit is not at fault; the renderer is ended and the page
    // given to a new one once.
    void setHeldByCheck(bool held) { m_heldByCheck = held; }
    // Scrolls, if needed, so that the ordinal-th element of that tag name is in sight.
    void showElement(const QString &name, int ordinal);
    // Scrolls to the page's top.
    void showTop();
    // The lasting note at the status line's right, empty for none.
    void setNote(const QString &note);
    QString note() const;
    // The status line's passing message (a link's address).
    QString message() const;
    // The message shown instead of the page, empty while the page is shown.
    QString failure() const;

signals:
    // The user closed the window.
    void closed();
    // F5 inside the window, or the page's scripts switched on or off.
    void refreshRequested();
    // The renderer is done with the text handed over; ok is false when it failed.
    void rendered(bool ok);
    // The unsaved page asked for a file of its folder.
    void unsavedAsked();
    // An element clicked with Ctrl held, or twice, to be found in the source: its path from the
    // root, as html::pathText writes it.
    void sourceAsked(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loaded(bool ok);
    // The next page takes the place scrolled to before it is first shown.
    void keepPlace();
    // Shows text instead of the page.
    void fail(const QString &text);
    // Loads an empty document in the page's place: the page's scripts end with it.
    void dropPage();
    // Takes the policy's element out of every page once its policy holds.
    void unlistFence();
    void watch();
    void overdue();
    void rendererEnded(const QString &reason);
    void runOurs(const QString &script);
    // Asks the page for the path of the element at a point of the view.
    void askSource(const QPoint &at);

    PreviewProfile *m_profile;
    QWebEngineView *m_view;
    PreviewPage *m_page;
    QLabel *m_failure;
    QStatusBar *m_status;
    QCheckBox *m_scripts;
    QLabel *m_note;
    QPointF m_scroll;
    bool m_loading = false;
    // The empty document stands in for the page.
    bool m_dropped = false;
    // The last page came while hidden, without the scripts the user ticked.
    bool m_scriptsHeldBack = false;
    // Runs while a document loads; at its end the renderer is ended.
    QTimer *m_watch;
    int m_limitSeconds;
    bool m_overdue = false;
    bool m_heldByCheck = false;
    bool m_again = false;  // the page goes to the next renderer
    bool m_resent = false; // and has gone
};

} // namespace quorta
