#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QWebEnginePage;

namespace quorta {

// Runs axe-core, the accessibility engine, on the page the preview shows, in the world of our own
// scripts: the page's scripts never see it, and it runs whether the page's own JavaScript is on or
// off. axe and its German texts are read from beside the helper (the build) or from where the
// package installs them, once, at the first run; a page gets them at its first check.
class AxeRunner final : public QObject
{
    Q_OBJECT

public:
    // A run that takes longer is given up.
    static constexpr int kTimeoutMs = 10000;
    // How often the run's end is looked for.
    static constexpr int kPollMs = 25;

    // The answer: the result as JSON (axe's own, each node with the "path" of its element), or
    // the German reason why there is none.
    using Done = std::function<void(bool ok, const QByteArray &resultOrReason)>;

    explicit AxeRunner(QWebEnginePage &page);

    // Checks the page as it stands with axe.run(document, options). A run still going is given
    // up for this one (its answer says so).
    void run(const QByteArray &options, Done done);
    bool isRunning() const { return bool(m_done); }
    // A run given up may still keep the renderer busy in its current step until it pauses.
    bool mayHoldRenderer() const { return m_holding; }
    // How long a run may take (kTimeoutMs unless set).
    void setTimeoutMs(int ms) { m_timeout.setInterval(ms); }
    // Gives the run up with that reason (the page is rendered anew, say).
    void cancel(const QString &reason);
    // The folder axe was read from, empty until found.
    static QString axeFolder();

private:
    void prepare(const QByteArray &options, quint64 run);
    void start(const QByteArray &options, quint64 run);
    void poll(quint64 run);
    void finish(bool ok, const QByteArray &resultOrReason);
    bool load();

    QWebEnginePage &m_page;
    QByteArray m_axe; // the engine and its configuration with the German locale
    QString m_missing;
    Done m_done;
    quint64 m_run = 0;
    bool m_holding = false;
    QTimer m_timeout;
};

} // namespace quorta
