/*
 * Steps a fake clock by hand to check when QuietDetector calls the user quiet, and which late
 * beats set that time back to zero. The key test uses the detector's default clock and the real
 * event loop instead.
 */
#include "schedule/QuietDetector.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace quorta {
namespace {

struct FakeClock
{
    qint64 now = 1000;
    // The lambda keeps a pointer to this object, so the FakeClock must outlive the detector and
    // must not be moved or copied in between.
    MsClock clock() { return [this] { return now; }; }
};

TEST(QuietDetector, QuietGrowsUntilInputOrRestart)
{
    FakeClock time;
    QuietDetector quiet(time.clock());
    time.now += 240;
    EXPECT_FALSE(quiet.isQuiet(250));
    // The total is now exactly 250, so reaching the limit already counts as quiet.
    time.now += 10;
    EXPECT_TRUE(quiet.isQuiet(250));
    quiet.noteInput();
    EXPECT_EQ(quiet.quietMs(), 0);
    time.now += 300;
    quiet.restart();
    EXPECT_FALSE(quiet.isQuiet(1));
}

// A late beat restarts the quiet only when input came since the loop was last seen free; a beat
// on time sees it free.
TEST(QuietDetector, LateBeatWithInputSinceFreeRestartsTheQuiet)
{
    struct Case
    {
        bool input;
        bool onTimeBeatFirst;
        qint64 lateMs;
        bool restarted;
    };
    const Case cases[] = {
        {true, false, 26, true},  {true, false, 25, false}, {false, false, 200, false},
        {true, true, 200, false}, {true, false, 0, false},
    };
    for (const Case &c : cases) {
        FakeClock time;
        QuietDetector quiet(time.clock());
        if (c.input)
            quiet.noteInput();
        // Without this step quietMs() would be 0 in every case, restarted or not.
        time.now += 100;
        if (c.onTimeBeatFirst)
            quiet.beat(0, 25);
        quiet.beat(c.lateMs, 25);
        EXPECT_EQ(quiet.quietMs() == 0, c.restarted) << c.input << c.onTimeBeatFirst << c.lateMs;
    }
}

TEST(QuietDetector, KeyIsBusyUntilItsHandlingReturnsToTheLoop)
{
    QuietDetector quiet;
    EXPECT_FALSE(quiet.keyBusy());
    quiet.noteKey();
    quiet.noteKey();
    EXPECT_TRUE(quiet.keyBusy());
    EXPECT_EQ(quiet.quietMs(), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(quiet.keyBusy());
}

} // namespace
} // namespace quorta
