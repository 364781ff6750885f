#pragma once

#include "schedule/QuietDetector.h"

namespace quorta {

// When the spelling of the page's rest (what is not on screen) may take its next slice: after a
// quiet without input, and only while the window is active and not minimised. A page of 100 MB
// takes seconds of slices; a window in the background or minimised holds them back, and the
// processor is free, until it is active again.
class RestGate
{
public:
    // The quiet after input before the rest goes on; a beat this often measures it, and a beat
    // this much behind its time found the loop busy.
    static constexpr int kQuietMs = 250;
    static constexpr int kBeatMs = 50;
    static constexpr int kLateMs = 25;
    // The answer that holds the slices until the window is active again (IdleRunner's gate).
    static constexpr int kHeld = -1;

    // The pause after each slice of a large page's rest: a slice of 10 ms in 200, a twentieth of
    // a core. Its rest (100 MB take 4 s of slices) then costs what a page nobody reads at once
    // should, and the processor is free for all else.
    static constexpr int kLargePauseMs = 190;

    explicit RestGate(QuietDetector &quiet, MsClock clock = steadyClock()) : m_quiet(quiet), m_clock(std::move(clock)) {}

    // Active and not minimised; true until told otherwise. True when that changed.
    bool setWindowActive(bool active);
    bool windowActive() const { return m_active; }
    // A large page's rest goes at a slow pace, a slice after each pause.
    void setLargePage(bool large) { m_large = large; }

    // Asked before each slice, lateMs behind its time: 0 runs it, kBeatMs asks again after a
    // beat (or what is left of a large page's pause), kHeld waits for the window.
    int wait(qint64 lateMs);

private:
    QuietDetector &m_quiet;
    MsClock m_clock;
    bool m_active = true;
    bool m_large = false;
    qint64 m_nextAt = 0;
};

} // namespace quorta
