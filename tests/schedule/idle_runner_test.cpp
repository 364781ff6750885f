/*
 * Drives an IdleRunner with steps that count their calls and return whether work is left. A direct
 * runTurn() makes the step count exact, while turns asked for by start() need the event loop,
 * which spinUntil() keeps running. The budget and gate tests put a captured number in place of the
 * clock, so their results don't depend on the machine's speed.
 */
#include "schedule/IdleRunner.h"

#include "schedule/spin.h"

#include <gtest/gtest.h>

namespace quorta {
namespace {

using test::spinUntil;

TEST(IdleRunner, RunsOneStepPerTurnUntilTheWorkIsDone)
{
    int left = 5;
    int steps = 0;
    IdleRunner runner([&] {
        ++steps;
        return --left > 0;
    });
    runner.start();
    EXPECT_EQ(steps, 0) << "nothing runs before the event loop";
    runner.runTurn();
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(runner.isActive());
    ASSERT_TRUE(spinUntil([&] { return left == 0; }));
    EXPECT_EQ(steps, 5);
    EXPECT_FALSE(runner.isActive());
}

// Within a budget the steps go on until it is spent, on a clock that each step moves by 2 ms.
TEST(IdleRunner, StepsFillTheTurnsBudget)
{
    qint64 now = 0;
    int steps = 0;
    IdleRunner runner(
        [&] {
            now += 2;
            ++steps;
            return true;
        },
        5);
    runner.setClock([&] { return now; });
    runner.runTurn();
    // Steps end at 2, 4 and 6 ms: 4 is still under the budget of 5, so a third begins and overruns
    // it.
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(runner.isActive());
    runner.stop();
    EXPECT_FALSE(runner.isActive());
}

TEST(IdleRunner, StopInsideAStepEndsTheWorkAndAStartThereSchedulesATurn)
{
    IdleRunner *self = nullptr;
    int steps = 0;
    bool stopInside = true;
    // Lets the second step call start() once; the third finds 0 here, returns false and leaves the
    // runner at rest.
    int selfStarts = 1;
    IdleRunner runner([&] {
        ++steps;
        if (stopInside)
            self->stop();
        else if (selfStarts-- > 0)
            self->start();
        return stopInside;
    });
    self = &runner;
    runner.runTurn();
    EXPECT_FALSE(runner.isActive()) << "more was asked, but stopped";
    stopInside = false;
    runner.runTurn();
    EXPECT_TRUE(runner.isActive()) << "done, but the step asked for a turn of its own";
    ASSERT_TRUE(spinUntil([&] { return !runner.isActive(); }));
    EXPECT_EQ(steps, 3);
}

// The gate hears how late its turn came and holds the turn back while it answers a wait.
TEST(IdleRunner, GateHoldsTurnsBackAndHearsHowLateTheyCame)
{
    qint64 now = 100;
    int steps = 0;
    IdleRunner runner([&] {
        ++steps;
        return false;
    });
    runner.setClock([&] { return now; });
    std::vector<qint64> lates;
    runner.setGate([&](qint64 late) {
        lates.push_back(late);
        // The size already counts the present call, so the answers are 1, 1 and 0, and the step
        // runs after the third.
        return lates.size() < 3 ? 1 : 0;
    });
    runner.start(0);
    now += 30;
    ASSERT_TRUE(spinUntil([&] { return steps == 1; }));
    ASSERT_EQ(lates.size(), 3u);
    EXPECT_EQ(lates[0], 30);
    EXPECT_EQ(lates[1], -1) << "the clock stood still: the second came before its time";
    EXPECT_FALSE(runner.isActive());
}

} // namespace
} // namespace quorta
