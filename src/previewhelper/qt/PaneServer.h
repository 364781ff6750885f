#pragma once

#include "previewwire/PaneWire.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QShortcut;
class QWindow;

namespace quorta {

class AxeRunner;
class PreviewWindow;

// The helper's side of the pipe: does what the program's messages ask of the preview window and
// tells the program what happens in it.
class PaneServer final : public QObject
{
    Q_OBJECT

public:
    using Send = std::function<void(const QByteArray &bytes)>;

    PaneServer(PreviewWindow &window, Send sender);
    ~PaneServer() override;

    // Bytes read from the program, in any pieces.
    void feed(const QByteArray &bytes);
    // The accessibility check's runner, made at the first check.
    AxeRunner &axe();

signals:
    // The program's stream is out of step: nothing more it says can be read.
    void broken();

private:
    void take(const PaneMessage &message);
    void send(PaneMessage message);
    void place(const PaneMessage &message);
    void setKeys(const QList<QByteArray> &keys);
    void answer();
    // The accessibility check on the page as it is rendered; Audited answers.
    void audit(const QByteArray &run, const QByteArray &options);
    // Whether the window, when shown, is put on the screen or rendered off screen only.
    void onScreen(bool on);

    PreviewWindow &m_window;
    Send m_send;
    PaneReader m_reader;
    QList<QShortcut *> m_keys;
    // The main window as a foreign window, which ours stays above.
    QWindow *m_anchor = nullptr;
    std::unique_ptr<AxeRunner> m_axe; // made at the first check
};

} // namespace quorta
