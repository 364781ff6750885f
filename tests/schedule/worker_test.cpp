#include "schedule/Worker.h"

#include "schedule/spin.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace quorta {
namespace {

using test::spinUntil;

// A job that waits until the test lets it end.
struct Latch
{
    std::atomic<bool> started = false;
    std::atomic<bool> open = false;
    void wait()
    {
        started = true;
        while (!open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST(Worker, RunsOffTheGuiThreadAndDeliversOnIt)
{
    Worker worker;
    QThread *jobThread = nullptr;
    QThread *deliveryThread = nullptr;
    std::unique_ptr<int> got;
    worker.run(
        [&] {
            jobThread = QThread::currentThread();
            return std::make_unique<int>(42);
        },
        [&](std::unique_ptr<int> result) {
            deliveryThread = QThread::currentThread();
            got = std::move(result);
        });
    EXPECT_TRUE(worker.isBusy());
    ASSERT_TRUE(spinUntil([&] { return !worker.isBusy(); }));
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, 42);
    EXPECT_NE(jobThread, QThread::currentThread());
    EXPECT_EQ(deliveryThread, QThread::currentThread());
}

// While the first job runs, a second waits and gives way to a third: only the newest is heard.
TEST(Worker, OutdatedResultsAreDroppedAndWaitingJobsReplaced)
{
    Worker worker;
    Latch latch;
    std::vector<int> ran;
    std::vector<int> heard;
    const auto job = [&](int n) {
        return [&, n] {
            if (n == 1)
                latch.wait();
            ran.push_back(n);
            return n;
        };
    };
    const auto hear = [&](int n) { heard.push_back(n); };
    worker.run(job(1), hear);
    ASSERT_TRUE(spinUntil([&] { return latch.started.load(); }));
    worker.run(job(2), hear);
    worker.run(job(3), hear);
    latch.open = true;
    ASSERT_TRUE(spinUntil([&] { return !worker.isBusy(); }));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(heard, (std::vector<int>{3}));
}

TEST(Worker, CancelDropsTheResultUnderWay)
{
    Worker worker;
    bool heard = false;
    worker.run([] { return 1; }, [&](int) { heard = true; });
    worker.cancel();
    EXPECT_FALSE(worker.isBusy());
    // A second job, run after the first on the same thread, marks when the first is over.
    bool second = false;
    worker.run([] { return 2; }, [&](int) { second = true; });
    ASSERT_TRUE(spinUntil([&] { return second; }));
    EXPECT_FALSE(heard);
}

// Its end waits for the job under way, and the result goes unheard.
TEST(Worker, EndsWhileAJobRuns)
{
    auto worker = std::make_unique<Worker>();
    Latch latch;
    bool heard = false;
    bool finished = false;
    worker->run(
        [&] {
            latch.wait();
            finished = true;
            return 1;
        },
        [&](int) { heard = true; });
    ASSERT_TRUE(spinUntil([&] { return latch.started.load(); }));
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        latch.open = true;
    });
    worker.reset();
    EXPECT_TRUE(finished);
    QCoreApplication::processEvents();
    EXPECT_FALSE(heard);
    opener.join();
}

// On a shared lane its end waits for nothing: the job ends later, unheard, and the lane goes on.
TEST(Worker, OnASharedLaneEndsWithoutWaiting)
{
    WorkLane lane(QStringLiteral("shared"));
    Latch latch;
    bool heard = false;
    std::atomic<bool> finished = false;
    auto worker = std::make_unique<Worker>(lane);
    worker->run(
        [&] {
            latch.wait();
            finished = true;
            return 1;
        },
        [&](int) { heard = true; });
    ASSERT_TRUE(spinUntil([&] { return latch.started.load(); }));
    worker.reset();
    EXPECT_FALSE(finished);
    latch.open = true;
    Worker next(lane);
    int got = 0;
    next.run([] { return 2; }, [&](int n) { got = n; });
    ASSERT_TRUE(spinUntil([&] { return got == 2; }));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(heard);
}

} // namespace
} // namespace quorta
