#include "schedule/IdleRunner.h"

namespace quorta {

IdleRunner::IdleRunner(Step step, int budgetMs, QObject *parent)
    : QObject(parent), m_step(std::move(step)), m_budgetMs(budgetMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_gate) {
            const int wait = m_gate(m_clock() - m_dueAt);
            if (wait > 0)
                arm(wait);
            if (wait != 0)
                return;
        }
        runTurn();
    });
}

void IdleRunner::arm(int delayMs)
{
    m_timer.start(delayMs);
    // How late the timer comes tells whether the loop was free meanwhile.
    m_dueAt = m_clock() + delayMs;
}

void IdleRunner::start(int delayMs)
{
    if (!m_timer.isActive())
        arm(delayMs);
}

void IdleRunner::restart(int delayMs)
{
    arm(delayMs);
}

void IdleRunner::stop()
{
    m_timer.stop();
    m_goOn = false;
}

void IdleRunner::runTurn()
{
    m_goOn = true;
    const qint64 began = m_clock();
    bool more = m_step();
    while (more && m_goOn && m_clock() - began < m_budgetMs)
        more = m_step();
    // A step may have stopped the work, or asked for a turn of its own.
    if (more && m_goOn)
        start(0);
}

} // namespace quorta
