#pragma once

#include "schedule/Clock.h"

#include <QObject>

namespace quorta {

// Whether the user is typing: how long since the last input, and whether a key is being handled
// right now. Background work asks it before it takes the event loop's time.
class QuietDetector final : public QObject
{
public:
    explicit QuietDetector(MsClock clock = steadyClock(), QObject *parent = nullptr);

    // A key, a click, a turn of the wheel: the quiet starts again.
    void noteInput();
    // A key press: input, and the key counts as being handled until its handling has returned
    // to the event loop.
    void noteKey();
    // The quiet starts again without input (new work that should wait for a pause too).
    void restart();

    qint64 quietMs() const { return m_clock() - m_lastInput; }
    bool isQuiet(qint64 ms) const { return quietMs() >= ms; }
    // A key is being handled, or a nested event loop (a message box, a menu) runs inside one.
    bool keyBusy() const;

    // A timer meant to come after a pause came lateMs behind its time. The quiet is measured,
    // not only taken from the clock since the last input: a key that takes long (on a long line,
    // its layout) ends long after it began, and the next is likely queued behind it. A beat more
    // than lateLimitMs late with input since the loop was last seen free found the loop busy
    // with that input, and the quiet starts again; a beat on time saw the loop free.
    void beat(qint64 lateMs, qint64 lateLimitMs);

private:
    MsClock m_clock;
    qint64 m_lastInput = 0;
    bool m_inputSinceFree = false;
    bool m_inKey = false;
};

} // namespace quorta
