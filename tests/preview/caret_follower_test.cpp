#include "preview/CaretFollower.h"

#include <gtest/gtest.h>

using namespace quorta;

namespace {

constexpr int kFar = CaretFollower::kFarChars;

// Marks at 0, 1000, 2000 and 2500.
CaretFollower follower()
{
    CaretFollower f;
    f.setMarks({0, 1000, 2000, 2500});
    return f;
}

TEST(CaretFollower, TheNearestMarkAtOrBeforeThePosition)
{
    const CaretFollower f = follower();
    EXPECT_EQ(f.markAt(0), 0);
    EXPECT_EQ(f.markAt(999), 0);
    EXPECT_EQ(f.markAt(1000), 1);
    EXPECT_EQ(f.markAt(99999), 3);
    CaretFollower before;
    before.setMarks({50});
    EXPECT_EQ(before.markAt(10), -1);
}

TEST(CaretFollower, AJumpIntoAnotherElementShowsIt)
{
    CaretFollower f = follower();
    EXPECT_EQ(f.moved(2100), std::optional<int>(2));
    EXPECT_EQ(f.moved(10), std::optional<int>(0));
}

TEST(CaretFollower, SmallStepsStayWhereThePreviewIs)
{
    CaretFollower f = follower();
    // Stepping towards the next element: followed once the caret is far from the last place.
    for (int pos = 1; pos <= kFar; ++pos)
        ASSERT_EQ(f.moved(pos), std::nullopt) << pos;
    EXPECT_EQ(f.moved(1000 + kFar), std::optional<int>(1));
    EXPECT_EQ(f.moved(1000 + kFar + 5), std::nullopt);
}

TEST(CaretFollower, AFarJumpInsideOneElementGoesNowhere)
{
    CaretFollower f = follower();
    f.moved(1000);
    EXPECT_EQ(f.moved(1000 + kFar + 1), std::nullopt);
    EXPECT_EQ(f.moved(1000 + 2 * kFar + 2), std::nullopt);
}

TEST(CaretFollower, TypingMovesTheCaretWithoutFollowing)
{
    CaretFollower f = follower();
    // A paste of many characters moves the caret far, but the user is where the text is.
    f.edited();
    EXPECT_EQ(f.moved(2100), std::nullopt);
    EXPECT_EQ(f.moved(2101), std::nullopt);
    EXPECT_EQ(f.moved(10), std::optional<int>(0));
}

TEST(CaretFollower, AnEditWithoutACaretMoveDoesNotHideTheNextJump)
{
    CaretFollower f = follower();
    f.edited();
    f.newAction();
    EXPECT_EQ(f.moved(2100), std::optional<int>(2));
}

TEST(CaretFollower, AnotherPageStartsWhereItsCaretIs)
{
    CaretFollower f = follower();
    f.moved(2100);
    f.edited();
    f.reset(0);
    EXPECT_EQ(f.markAt(2100), -1);
    f.setMarks({0, 1000});
    EXPECT_EQ(f.moved(1100), std::optional<int>(1));
    // Saved under a new name: the caret stays, so a small step is no jump.
    f.reset(1100);
    f.setMarks({0, 1000, 1200});
    EXPECT_EQ(f.moved(1250), std::nullopt);
}

TEST(CaretFollower, WithoutMarksAJumpGoesToTheTop)
{
    CaretFollower f;
    EXPECT_EQ(f.moved(5000), std::nullopt);
    f.setMarks({4000});
    EXPECT_EQ(f.moved(10), std::optional<int>(-1));
}

} // namespace
