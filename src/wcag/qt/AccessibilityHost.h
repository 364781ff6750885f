#pragma once

#include "platform/Profile.h"
#include "platform/ProfileSwitch.h"
#include "schedule/Worker.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;

namespace quorta {

class Buffer;
class CheckHost;
class PreviewHost;

// The accessibility check in the main window: after each rendering of the preview (off screen
// while the preview is hidden) when "Seite laufend auf Barrierefreiheit prüfen" is on, and once
// for "Barrierefreiheit prüfen"; axe-core runs in the preview's helper, its result is read and
// placed in the rendered text on a worker, and the findings go to the Fehlerliste.
class AccessibilityHost final : public QObject
{
    Q_OBJECT

public:
    // Off until switched on.
    static inline const ProfileSwitch kRunningSwitch{QStringLiteral("Quorta"), QStringLiteral("BarrierefreiheitLaufendPruefen"), false};

    // With the running check on, the helper starts this long after the main window is made.
    static constexpr int kStartDelayMs = 1000;

    AccessibilityHost(PreviewHost &preview, Buffer &buffer, CheckHost &list, Profile &profile, QAction *running);
    ~AccessibilityHost() override;

    // Barrierefreiheit prüfen: renders and checks the page now, and opens the list.
    void checkNow();
    // Seite laufend auf Barrierefreiheit prüfen: on or off, remembered in the profile.
    void toggleRunning();
    bool isRunning() const { return m_running; }

private:
    void rendered(bool ok, quint64 revision);
    void audited(quint64 run, bool ok, const QByteArray &answer);
    void fail(const QString &reason);

    PreviewHost &m_preview;
    Buffer &m_buffer;
    CheckHost &m_list;
    Profile &m_profile;
    QPointer<QAction> m_runningEntry;
    bool m_running = false;
    bool m_wanted = false; // the command's check, at the next rendering
    quint64 m_run = 0;
    quint64 m_revision = 0; // of the rendered text under check
    QString m_text;
    Worker m_worker;
};

} // namespace quorta
