#pragma once

#include "schedule/Clock.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace quorta {

// Runs background work on the GUI thread in slices between keys: one turn of the event loop at
// a time, each within a budget, until the work says it is done. A gate, when set, may hold a
// turn back (the user is typing); a feature keeps its own sizes and times and hands them in.
class IdleRunner final : public QObject
{
public:
    // One step of the work; true while more remains.
    using Step = std::function<bool()>;
    // Asked before each turn with how late it came (ms past the time it was due): 0 lets the
    // turn run, more holds it back that long and asks again then, less than 0 holds the work
    // until the next start().
    using Gate = std::function<int(qint64 lateMs)>;

    // budgetMs: steps are run one after another within a turn while they take less than this
    // in all; 0 runs one step per turn (a step that keeps its own budget, in time or in bytes).
    explicit IdleRunner(Step step, int budgetMs = 0, QObject *parent = nullptr);

    void setGate(Gate gate) { m_gate = std::move(gate); }
    // For the tests: the clock that measures the budget and how late a turn comes.
    void setClock(MsClock clock) { m_clock = std::move(clock); }

    // The next turn in delayMs; one already due keeps its time.
    void start(int delayMs = 0);
    // The next turn in delayMs, whatever was due before.
    void restart(int delayMs = 0);
    // No more turns, not even the one that a step running now would ask for.
    void stop();
    bool isActive() const { return m_timer.isActive(); }

    // Runs one turn now (for tests and for a caller that must not wait).
    void runTurn();

private:
    void arm(int delayMs);

    Step m_step;
    int m_budgetMs;
    Gate m_gate;
    MsClock m_clock = steadyClock();
    QTimer m_timer;
    qint64 m_dueAt = 0;
    bool m_goOn = false;
};

} // namespace quorta
