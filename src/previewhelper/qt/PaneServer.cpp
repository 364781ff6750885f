/*
 * Cuts the program's byte stream into messages, turns each into a call on the preview window or
 * the accessibility check, and sends what the window reports back through the sender. Bytes pass
 * from feed to take, which chooses by the message's kind. Answers that need the renderer come
 * later in callbacks, which hold the server by QPointer in case it has gone by then. A check may
 * leave the window showing off screen, so Show, Hide and the state answer all take account of that
 * attribute.
 */
#include "PaneServer.h"

#include "AxeRunner.h"
#include "PreviewPage.h"
#include "PreviewWindow.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWebEngineScript>
#include <QWindow>

namespace quorta {
namespace {

PageEncoding encodingFrom(qint64 value)
{
    // The number comes off the pipe, so it is matched against the known values instead of being
    // cast; any other number means plain UTF-8.
    switch (value) {
    case qint64(PageEncoding::Windows1252):
        return PageEncoding::Windows1252;
    case qint64(PageEncoding::Utf8WithBom):
        return PageEncoding::Utf8WithBom;
    default:
        return PageEncoding::Utf8;
    }
}

// The names come from the program's element search; anything else would be spliced into a script.
bool isTagName(const QString &name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar c : name) {
        // Only lower-case ASCII letters and digits pass: h1 does, while H1 and my-tag are refused.
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

} // namespace

PaneServer::PaneServer(PreviewWindow &window, Send sender) : m_window(window), m_send(std::move(sender))
{
    connect(&window, &PreviewWindow::closed, this, [this] { send({PaneMessage::Closed, {}}); });
    connect(&window, &PreviewWindow::refreshRequested, this, [this] { send({PaneMessage::Refresh, {}}); });
    connect(&window, &PreviewWindow::unsavedAsked, this, [this] { send({PaneMessage::UnsavedAsked, {}}); });
    connect(&window, &PreviewWindow::sourceAsked, this,
            [this](const QString &path) { send({PaneMessage::Source, {path.toUtf8()}}); });
    connect(&window, &PreviewWindow::rendered, this,
            [this](bool ok) { send({PaneMessage::Rendered, {ok ? "1" : "0"}}); });
}

PaneServer::~PaneServer()
{
    // The wrapper made by fromWinId has no parent, so it is this object's to delete.
    delete m_anchor;
}

void PaneServer::feed(const QByteArray &bytes)
{
    m_reader.feed(bytes);
    // One piece may hold several messages or only part of one, so the loop takes whatever is
    // complete; a partial message waits in the reader for the next call.
    while (const auto message = m_reader.next())
        take(*message);
    if (m_reader.broken())
        emit broken();
}

void PaneServer::send(PaneMessage message)
{
    PaneWire::write(message, m_send);
}

void PaneServer::take(const PaneMessage &message)
{
    switch (message.kind) {
    case PaneMessage::Place:
        place(message);
        break;
    case PaneMessage::Keys:
        setKeys(message.fields);
        break;
    case PaneMessage::Show:
        // Has to come before show: if a check has the window off screen, this hides it and clears
        // the attribute, and the showing that follows is a real one.
        onScreen(true);
        m_window.show();
        break;
    case PaneMessage::Hide:
        // This also ends an off-screen showing left by a check.
        m_window.hide();
        onScreen(true);
        break;
    case PaneMessage::Page:
        // A check still going is answered with this reason before the new page is handed over. Its
        // script may run on until its next pause, so the window is told whether the renderer may
        // still be busy.
        if (m_axe) {
            m_axe->cancel(QStringLiteral("Die Seite wurde inzwischen neu dargestellt."));
            m_window.setHeldByCheck(m_axe->mayHoldRenderer());
        }
        m_window.showPage(message.text(0), message.fields.value(1), encodingFrom(message.number(2)));
        break;
    case PaneMessage::Element:
        // The range is tested on the wide number, since the cast to int below could change a
        // larger one into a different place.
        if (isTagName(message.text(0)) && message.number(1) >= 0 && message.number(1) <= INT_MAX)
            m_window.showElement(message.text(0), int(message.number(1)));
        break;
    case PaneMessage::Top:
        m_window.showTop();
        break;
    case PaneMessage::Note:
        m_window.setNote(message.text(0));
        break;
    case PaneMessage::Ask:
        answer();
        break;
    case PaneMessage::Audit:
        audit(message.fields.value(0), message.fields.value(1));
        break;
    case PaneMessage::Forget:
        m_window.forgetPage();
        break;
    default:
        // The helper's own kinds never come this way.
        break;
    }
}

void PaneServer::audit(const QByteArray &run, const QByteArray &options)
{
    // Called for its effect: it makes the runner if there is none, so m_axe can be used below.
    axe();
    // A hidden preview renders off screen for the check: colours and what covers what need the
    // page laid out in a window.
    if (!m_window.isVisible()) {
        onScreen(false);
        m_window.show();
    }
    QPointer<PaneServer> self(this);
    // The callback may run before this call returns, for instance when the options are unreadable.
    // The program's run goes back unchanged, so that answers can be told apart: a check given up
    // for this one is answered first, under its own run.
    m_axe->run(options, [self, run](bool ok, const QByteArray &answer) {
        if (self)
            self->send({PaneMessage::Audited, {run, ok ? "1" : "0", answer}});
    });
}

AxeRunner &PaneServer::axe()
{
    if (!m_axe)
        m_axe = std::make_unique<AxeRunner>(m_window.page());
    return *m_axe;
}

void PaneServer::onScreen(bool on)
{
    // The attribute is the opposite of on, so equal values mean there is nothing to change and a
    // visible window stays up. Otherwise the window ends up hidden, and the caller has to show it.
    if (m_window.testAttribute(Qt::WA_DontShowOnScreen) == !on)
        return;
    // The attribute takes effect at the next showing.
    if (m_window.isVisible())
        m_window.hide();
    m_window.setAttribute(Qt::WA_DontShowOnScreen, !on);
}

void PaneServer::place(const PaneMessage &message)
{
    const auto id = WId(message.number(0));
    // Only X windows can be named across processes.
    if (id && !m_anchor && QGuiApplication::platformName() == QLatin1String("xcb")) {
        m_anchor = QWindow::fromWinId(id);
        // Asking for the id creates the native window; before that windowHandle may be null, and
        // there would be nothing to set the parent on.
        m_window.winId();
        if (m_anchor && m_window.windowHandle())
            m_window.windowHandle()->setTransientParent(m_anchor);
    }
    const QPoint centre(int(message.number(1)), int(message.number(2)));
    const QScreen *screen = QGuiApplication::screenAt(centre);
    // screenAt gives null for a point that lies on no screen.
    m_window.placeOn(screen ? screen : QGuiApplication::primaryScreen());
}

void PaneServer::setKeys(const QList<QByteArray> &keys)
{
    // The old shortcuts go first: two with the same keys in one window would be ambiguous, and
    // activated would not be emitted.
    qDeleteAll(m_keys);
    m_keys.clear();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QKeySequence sequence = QKeySequence::fromString(QString::fromUtf8(keys[i]), QKeySequence::PortableText);
        if (sequence.isEmpty())
            continue;
        // As in the main window: the window's widget that has the keys is asked first, so the
        // page keeps what it takes itself (copying its selection).
        auto *shortcut = new QShortcut(sequence, &m_window);
        shortcut->setContext(Qt::WindowShortcut);
        // The number sent is the place in the program's list, not in m_keys: with F5, an empty
        // entry and F6, the key F6 reports 2 although it is the second shortcut made.
        connect(shortcut, &QShortcut::activated, this,
                [this, i] { send({PaneMessage::Key, {QByteArray::number(i)}}); });
        m_keys << shortcut;
    }
}

void PaneServer::answer()
{
    // A window rendering off screen for a check counts as hidden here.
    const bool visible = m_window.isVisible() && !m_window.testAttribute(Qt::WA_DontShowOnScreen);
    const QString note = m_window.note();
    const QString message = m_window.message();
    const QString failure = m_window.failure();
    // A window that shows why there is no page has no renderer to ask.
    if (!failure.isEmpty()) {
        send({PaneMessage::State, {visible ? "1" : "0", note.toUtf8(), message.toUtf8(), failure.toUtf8(), {}}});
        return;
    }
    QPointer<PaneServer> self(this);
    m_window.page().runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                  QWebEngineScript::ApplicationWorld, [=](const QVariant &text) {
                                      // The flag and the three texts are those of the moment of
                                      // asking; only the page's text is fetched later.
                                      if (self)
                                          self->send({PaneMessage::State,
                                                      {visible ? "1" : "0", note.toUtf8(), message.toUtf8(),
                                                       failure.toUtf8(), text.toString().toUtf8()}});
                                  });
}

} // namespace quorta
