#pragma once

#include <QtGlobal>

namespace quorta {

// When the preview renders the page again: a while after the last change, never while a key
// is being handled, and for a page too large to render at every pause only when the user asks.
class UpdateSchedule
{
public:
    // Quiet time after the last change before the page is rendered again.
    static constexpr int kDelayMs = 300;
    // While a key is being handled the rendering waits this much longer.
    static constexpr int kBusyRetryMs = 50;
    // Above this many characters the preview renders only on request (measured in bench/).
    static constexpr qsizetype kLiveLimit = qsizetype(1) << 20;
    // Above this many characters only the page's start is rendered: beyond it the browser
    // would be busy for seconds.
    static constexpr qsizetype kRenderLimit = qsizetype(2) << 20;

    // A page whose rendering took longer than this would stall the typing at every pause: it
    // too is rendered only on request, until a rendering is quick again.
    static constexpr int kSlowRenderMs = 500;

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

    // The page has been rendered as it is now, in tookMs.
    void rendered(qint64 tookMs)
    {
        m_stale = false;
        m_slow = tookMs > kSlowRenderMs;
    }

    // The shown page is older than the text.
    bool stale() const { return m_stale; }
    // Only the user's request renders this page.
    bool onRequest() const { return !m_live || m_slow; }
    // Because its last rendering was slow rather than because of its size.
    bool slow() const { return m_live && m_slow; }

private:
    qint64 m_lastChange = 0;
    bool m_stale = true;
    bool m_live = true;
    bool m_slow = false;
};

} // namespace quorta
