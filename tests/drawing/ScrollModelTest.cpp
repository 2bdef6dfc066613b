/*
 * Checks ScrollModel, which keeps a position and a target per axis, clamps both into 0..content −
 * client, and glides the position towards the target over time. Each test sets client and then
 * content size through makeModel and drives the model with scrollTo for jumps, scrollBy for
 * relative moves stamped with a millisecond tick, and step(now) to advance the glide. position(),
 * target() and moving() report the state. The glide cases work out expected pixels from the
 * fraction 3t/1024 of elapsed time, so a glide arrives once 3t reaches 1024, at 342 ms.
 */
#include "drawing/ScrollModel.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

// Content and client are square, so both axes share one range; for example 1000 and 100 give
// 0..900.
ScrollModel makeModel(int content, int client)
{
    ScrollModel model;
    model.setClientSize(client, client);
    model.setContentSize(content, content);
    return model;
}

TEST(ScrollModel, ClampsIntoZeroToContentLessClient)
{
    struct Case { int content, client; std::int64_t asked, expected; };
    // Traced: 950 clamps to 900, and 1 << 40 also lands on 900 because the request is 64-bit.
    // Content 50 under client 100 leaves only 0.
    const Case cases[] = {
        {1000, 100, 500, 500},
        {1000, 100, 950, 900},
        {1000, 100, -5, 0},
        {50, 100, 20, 0},          // content smaller than the client: the range collapses to 0
        {1000, 100, std::int64_t(1) << 40, 900},
    };
    for (const Case& c : cases) {
        ScrollModel model = makeModel(c.content, c.client);
        // Both flags are true, so both axes jump and no glide is left running.
        model.scrollTo(c.asked, c.asked, true, true);
        EXPECT_EQ(model.position().y, c.expected) << c.content << " " << c.client << " " << c.asked;
        // Only y of the position and x of the target are checked; the square model makes the two
        // axes alike.
        EXPECT_EQ(model.target().x, c.expected);
        EXPECT_FALSE(model.moving());
    }
}

TEST(ScrollModel, GlideFollowsTheFractionOfElapsedTimeAndArrivesAfter342Ms)
{
    // For example, at t = 100: 1024 − 300 = 724, 4800 · 724 / 1024 truncates to 3393, so the
    // position is 4800 − 3393 = 1407.
    struct Case { std::uint32_t elapsed; std::int32_t expected; };
    // Distance 4800: new = target - 4800 * (1024 - min(3t, 1024)) / 1024.
    const Case cases[] = {
        {0, 0},
        {1, 4800 - 4800 * 1021 / 1024},
        {100, 4800 - 4800 * 724 / 1024},
        {341, 4800 - 4800 * 1 / 1024},
        {342, 4800},
        {5000, 4800},
    };
    for (const Case& c : cases) {
        ScrollModel model = makeModel(20000, 100);
        // The glide starts at tick 1000, and step measures the elapsed time from that tick.
        model.scrollBy(0, 4800, 1000);
        model.step(1000 + c.elapsed);
        EXPECT_EQ(model.position().y, c.expected) << "after " << c.elapsed << " ms";
        EXPECT_EQ(model.moving(Axis::Y), c.expected != 4800);
        EXPECT_EQ(model.position().x, 0);
    }
}

TEST(ScrollModel, GlideUpwardsIsSymmetric)
{
    ScrollModel model = makeModel(20000, 100);
    // Jumps to 4800 on both axes first, so the later x glide has room to go back towards 0 while y
    // stays put.
    model.scrollTo(4800, 4800, true, true);
    model.scrollBy(-4800, 0, 0);
    model.step(100);
    EXPECT_EQ(model.position().x, 4800 * 724 / 1024);
    EXPECT_EQ(model.position().y, 4800);
}

TEST(ScrollModel, TwoQuickStepsGlideAsOneMovement)
{
    ScrollModel model = makeModel(1000, 100);
    model.scrollBy(0, 10, 0);
    model.step(16);
    const std::int32_t afterFirst = model.position().y;
    EXPECT_GT(afterFirst, 0);
    // The second press adds to the target (10 + 10 = 20), not to the half-glided position. The
    // loop then requires steady progress to it.
    model.scrollBy(0, 10, 20); // the second press while still gliding
    EXPECT_EQ(model.target().y, 20);
    std::int32_t last = afterFirst;
    std::uint32_t now = 20;
    while (model.moving()) {
        now += 16;
        model.step(now);
        EXPECT_GE(model.position().y, last); // never stops or turns back on the way
        last = model.position().y;
        ASSERT_LT(now, 1000u);
    }
    EXPECT_EQ(model.position().y, 20);
}

TEST(ScrollModel, StepsEvery16MsArriveWithinTheArrivalTimeOfTheLastInput)
{
    // Frequent small steps would leave a tail of one-pixel moves well past
    // the arrival time; the glide lands on the target when it is due.
    struct Case { std::int32_t distance; std::uint32_t secondInputAt; };
    // The {96, 200} case adds a second input at tick 208, which is a multiple of 16, so the loop
    // meets it exactly. That case ends at 10000 + 2 · 96.
    const Case cases[] = {{96, 0}, {384, 0}, {-96, 0}, {4800, 0}, {96, 200}};
    for (const Case& c : cases) {
        ScrollModel model = makeModel(20000, 100);
        // Starts at 10000 so that the negative distance has room to move up.
        model.scrollTo(0, 10000, true, true);
        model.scrollBy(0, c.distance, 0);
        std::uint32_t lastInput = 0;
        std::uint32_t now = 0;
        while (model.moving()) {
            now += 16;
            if (c.secondInputAt != 0 && now == c.secondInputAt + 8) {
                model.scrollBy(0, c.distance, now);
                lastInput = now;
            }
            model.step(now);
            ASSERT_LT(now, 2000u);
        }
        const std::int32_t expected = 10000 + c.distance * (c.secondInputAt != 0 ? 2 : 1);
        EXPECT_EQ(model.position().y, expected) << "distance " << c.distance;
        EXPECT_LE(now - lastInput, std::uint32_t(ScrollModel::kArrivalMs + 15)) << "distance " << c.distance;
        // More than four frames must pass, so a short distance still glides and does not jump.
        EXPECT_GT(now - lastInput, 16u * 4) << "distance " << c.distance; // it still glides
    }
}

TEST(ScrollModel, TargetIsClampedAndAGlideToTheCurrentPlaceDoesNotMove)
{
    ScrollModel model = makeModel(1000, 100);
    // The target clamps to 0, which is the current position, so no glide starts. Asking for 5000
    // later clamps to 900.
    model.scrollBy(0, -50, 0);
    EXPECT_EQ(model.target().y, 0);
    EXPECT_FALSE(model.moving());
    model.scrollBy(0, 5000, 0);
    EXPECT_EQ(model.target().y, 900);
    EXPECT_TRUE(model.moving(Axis::Y));
}

TEST(ScrollModel, ShrinkingTheContentClampsPositionAndStopsTheGlide)
{
    ScrollModel model = makeModel(1000, 100);
    model.scrollTo(800, 800, true, true);
    // The position is 800 and the target 850. Shrinking the content to 300 leaves the range
    // 0..200, so the position becomes 200 and the returned shift is 200 − 800 = −600 per axis.
    model.scrollBy(0, 50, 0);
    const ScrollModel::Point moved = model.setContentSize(300, 300);
    EXPECT_EQ(model.position(), (ScrollModel::Point{200, 200}));
    EXPECT_EQ(moved, (ScrollModel::Point{-600, -600}));
    EXPECT_EQ(model.target(), model.position());
    EXPECT_FALSE(model.moving());

    // Client 250 against content 300 leaves 0..50.
    model.setClientSize(250, 250); // a bigger window narrows the range too
    EXPECT_EQ(model.position(), (ScrollModel::Point{50, 50}));
}

TEST(ScrollModel, JumpKeepsTheUnchosenTargetAxisGliding)
{
    ScrollModel model = makeModel(1000, 100);
    model.scrollBy(100, 100, 0);
    // Only y jumps; x keeps its glide towards 100.
    model.scrollTo(0, 500, false, true);
    EXPECT_TRUE(model.moving(Axis::X));
    EXPECT_FALSE(model.moving(Axis::Y));
    EXPECT_EQ(model.target().x, 100);
    EXPECT_EQ(model.position().y, 500);
}

TEST(ScrollModel, TickCountWrapAroundDoesNotJump)
{
    ScrollModel model = makeModel(20000, 100);
    // The step tick wraps past zero. Unsigned subtraction still gives 100 ms, so the result
    // matches the 1407 of the uninterrupted glide.
    model.scrollBy(0, 4800, 0xFFFFFFF0u);
    model.step(0xFFFFFFF0u + 100); // wraps past zero
    EXPECT_EQ(model.position().y, 4800 - 4800 * 724 / 1024);
}

} // namespace
} // namespace tsl
