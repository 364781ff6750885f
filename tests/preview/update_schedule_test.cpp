#include "preview/UpdateSchedule.h"

#include <gtest/gtest.h>

using namespace quorta;

namespace {

using Step = UpdateSchedule::Step;
constexpr int kDelay = UpdateSchedule::kDelayMs;
constexpr qsizetype kSmall = 100'000;
// One past the limit: a page of exactly kLiveLimit still follows the typing, as
// ALargePageWaitsForTheRequest checks.
constexpr qsizetype kLarge = UpdateSchedule::kLiveLimit + 1;

bool renders(Step s)
{
    return s.kind == Step::Render;
}

TEST(UpdateSchedule, RendersOnlyAfterTheQuietTime)
{
    UpdateSchedule s;
    const Step first = s.changed(1000, kSmall);
    EXPECT_EQ(first.kind, Step::Wait);
    EXPECT_EQ(first.waitMs, kDelay);
    // Typing goes on: the timer that ran out waits for the rest of the quiet time.
    s.changed(1200, kSmall);
    // The timer set at 1000 runs out at 1000 + kDelay, but the change at 1200 moved the end to
    // 1200 + kDelay, so 200 ms are left.
    const Step early = s.due(1000 + kDelay, kSmall, false);
    EXPECT_EQ(early.kind, Step::Wait);
    EXPECT_EQ(early.waitMs, 200);
    EXPECT_TRUE(renders(s.due(1200 + kDelay, kSmall, false)));
    s.started();
    EXPECT_EQ(s.finished(1600, kSmall, false, true).kind, Step::Idle);
    EXPECT_EQ(s.due(5000, kSmall, false).kind, Step::Idle);
}

TEST(UpdateSchedule, NeverWhileAKeyIsBeingHandled)
{
    UpdateSchedule s;
    s.changed(0, kSmall);
    const Step busy = s.due(kDelay, kSmall, true);
    EXPECT_EQ(busy.kind, Step::Wait);
    EXPECT_EQ(busy.waitMs, UpdateSchedule::kBusyRetryMs);
    EXPECT_EQ(s.shown(kSmall, true).kind, Step::Wait);
    EXPECT_TRUE(renders(s.due(kDelay + UpdateSchedule::kBusyRetryMs, kSmall, false)));
}

TEST(UpdateSchedule, ALargePageWaitsForTheRequest)
{
    UpdateSchedule s;
    EXPECT_EQ(s.changed(0, kLarge).kind, Step::Idle);
    EXPECT_TRUE(s.onRequest());
    // Neither a timer long overdue nor showing the page renders it; the page just stays stale.
    EXPECT_EQ(s.due(10 * kDelay, kLarge, false).kind, Step::Idle);
    EXPECT_EQ(s.shown(kLarge, false).kind, Step::Idle);
    EXPECT_TRUE(s.stale());
    // Shrunk to the limit, it follows the typing again.
    EXPECT_EQ(s.changed(20 * kDelay, UpdateSchedule::kLiveLimit).kind, Step::Wait);
    EXPECT_FALSE(s.onRequest());
}

TEST(UpdateSchedule, APasteThatMakesThePageLargeIsNotRenderedByTheTimer)
{
    UpdateSchedule s;
    // Reported before it landed, the paste still had the small length.
    EXPECT_EQ(s.changed(0, kSmall).kind, Step::Wait);
    // due() judges the length as it is now, so the wait given for the small page ends without a
    // rendering.
    EXPECT_EQ(s.due(kDelay, kLarge, false).kind, Step::Idle);
    EXPECT_TRUE(s.onRequest());
    EXPECT_TRUE(s.stale());
}

TEST(UpdateSchedule, ShowingRendersAnOldPageAtOnce)
{
    UpdateSchedule s;
    // No change was reported yet: a new schedule counts as stale, so the first showing renders.
    EXPECT_TRUE(renders(s.shown(kSmall, false)));
    s.started();
    s.finished(10, kSmall, false, true);
    EXPECT_EQ(s.shown(kSmall, false).kind, Step::Idle);
    s.changed(100, kSmall);
    EXPECT_TRUE(renders(s.shown(kSmall, false)));
}

} // namespace

namespace {

// Hidden, the window drops the page (its scripts end): showing renders it again, a large one too,
// once; after that the large page waits for the request again.
TEST(UpdateSchedule, APageDroppedWhileHiddenIsRenderedAtTheNextShowing)
{
    for (const qsizetype length : {kSmall, kLarge}) {
        UpdateSchedule s;
        s.changed(0, length);
        ASSERT_TRUE(renders(s.requested()));
        s.started();
        s.finished(kDelay, length, false, true);
        EXPECT_FALSE(renders(s.shown(length, false)));
        s.dropped();
        EXPECT_TRUE(renders(s.shown(length, false))) << length;
        s.started();
        s.finished(2 * kDelay, length, false, true);
        EXPECT_FALSE(renders(s.shown(length, false))) << length;
    }
    // Dropped while rendering: the rendering's end says it failed, the showing renders.
    UpdateSchedule s;
    s.changed(0, kLarge);
    s.requested();
    s.started();
    s.dropped();
    EXPECT_FALSE(renders(s.shown(kLarge, false)));
    s.finished(kDelay, kLarge, false, false);
    EXPECT_TRUE(renders(s.shown(kLarge, false)));
}

TEST(UpdateSchedule, ANewerTextWaitsForTheRenderingRunningAndThenReplacesIt)
{
    UpdateSchedule s;
    s.changed(0, kSmall);
    ASSERT_TRUE(renders(s.due(kDelay, kSmall, false)));
    s.started();
    EXPECT_TRUE(s.rendering());
    // Typing goes on while the renderer works: no second rendering is started.
    EXPECT_EQ(s.changed(400, kSmall).kind, Step::Wait);
    EXPECT_EQ(s.due(400 + kDelay, kSmall, false).kind, Step::Idle);
    EXPECT_EQ(s.shown(kSmall, false).kind, Step::Idle);
    EXPECT_EQ(s.requested().kind, Step::Idle);
    // Done: the newer text follows at once, one rendering for all that waited.
    EXPECT_TRUE(renders(s.finished(1000, kSmall, false, true)));
    s.started();
    EXPECT_EQ(s.finished(1100, kSmall, false, true).kind, Step::Idle);
}

TEST(UpdateSchedule, ANewerTextStillInItsQuietTimeWaitsForTheRest)
{
    UpdateSchedule s;
    s.changed(0, kSmall);
    s.started();
    s.changed(500, kSmall);
    // At 600 the change made at 500 has had 100 ms of quiet, so kDelay - 100 remain.
    const Step rest = s.finished(600, kSmall, false, true);
    EXPECT_EQ(rest.kind, Step::Wait);
    EXPECT_EQ(rest.waitMs, kDelay - 100);
}

TEST(UpdateSchedule, AFailedRenderingIsRepeatedAtTheNextUpdateNotAtOnce)
{
    UpdateSchedule s;
    s.changed(0, kSmall);
    s.started();
    // The last argument tells that the rendering failed. The page stays stale, but no retry
    // follows by itself, since a page that keeps failing would then be rendered without end.
    EXPECT_EQ(s.finished(100, kSmall, false, false).kind, Step::Idle);
    EXPECT_TRUE(s.stale());
    EXPECT_FALSE(s.rendering());
    EXPECT_TRUE(renders(s.requested()));
    s.started();
    s.finished(200, kSmall, false, false);
    EXPECT_EQ(s.changed(300, kSmall).kind, Step::Wait);
    EXPECT_TRUE(renders(s.due(300 + kDelay, kSmall, false)));
}

TEST(UpdateSchedule, ALargePageRendersOnRequestAfterTheOneRunning)
{
    UpdateSchedule s;
    s.changed(0, kLarge);
    EXPECT_TRUE(renders(s.requested()));
    s.started();
    s.changed(100, kLarge);
    EXPECT_EQ(s.requested().kind, Step::Idle);
    // The request made during the rendering was kept; the change alone would not render a page
    // this large.
    EXPECT_TRUE(renders(s.finished(200, kLarge, false, true)));
    s.started();
    EXPECT_EQ(s.finished(300, kLarge, false, true).kind, Step::Idle);
    // A finish heard twice (the process ended after the load) changes nothing.
    EXPECT_EQ(s.finished(400, kLarge, false, false).kind, Step::Idle);
    EXPECT_FALSE(s.stale());
}

} // namespace
