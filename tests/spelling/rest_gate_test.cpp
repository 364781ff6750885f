// The gate of the spelling's rest: slices after a quiet, none while the window is away.
#include "schedule/IdleRunner.h"
#include "spelling/RestGate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace quorta {
namespace {

// Runs the event loop for ms of real time, or until done() holds.
bool spinFor(int ms, const std::function<bool()> &done = [] { return false; })
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

TEST(RestGate, AnswersByQuietAndWindow)
{
    qint64 now = 10000;
    QuietDetector quiet([&] { return now; });
    RestGate gate(quiet, [&] { return now; });
    quiet.noteInput();
    EXPECT_EQ(gate.wait(0), RestGate::kBeatMs) << "typing: a beat later";
    now += RestGate::kQuietMs;
    EXPECT_EQ(gate.wait(0), 0);
    EXPECT_TRUE(gate.setWindowActive(false));
    EXPECT_FALSE(gate.setWindowActive(false)) << "told once";
    EXPECT_EQ(gate.wait(0), RestGate::kHeld) << "quiet, but the window is away";
    EXPECT_TRUE(gate.setWindowActive(true));
    EXPECT_EQ(gate.wait(0), 0);

    // A large page's rest: a slice, then the pause, then the next.
    gate.setLargePage(true);
    EXPECT_EQ(gate.wait(0), 0);
    EXPECT_EQ(gate.wait(0), RestGate::kLargePauseMs);
    now += 100;
    EXPECT_EQ(gate.wait(0), RestGate::kLargePauseMs - 100);
    now += RestGate::kLargePauseMs - 100;
    EXPECT_EQ(gate.wait(0), 0);
    gate.setLargePage(false);
    EXPECT_EQ(gate.wait(0), 0);
}

// The slices stop while the window is away, the runner asks no more (the processor is free), and
// they go on once it is back.
TEST(RestGate, TheSlicesHoldWhileTheWindowIsAwayAndGoOnWhenItIsBack)
{
    qint64 now = 10000;
    QuietDetector quiet([&] { return now; });
    RestGate gate(quiet);
    int slices = 0;
    int asked = 0;
    IdleRunner runner([&] { return ++slices < 20; });
    runner.setClock([&] { return now; });
    runner.setGate([&](qint64 lateMs) {
        ++asked;
        return gate.wait(lateMs);
    });
    now += RestGate::kQuietMs;
    runner.start();
    ASSERT_TRUE(spinFor(5000, [&] { return slices >= 3; }));

    gate.setWindowActive(false);
    const int before = slices;
    spinFor(50, [&] { return !runner.isActive(); });
    const int askedBefore = asked;
    spinFor(200);
    EXPECT_LE(slices, before + 1) << "at most the turn under way";
    EXPECT_FALSE(runner.isActive());
    EXPECT_EQ(asked, askedBefore) << "held, not polled";

    EXPECT_TRUE(gate.setWindowActive(true));
    runner.start();
    EXPECT_TRUE(spinFor(5000, [&] { return slices == 20; }));
}

} // namespace
} // namespace quorta
