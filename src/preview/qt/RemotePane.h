#pragma once

#include "previewwire/PaneWire.h"
#include "previewwire/qt/PreviewPane.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QAction;
class QProcess;

namespace quorta {

// The preview window in the helper process quorta-vorschau, started at the first showing: each
// call becomes a message on the helper's input, each of its answers a handler's call. Where the
// helper cannot start or ends, a window of our own says why, and the next page starts it again.
class RemotePane final : public QObject, public PreviewPane
{
    Q_OBJECT

public:
    static inline const QString kProgram = QStringLiteral("quorta-vorschau");
    static inline const QString kMissingText = QStringLiteral("Das Vorschauprogramm %1 fehlt.");
    static inline const QString kNotStartedText = QStringLiteral("Das Vorschauprogramm %1 ließ sich nicht starten.");
    static inline const QString kEndedText = QStringLiteral("Das Vorschauprogramm endete unerwartet (Code %1).");
    static inline const QString kCrashedText = QStringLiteral("Das Vorschauprogramm ist abgestürzt.");
    static inline const QString kGarbledText = QStringLiteral("Das Vorschauprogramm antwortete unverständlich.");

    // The helper window's state as it last answered ask().
    struct State
    {
        int answers = 0;
        bool visible = false;
        QString note;
        QString message;
        QString failure;
        QString text; // the rendered page's text
    };

    // Where the helper is looked for: QUORTA_PREVIEW_PROGRAM, beside the program (the build tree),
    // then the installed place.
    static QStringList places();

    using Link = std::function<void(const QByteArray &bytes)>;

    // The helper in a process of its own.
    RemotePane();
    // A helper in this process (the tests' PaneServer), reached through toHelper; it answers
    // through fromHelper().
    explicit RemotePane(Link toHelper);
    ~RemotePane() override;

    void setHandlers(Handlers handlers) override { m_handlers = std::move(handlers); }
    void placeBeside(QWidget *mainWindow) override;
    void show() override;
    void hide() override;
    bool isVisible() const override { return m_visible; }
    void showPage(const QString &docpath, const QByteArray &utf8, PageEncoding encoding) override;
    void showElement(const QString &name, int ordinal) override;
    void showTop() override;
    void setNote(const QString &note) override;
    void audit(quint64 run, const QByteArray &options) override;
    void forgetPage() override;

    // Asks the helper how its window stands; state() has the answer once answers went up.
    void ask();
    const State &state() const { return m_state; }
    // The helper's process id while it runs, else 0.
    qint64 processId() const;
    // The window of our own that says why there is no preview, while there is one.
    QWidget *failure() const { return m_failure; }
    // The bytes the helper wrote, in any pieces.
    void fromHelper(const QByteArray &bytes);
    // The main window's keys handed to the helper, in their order (Key messages count in it).
    QList<QKeySequence> keys() const;

private:
    bool running() const { return m_inProcess ? m_greeted : m_process != nullptr; }
    bool start();
    // What a new helper is told first: where the main window is, its keys, the note.
    void greet();
    void send(const PaneMessage &message);
    void take(const PaneMessage &message);
    void fail(const QString &reason);
    void stop();

    Handlers m_handlers;
    QPointer<QWidget> m_mainWindow;
    QProcess *m_process = nullptr;
    // Where messages go: the helper's input while it runs, or the helper in this process.
    Link m_link;
    bool m_inProcess = false;
    bool m_greeted = false;
    PaneReader m_reader;
    // The main window's keys handed to the helper, in their order, and their actions.
    struct Key
    {
        QPointer<QAction> action;
        QKeySequence sequence;
    };
    QList<Key> m_keys;
    QPointer<QWidget> m_failure;
    QString m_note;
    State m_state;
    bool m_visible = false;
    bool m_rendering = false;
    quint64 m_auditing = 0; // the accessibility check's run under way, 0 for none
};

} // namespace quorta
