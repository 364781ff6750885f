#pragma once

#include "text/PageLimits.h"

#include <QtGlobal>

namespace quorta {

// When the preview renders the page again: a while after the last change, never while a key
// is being handled, never two renderings at once (a newer text waits for the one running and
// then replaces it), and for a page too large to render at every pause only when the user asks.
class UpdateSchedule
{
public:
    // Quiet time after the last change before the page is rendered again.
    static constexpr int kDelayMs = 300;
    // While a key is being handled the rendering waits this much longer.
    static constexpr int kBusyRetryMs = 50;
    // Above this many bytes the preview renders only on request (see PageLimits.h).
    static constexpr qsizetype kLiveLimit = qsizetype(pageLimits::kLivePreviewBytes);

    static bool isLive(qsizetype length) { return length <= kLiveLimit; }

    // What the window does next.
    struct Step
    {
        enum Kind { Idle, Wait, Render } kind = Idle;
        int waitMs = 0;
    };

    // The text changed at nowMs; its length decides between live and on-request rendering (a
    // change may be reported before it lands: the length is checked again when the time is up).
    // The result says whether to start the timer (Wait) or not (Idle).
    Step changed(qint64 nowMs, qsizetype length);

    // The timer ran out at nowMs over a text of that length; keyBusy while a key is being handled.
    Step due(qint64 nowMs, qsizetype length, bool keyBusy);

    // The window has been shown over a text of that length; what it shows may be old.
    Step shown(qsizetype length, bool keyBusy);

    // The window dropped what it showed (hidden: the page's scripts end): the next showing
    // renders the page again, also one that otherwise waits for the user's request.
    void dropped()
    {
        m_stale = true;
        m_dropped = true;
    }

    // The user asked for a rendering (F5): now, or once the one running has finished.
    Step requested();

    // The text as it is now has been handed to the renderer.
    void started()
    {
        m_stale = false;
        m_rendering = true;
        m_requested = false;
        m_dropped = false;
    }

    // The renderer is done with the text handed over (ok false: it failed or its process ended,
    // so the page is rendered again at the next update).
    Step finished(qint64 nowMs, qsizetype length, bool keyBusy, bool ok);

    // The shown page is older than the text.
    bool stale() const { return m_stale; }
    // A rendering is running.
    bool rendering() const { return m_rendering; }
    // Only the user's request renders this page.
    bool onRequest() const { return !m_live; }

private:
    qint64 m_lastChange = 0;
    bool m_stale = true;
    bool m_live = true;
    bool m_rendering = false;
    bool m_requested = false;
    bool m_dropped = false;
};

} // namespace quorta
