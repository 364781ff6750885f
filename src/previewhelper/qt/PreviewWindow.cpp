#include "PreviewWindow.h"

#include "PreviewPage.h"
#include "PreviewProfile.h"
#include "previewhelper/PageFence.h"
#include "previewhelper/RenderWatch.h"
#include "previewwire/PreviewPlace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <csignal>

namespace quorta {
namespace {

bool isRefreshKey(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F5 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

QString terminationReason(QWebEnginePage::RenderProcessTerminationStatus status, int code)
{
    switch (status) {
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("Der Darstellungsprozess ist abgestürzt.");
    case QWebEnginePage::KilledTerminationStatus:
        return QStringLiteral("Der Darstellungsprozess wurde beendet.");
    default:
        return QStringLiteral("Der Darstellungsprozess endete unerwartet (Code %1).").arg(code);
    }
}

// Whether the GL that would compose the page into the window is drawn by the processor (Mesa's
// llvmpipe on a virtual display or a machine without a GPU).
bool softwareGl()
{
    QOpenGLContext *share = QOpenGLContext::globalShareContext();
    if (!share || !share->isValid())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(share->format());
    surface.create();
    if (!share->makeCurrent(&surface))
        return false;
    const QByteArray renderer = reinterpret_cast<const char *>(share->functions()->glGetString(GL_RENDERER));
    share->doneCurrent();
    for (const char *name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
        if (renderer.contains(name))
            return true;
    }
    return false;
}

} // namespace

void PreviewWindow::chooseGraphics()
{
    // Composing each new picture of the page with GL drawn by the processor took 14-18 ms after
    // every rendering; Qt Quick's own software renderer does it in a fraction. With a real GPU the
    // GL path stays.
    if (softwareGl())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

PreviewWindow::PreviewWindow()
    : QWidget(nullptr, Qt::Tool), m_profile(new PreviewProfile(this)), m_view(new QWebEngineView(this)),
      m_page(new PreviewPage(m_profile, this)), m_failure(new QLabel(this)), m_status(new QStatusBar(this)),
      m_scripts(new QCheckBox(kScriptsLabel, this)), m_note(new QLabel(this)), m_watch(new QTimer(this)),
      m_limitSeconds(RenderWatch::kDefaultSeconds)
{
    setObjectName(QStringLiteral("preview"));
    setWindowTitle(PreviewPane::kCaption);
    m_view->setObjectName(QStringLiteral("page"));
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_failure->setObjectName(QStringLiteral("failure"));
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setMargin(24);
    m_failure->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_failure, 1);
    layout->addWidget(m_status);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setSizeGripEnabled(false);
    m_scripts->setObjectName(QStringLiteral("scripts"));
    m_scripts->setFocusPolicy(Qt::TabFocus);
    // Rich text, so that the long tip is broken into lines.
    m_scripts->setToolTip(QStringLiteral("<p>%1</p>").arg(kScriptsTip.toHtmlEscaped()));
    m_note->setObjectName(QStringLiteral("note"));
    m_status->addPermanentWidget(m_scripts);
    m_status->addPermanentWidget(m_note);
    setNote(QString());
    setFocusProxy(m_view);
    m_view->installEventFilter(this);
    installEventFilter(this);
    m_profile->setUnsavedAsked([this] { emit unsavedAsked(); });
    connect(m_page, &PreviewPage::linkClicked, this,
            [this](const QUrl &url) { m_status->showMessage(QStringLiteral("Link: ") + url.toString()); });
    connect(m_page, &QWebEnginePage::loadFinished, this, &PreviewWindow::loaded);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                rendererEnded(PreviewPane::kFailedText.arg(terminationReason(status, code)));
            });
    m_watch->setSingleShot(true);
    setTimeLimit(m_limitSeconds);
    unlistFence();
    connect(m_watch, &QTimer::timeout, this, &PreviewWindow::overdue);
    connect(m_scripts, &QCheckBox::toggled, this, [this](bool on) {
        m_page->setScripts(on);
        emit refreshRequested();
    });
    resize(640, 720);
}

PreviewWindow::~PreviewWindow()
{
    // The page goes before its profile.
    delete m_view;
    delete m_page;
    delete m_profile;
}

void PreviewWindow::placeOn(const QScreen *screen)
{
    if (!screen)
        return;
    const QRect place = previewPlace(screen->availableGeometry(), frameGeometry().width() - width());
    resize(place.size());
    move(place.topLeft());
}

void PreviewWindow::setTimeLimit(int seconds)
{
    m_limitSeconds = seconds;
    m_watch->setInterval(seconds * 1000);
}

void PreviewWindow::showPage(const QString &docpath, const QByteArray &utf8, PageEncoding encoding)
{
    // Where the user scrolled, unless the last rendering failed and shows nothing, or the page
    // was dropped while hidden (the empty document has no place of its own).
    if (m_failure->isHidden() && !m_dropped)
        m_scroll = m_page->scrollPosition();
    m_dropped = false;
    keepPlace();
    m_profile->source().setPage(docpath, utf8, encoding);
    // Rendered while hidden (for the accessibility check), the page runs none of its scripts:
    // they run only where the user sees them, and come at the next showing.
    m_scriptsHeldBack = m_scripts->isChecked() && !(isVisible() && !testAttribute(Qt::WA_DontShowOnScreen));
    m_page->setScripts(m_scripts->isChecked() && !m_scriptsHeldBack);
    m_loading = true;
    watch();
    m_page->show(m_profile->source().pageUrl());
}

void PreviewWindow::forgetPage()
{
    {
        // Not a switch by the user: no rendering is asked for, the new page comes anyway.
        const QSignalBlocker quiet(m_scripts);
        m_scripts->setChecked(false);
    }
    m_page->setScripts(false);
    dropPage();
    m_scroll = QPointF();
}

void PreviewWindow::dropPage()
{
    if (m_dropped)
        return;
    if (m_failure->isHidden() && !m_loading)
        m_scroll = m_page->scrollPosition();
    m_dropped = true;
    if (std::exchange(m_loading, false))
        emit rendered(false);
    // Watched as well: a renderer held by a script would not even take the empty document.
    watch();
    m_page->show(QUrl(QStringLiteral("about:blank")));
}

void PreviewWindow::watch()
{
    m_overdue = false;
    m_page->setDialogsRefused(true);
    m_watch->start();
}

void PreviewWindow::overdue()
{
    m_overdue = true;
    m_page->setDialogsRefused(false);
    if (std::exchange(m_heldByCheck, false) && m_loading && !m_dropped) {
        if (const qint64 pid = m_page->renderProcessPid(); pid > 0) {
            m_again = true;
            m_resent = false;
            ::kill(pid_t(pid), SIGKILL);
            return;
        }
    }
    m_again = false;
    // Said at once: the engine's own word of the aborted load may come before its word of the
    // ended process. The empty document held up while hidden needs no word; the page comes when
    // shown.
    if (!m_dropped)
        fail(RenderWatch::message(m_limitSeconds));
    if (std::exchange(m_loading, false))
        emit rendered(false);
    // The engine offers no way to stop a script that never returns or a layout that never ends;
    // ending its process does, and the next page gets a new one.
    if (const qint64 pid = m_page->renderProcessPid(); pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

void PreviewWindow::rendererEnded(const QString &reason)
{
    m_watch->stop();
    m_page->setDialogsRefused(false);
    if (m_again && !std::exchange(m_resent, true) && m_loading) {
        watch();
        m_page->show(m_profile->source().pageUrl());
        return;
    }
    m_again = false;
    if (!std::exchange(m_overdue, false))
        fail(reason);
    if (m_loading) {
        m_loading = false;
        emit rendered(false);
    }
}

void PreviewWindow::loaded(bool ok)
{
    // The load the ended renderer gave up is no answer for the page given anew; should that fail
    // too, the watch says so.
    if (!ok && m_again)
        return;
    m_again = false;
    m_heldByCheck = false;
    m_watch->stop();
    m_page->setDialogsRefused(false);
    if (!m_loading)
        return;
    m_loading = false;
    if (ok) {
        m_failure->hide();
        m_view->show();
        if (!m_scroll.isNull())
            runOurs(QStringLiteral("window.scrollTo(%1, %2);").arg(m_scroll.x()).arg(m_scroll.y()));
        // The engine's widget that takes the keys may be new after a restart.
        if (QWidget *keys = m_view->focusProxy())
            keys->installEventFilter(this);
    }
    emit rendered(ok);
}

void PreviewWindow::keepPlace()
{
    // A long page is read in pieces, and each piece painted at the top would show the top for a
    // moment before the scroll at its end: the new page stays hidden (the engine keeps the old
    // picture meanwhile) until it is tall enough for the place, which it takes at once.
    static const QString kName = QStringLiteral("quorta-keep-place");
    QWebEngineScriptCollection &scripts = m_page->scripts();
    for (const QWebEngineScript &old : scripts.find(kName))
        scripts.remove(old);
    if (m_scroll.isNull())
        return;
    QWebEngineScript script;
    script.setName(kName);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral(
        "(function() {"
        "  const x = %1, y = %2;"
        "  const hide = new CSSStyleSheet();"
        "  hide.replaceSync('html { visibility: hidden !important; }');"
        "  document.adoptedStyleSheets = [...document.adoptedStyleSheets, hide];"
        "  let done = false;"
        "  const place = function(last) {"
        "    if (done) return;"
        "    const root = document.documentElement;"
        "    if (!last && (!root || root.scrollHeight < y + window.innerHeight)) return;"
        "    window.scrollTo(x, y);"
        "    document.adoptedStyleSheets = document.adoptedStyleSheets.filter(function(s) { return s !== hide; });"
        "    done = true;"
        "    watch.disconnect();"
        "  };"
        "  const watch = new MutationObserver(function() { place(false); });"
        "  watch.observe(document, { childList: true, subtree: true });"
        "  document.addEventListener('DOMContentLoaded', function() { place(true); });"
        "  window.addEventListener('load', function() { place(true); });"
        "})();")
                              .arg(m_scroll.x())
                              .arg(m_scroll.y()));
    scripts.insert(script);
}

void PreviewWindow::unlistFence()
{
    // The policy's element (PageFence) is not the page's own: once it is in the document its
    // policy holds, and taking the element out again leaves the page's elements counted as in
    // its source (the accessibility check places its findings by them).
    QWebEngineScript script;
    script.setName(QStringLiteral("quorta-unlist-fence"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QStringLiteral(
        "(function() {"
        "  const policy = '%1';"
        "  const take = function() {"
        "    for (const e of document.querySelectorAll('meta[http-equiv=\"Content-Security-Policy\"]')) {"
        "      if (e.getAttribute('content') === policy) { e.remove(); return true; }"
        "    }"
        "    return false;"
        "  };"
        "  if (take()) return;"
        "  const watch = new MutationObserver(function() { if (take()) watch.disconnect(); });"
        "  watch.observe(document, { childList: true, subtree: true });"
        "  document.addEventListener('DOMContentLoaded', function() { watch.disconnect(); });"
        "})();")
                             .arg(QString::fromLatin1(PageFence::kPolicy).replace(QLatin1Char('\''), QStringLiteral("\\'"))));
    m_page->scripts().insert(script);
}

void PreviewWindow::fail(const QString &text)
{
    m_failure->setText(text);
    m_view->hide();
    m_failure->show();
}

void PreviewWindow::runOurs(const QString &script)
{
    // Our scripts see the page's DOM from a world of their own: the page's scripts never see them.
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void PreviewWindow::askSource(const QPoint &at)
{
    // The element's tag names from the root, each with its place among its namesakes, as the
    // source's reading names it; CSS pixels are the view's divided by its zoom.
    const qreal zoom = m_page->zoomFactor() > 0 ? m_page->zoomFactor() : 1;
    const QString script = QStringLiteral(
        "(function() {"
        "  let e = document.elementFromPoint(%1, %2);"
        "  const steps = [];"
        "  for (; e && e.nodeType === 1; e = e.parentElement) {"
        "    const name = e.localName.toLowerCase();"
        "    let n = 1;"
        "    for (let s = e.previousElementSibling; s; s = s.previousElementSibling)"
        "      if (s.localName.toLowerCase() === name) ++n;"
        "    steps.unshift('/' + name + '[' + n + ']');"
        "  }"
        "  return steps.join('');"
        "})();")
                               .arg(at.x() / zoom)
                               .arg(at.y() / zoom);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [this](const QVariant &path) {
        const QString text = path.toString();
        if (!text.isEmpty())
            emit sourceAsked(text);
    });
}

void PreviewWindow::showElement(const QString &name, int ordinal)
{
    // The names come from ElementMarks: letters and digits only.
    runOurs(QStringLiteral("(function() {"
                           "  const e = document.getElementsByTagName('%1')[%2];"
                           "  if (!e) return;"
                           "  const r = e.getBoundingClientRect();"
                           "  if (r.top >= 0 && r.top < window.innerHeight) return;"
                           "  window.scrollTo(window.scrollX, window.scrollY + r.top - window.innerHeight / 5);"
                           "})();")
                .arg(name)
                .arg(ordinal));
}

void PreviewWindow::showTop()
{
    runOurs(QStringLiteral("window.scrollTo(window.scrollX, 0);"));
}

void PreviewWindow::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString PreviewWindow::note() const
{
    return m_note->text();
}

QString PreviewWindow::message() const
{
    return m_status->currentMessage();
}

QString PreviewWindow::failure() const
{
    return m_failure->isHidden() ? QString() : m_failure->text();
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!testAttribute(Qt::WA_DontShowOnScreen) && std::exchange(m_scriptsHeldBack, false))
        emit refreshRequested();
}

void PreviewWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden by the program or closed by the user, not minimised: the page's scripts end; the
    // program renders it again at the next showing.
    if (!event->spontaneous())
        dropPage();
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // F5 is a Text menu key in the main window, whose keys work here too; inside the preview it
    // renders the page instead.
    if (event->type() == QEvent::ShortcutOverride && isRefreshKey(event)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && isRefreshKey(event)) {
        emit refreshRequested();
        return true;
    }
    // The page still gets the click: a link clicked with Ctrl held goes nowhere either way.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && watched == m_view->focusProxy()) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton
            && (event->type() == QEvent::MouseButtonDblClick || (mouse->modifiers() & Qt::ControlModifier)))
            askSource(mouse->position().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorta
