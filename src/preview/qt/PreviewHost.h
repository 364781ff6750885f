#pragma once

#include "document/DocumentObserver.h"
#include "text/Buffer.h"
#include "encoding/PageEncoding.h"
#include "preview/CaretFollower.h"
#include "preview/ElementMarks.h"
#include "preview/UpdateSchedule.h"
#include "schedule/IdleRunner.h"
#include "schedule/QuietDetector.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace quorta {

class PreviewPane;
class TextArea;

// Shows and hides the preview for View › Vorschaufenster, keeps the entry's check mark in step
// with it, and hands the page to it when the schedule says so. Hears of each change through the
// buffer's edits and of another page as one of the document's observers.
class PreviewHost final : public QObject, public EditListener, public DocumentObserver
{
    Q_OBJECT

public:
    static inline const QString kOnRequestNote = QStringLiteral("Große Seite: F5 aktualisiert die Vorschau");
    static inline const QString kUnsavedNote = QStringLiteral("Bilder erst nach dem Speichern");

    // area and buffer are the main window's text; docpath gives the page's file (empty while
    // unsaved); entry is the menu entry whose check mark follows the window.
    PreviewHost(TextArea &area, Buffer &buffer, QWidget *mainWindow, std::function<QString()> docpath,
                QAction *entry);
    ~PreviewHost() override;

    // How the page's file is encoded, asked at each rendering; the page is served in it. Until
    // set, as UTF-8.
    void setEncoding(std::function<PageEncoding()> encoding) { m_encoding = std::move(encoding); }

    // Where the window comes from: the helper process, unless set (the tests keep it in theirs).
    void setPaneMaker(std::function<std::unique_ptr<PreviewPane>()> make) { m_makePane = std::move(make); }

    // The menu entry's command: shows the window or hides it.
    void toggle();
    // A new page, an opened file or another file name: what is shown and where pictures come
    // from may both be old.
    void pageReplaced() override;

    // The window while it exists (it is made at the first toggle).
    PreviewPane *window() const { return m_pane.get(); }

    // Keeps the page rendered while the window is hidden too (off screen, in the helper), for a
    // check of the rendered page; off again, a hidden window renders nothing.
    void setRenderHidden(bool on);
    // Renders the page now, shown or not, as F5 would; rendered() follows.
    void renderNow();
    // Told after each rendering, with the feed's revision of the text handed over.
    void setRenderedHook(std::function<void(bool ok, quint64 revision)> hook) { m_renderedHook = std::move(hook); }
    // The accessibility check's answers; the window is made for it where it is not yet.
    void setAuditedHook(std::function<void(quint64 run, bool ok, const QByteArray &answer)> hook) { m_auditedHook = std::move(hook); }
    PreviewPane &pane();

private:
    void heardInput(QEvent::Type type);
    bool isShown() const;
    // Shown, or rendering while hidden.
    bool isLive() const;
    bool keyBusy() const;
    // Per key, and before the change lands: no reading of the text here, only its byte count.
    void changing() override;
    // The whole text was replaced (a page loaded): the next pageReplaced() is another page.
    void replaced() override { m_textReplaced = true; }
    void caretMoved();
    void act(UpdateSchedule::Step step);
    void render();
    void rendered(bool ok);
    // Puts the caret at the start tag of the element at path (html::pathText), as the preview asked.
    void showSource(const QString &path);
    void refresh();
    void hidden();
    void showNotes();
    qsizetype length() const;

    TextArea &m_area;
    Buffer &m_buffer;
    QWidget *m_mainWindow;
    std::function<QString()> m_docpath;
    std::function<PageEncoding()> m_encoding = [] { return PageEncoding::Utf8; };
    QPointer<QAction> m_entry;
    std::function<std::unique_ptr<PreviewPane>()> m_makePane;
    std::unique_ptr<PreviewPane> m_pane;
    UpdateSchedule m_schedule;
    CaretFollower m_follower;
    QElapsedTimer m_clock;
    // Found from the text at the first far caret jump after a rendering: most never need them.
    ElementMarks m_marks;
    bool m_marksFound = false;
    bool m_unsavedAsked = false;
    // Which page the preview shows: another one comes with a new text or under another name
    // (Save As to the same name is the same page).
    QString m_shownDocpath;
    bool m_textReplaced = false;
    // Sees the keys: no rendering starts while one is handled.
    QuietDetector m_input;
    // The rendering's next time.
    IdleRunner m_turn;
    bool m_renderHidden = false;
    bool m_renderOnce = false; // renderNow() while hidden
    quint64 m_renderedRevision = 0;
    std::function<void(bool ok, quint64 revision)> m_renderedHook;
    std::function<void(quint64 run, bool ok, const QByteArray &answer)> m_auditedHook;
};

} // namespace quorta
