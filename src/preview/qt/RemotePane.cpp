/*
 * Runs the preview in a helper process and stands for it in the editor. Calls become messages that
 * send() writes to the helper's input; its output goes through fromHelper() to take(), which calls
 * the handlers. start() finds and launches the program, and greet() tells it what this side
 * remembers, so a new helper can take over from one that ended. Failures meet in fail(), which
 * drops the process, puts the reason in a window of its own and answers a rendering or audit still
 * waiting. m_visible, m_rendering and m_auditing have to be set before start(), since greet() or
 * fail() may read them inside it.
 */
#include "RemotePane.h"

#include "previewwire/PreviewPlace.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace quorta {
namespace {

// Stands in for the preview while the helper cannot run; the editor goes on.
class FailedPane final : public QWidget
{
public:
    FailedPane(QWidget *parent, std::function<void()> closed) : QWidget(parent, Qt::Tool), m_closed(std::move(closed))
    {
        setObjectName(QStringLiteral("preview"));
        setWindowTitle(PreviewPane::kCaption);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("failure"));
        m_text->setWordWrap(true);
        m_text->setAlignment(Qt::AlignCenter);
        m_text->setMargin(24);
        (new QVBoxLayout(this))->addWidget(m_text);
    }

    void setReason(const QString &reason) { m_text->setText(PreviewPane::kFailedText.arg(reason)); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        QWidget::closeEvent(event);
        // Called without a test, so the constructor has to be given a callable function. Hiding
        // the window does not come this way.
        m_closed();
    }

private:
    QLabel *m_text;
    std::function<void()> m_closed;
};

// F5 inside the preview renders the page there; every other key of the main window works in it.
const QKeySequence kRefreshKey(Qt::Key_F5);

const QScreen *screenOf(const QWidget *mainWindow)
{
    return mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
}

} // namespace

QStringList RemotePane::places()
{
    QStringList places;
    // A chosen path that start() cannot use does not end the search; the other places are tried
    // after it.
    if (const QString chosen = qEnvironmentVariable("QUORTA_PREVIEW_PROGRAM"); !chosen.isEmpty())
        places << chosen;
    const QDir program(QCoreApplication::applicationDirPath());
    places << program.filePath(kProgram)
           << QDir::cleanPath(program.filePath(QStringLiteral(QUORTA_HELPER_FROM_PROGRAM "/") + kProgram));
    return places;
}

RemotePane::RemotePane() = default;

RemotePane::RemotePane(Link toHelper) : m_link(std::move(toHelper)), m_inProcess(true) {}

RemotePane::~RemotePane()
{
    stop();
    // Its parent is the main window, not this pane, so it could otherwise outlive the pane and
    // call back into it.
    delete m_failure.data();
}

void RemotePane::placeBeside(QWidget *mainWindow)
{
    m_mainWindow = mainWindow;
    m_keys.clear();
    if (!mainWindow)
        return;
    // The index in m_keys is what the helper sends back for a key, so placeBeside() belongs before
    // the start: a running helper keeps the list it was greeted with. An action with two shortcuts
    // takes two entries, and either index triggers it.
    for (QAction *action : mainWindow->findChildren<QAction *>()) {
        if (action->shortcutContext() == Qt::WidgetShortcut || action->shortcutContext() == Qt::WidgetWithChildrenShortcut)
            continue;
        for (const QKeySequence &key : action->shortcuts()) {
            if (!key.isEmpty() && key != kRefreshKey && m_keys.size() < 255)
                m_keys.append({action, key});
        }
    }
}

qint64 RemotePane::processId() const
{
    return m_process ? m_process->processId() : 0;
}

QList<QKeySequence> RemotePane::keys() const
{
    QList<QKeySequence> keys;
    for (const Key &key : m_keys)
        keys << key.sequence;
    return keys;
}

bool RemotePane::start()
{
    if (m_inProcess) {
        greet();
        return true;
    }
    stop();
    QString program;
    for (const QString &place : places()) {
        if (const QFileInfo file(place); file.isFile() && file.isExecutable()) {
            program = place;
            break;
        }
    }
    if (program.isEmpty()) {
        fail(kMissingText.arg(kProgram));
        return false;
    }
    // Half a message left from an earlier helper must not run into the new one's first bytes.
    m_reader = PaneReader();
    auto *process = new QProcess(this);
    // Set before the process starts, because a failed start may be signalled inside that call, and
    // the slots heed only the current process.
    m_process = process;
    // The helper's and the web engine's own messages go where ours go.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (process == m_process)
            fromHelper(process->readAllStandardOutput());
    });
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        if (process == m_process)
            fail(status == QProcess::CrashExit ? kCrashedText : kEndedText.arg(code));
    });
    // Other errors are left to finished(), which a program that never started does not emit.
    connect(process, &QProcess::errorOccurred, this, [this, process, program](QProcess::ProcessError error) {
        if (process == m_process && error == QProcess::FailedToStart)
            fail(kNotStartedText.arg(QDir::toNativeSeparators(program)));
    });
    // Written as the pipe takes it, from the event loop: the program never waits for the helper.
    m_link = [process](const QByteArray &bytes) { process->write(bytes); };
    process->start(program, {});
    // True when fail() has already run inside the call above and taken the process away.
    if (m_process != process)
        return false;
    if (m_failure)
        m_failure->hide();
    greet();
    return true;
}

void RemotePane::greet()
{
    m_greeted = true;
    // The main window as an X window, so that the helper's stays above it, and its screen.
    QWidget *main = m_mainWindow;
    // The window's number is sent only under X11; elsewhere 0 goes out. The screen is told by its
    // centre: one of 1920 by 1080 that begins at x 1920 and y 0 gives 2879 and 539.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const QScreen *screen = screenOf(main);
    const QPoint centre = screen ? screen->geometry().center() : QPoint();
    send({PaneMessage::Place, {QByteArray::number(quint64(main && x11 ? main->winId() : 0)),
                               QByteArray::number(centre.x()), QByteArray::number(centre.y())}});
    QList<QByteArray> keys;
    for (const Key &key : std::as_const(m_keys))
        keys << key.sequence.toString(QKeySequence::PortableText).toUtf8();
    send({PaneMessage::Keys, keys});
    if (!m_note.isEmpty())
        send({PaneMessage::Note, {m_note.toUtf8()}});
    // show() sets m_visible before start(), so this is also how the first showing reaches the
    // helper.
    if (m_visible)
        send({PaneMessage::Show, {}});
}

void RemotePane::stop()
{
    // Cleared first and then disconnected, so that this wanted end is not reported by fail(). The
    // waits below block the caller, for about three seconds at worst.
    QProcess *process = std::exchange(m_process, nullptr);
    if (!process)
        return;
    m_link = nullptr;
    process->disconnect(this);
    // The end of its input ends the helper; it gets a moment to close the web engine.
    process->closeWriteChannel();
    if (!process->waitForFinished(2000)) {
        process->kill();
        process->waitForFinished(1000);
    }
    delete process;
}

void RemotePane::send(const PaneMessage &message)
{
    // Without a link the message is dropped; a later helper learns only what greet() repeats.
    if (m_link)
        PaneWire::write(message, m_link);
}

void RemotePane::fail(const QString &reason)
{
    // May run inside one of the process's own signals, so unlike stop() it neither waits nor
    // deletes at once.
    if (QProcess *process = std::exchange(m_process, nullptr)) {
        m_link = nullptr;
        process->disconnect(this);
        process->kill();
        // Reaped once it has ended.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        if (process->state() == QProcess::NotRunning)
            process->deleteLater();
    }
    if (!m_failure) {
        m_failure = new FailedPane(m_mainWindow, [this] {
            m_visible = false;
            if (m_handlers.closed)
                m_handlers.closed();
        });
        // Where the helper's window first stood.
        if (const QScreen *screen = screenOf(m_mainWindow))
            m_failure->setGeometry(previewPlace(screen->availableGeometry()));
    }
    static_cast<FailedPane *>(m_failure.data())->setReason(reason);
    // A failure while rendering hidden opens no window; the reason waits for the next show().
    if (m_visible)
        m_failure->show();
    // Taken out by the exchange, so a run is not answered twice; 0 means that none waits. The
    // answer is queued because audit() may still be on the stack.
    if (const quint64 run = std::exchange(m_auditing, 0)) {
        QMetaObject::invokeMethod(this, [this, run, reason] {
            if (m_handlers.audited)
                m_handlers.audited(run, false, reason.toUtf8());
        }, Qt::QueuedConnection);
    }
    if (std::exchange(m_rendering, false)) {
        // Never inside the call that handed the page over: the host counts it as started first.
        QMetaObject::invokeMethod(this, [this] {
            if (m_handlers.rendered)
                m_handlers.rendered(false);
        }, Qt::QueuedConnection);
    }
}

void RemotePane::show()
{
    m_visible = true;
    // An earlier failure is shown again without a new try; the next showPage() or audit() makes
    // one.
    if (running())
        send({PaneMessage::Show, {}});
    else if (!m_failure)
        start();
    else
        m_failure->show();
}

void RemotePane::hide()
{
    m_visible = false;
    send({PaneMessage::Hide, {}});
    if (m_failure)
        m_failure->hide();
}

void RemotePane::showPage(const QString &docpath, const QByteArray &utf8, PageEncoding encoding)
{
    // Set before start(), so that a fail() inside it finds a rendering to answer for.
    m_rendering = true;
    // A helper that ended is started again for the next page; where it cannot start, fail() has
    // said why and answers for the rendering.
    if (!running() && !start())
        return;
    send({PaneMessage::Page, {docpath.toUtf8(), utf8, QByteArray::number(int(encoding))}});
}

void RemotePane::audit(quint64 run, const QByteArray &options)
{
    m_auditing = run;
    if (!running() && !start())
        return;
    send({PaneMessage::Audit, {QByteArray::number(run), options}});
}

void RemotePane::showElement(const QString &name, int ordinal)
{
    send({PaneMessage::Element, {name.toUtf8(), QByteArray::number(ordinal)}});
}

void RemotePane::showTop()
{
    send({PaneMessage::Top, {}});
}

void RemotePane::setNote(const QString &note)
{
    // Kept for a helper started later, which gets it from greet().
    m_note = note;
    send({PaneMessage::Note, {note.toUtf8()}});
}

void RemotePane::forgetPage()
{
    send({PaneMessage::Forget, {}});
}

void RemotePane::ask()
{
    send({PaneMessage::Ask, {}});
}

void RemotePane::fromHelper(const QByteArray &bytes)
{
    m_reader.feed(bytes);
    // The bytes need not arrive in whole messages: one read may end in the middle of one or bring
    // several. Those already complete are taken before a broken stream is reported.
    while (const auto message = m_reader.next())
        take(*message);
    if (m_reader.broken())
        fail(kGarbledText);
}

void RemotePane::take(const PaneMessage &message)
{
    switch (message.kind) {
    case PaneMessage::Closed:
        m_visible = false;
        if (m_handlers.closed)
            m_handlers.closed();
        break;
    case PaneMessage::Refresh:
        if (m_handlers.refreshRequested)
            m_handlers.refreshRequested();
        break;
    case PaneMessage::Rendered:
        // Cleared before the handler, which may hand over the next page at once and so set it
        // again.
        m_rendering = false;
        if (m_handlers.rendered)
            m_handlers.rendered(message.number(0) == 1);
        break;
    case PaneMessage::UnsavedAsked:
        if (m_handlers.unsavedAsked)
            m_handlers.unsavedAsked();
        break;
    case PaneMessage::Source:
        if (m_handlers.sourceAsked)
            m_handlers.sourceAsked(message.text(0));
        break;
    // An index outside the list gives an entry without an action, and nothing is triggered.
    case PaneMessage::Key:
        // From the event loop, as a key of the main window would: the command may end this pane.
        if (QAction *action = m_keys.value(message.number(0)).action; action && action->isEnabled())
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
        break;
    case PaneMessage::Audited:
        // If run 5 was asked for while 4 was out, the answer to 4 is passed on but 5 stays marked,
        // so a failure still answers it.
        if (quint64(message.number(0)) == m_auditing)
            m_auditing = 0;
        if (m_handlers.audited)
            m_handlers.audited(quint64(message.number(0)), message.number(1) == 1, message.fields.value(2));
        break;
    case PaneMessage::State:
        // The count grows with each answer, so whoever called ask() can tell a new one from an old
        // one with the same contents.
        m_state = {m_state.answers + 1, message.number(0) == 1, message.text(1), message.text(2), message.text(3),
                   message.text(4)};
        break;
    default:
        break;
    }
}

} // namespace quorta
