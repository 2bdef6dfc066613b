#include "drawing/ParallaxCamera.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

constexpr std::int64_t px(std::int64_t pixels) { return pixels << 16; }

TEST(ParallaxCameraTest, GlideKeepsThreeQuartersOfTheDistancePerCycle)
{
    // Both directions: released after scrolling right, and after scrolling left.
    for (const std::int64_t start : {std::int64_t(0), px(5000)}) {
        ParallaxCamera camera;
        camera.x = camera.y = start;
        const std::int64_t target = px(2000);
        std::int64_t distance = target - start;
        for (int cycle = 0; cycle < 12; ++cycle) {
            camera.glideTowards(target, target);
            distance = distance * 3 / 4;
            ASSERT_NEAR(double(target - camera.x), double(distance), 1.0) << "cycle " << cycle;
            ASSERT_EQ(camera.x, camera.y);
        }
        // It settles within a pixel and then stays put, so the preview rests.
        for (int cycle = 0; cycle < 60; ++cycle)
            camera.glideTowards(target, target);
        const std::int64_t settled = camera.x;
        camera.glideTowards(target, target);
        EXPECT_EQ(camera.x, settled);
        EXPECT_LT(std::abs(target - settled), px(1));
    }
}

TEST(ParallaxCameraTest, FollowTargetIsTheLayerViewCentreAtFullSize)
{
    struct Case { std::int64_t scroll; int client, tileSize; std::int64_t pixels; };
    for (const Case c : {Case{0, 640, 32, 320}, Case{100, 200, 16, 400}, Case{10, 101, 4, 480}, Case{5, 5, 0, 0}})
        EXPECT_EQ(followTarget(c.scroll, c.client, c.tileSize), px(c.pixels)) << c.scroll << " " << c.tileSize;
}

TEST(ParallaxCameraTest, AbsoluteScrollingMapsTheClientOntoTheSpriteLayer)
{
    // Client 233 x 133: the layer spans client pixels 16 .. 216 and 16 .. 116.
    struct Case { int x, y; std::int64_t cameraX, cameraY; };
    for (const Case c : {Case{16, 16, 0, 0}, Case{216, 116, px(100 * 32), px(50 * 32)},
                         Case{116, 66, px(50 * 32), px(25 * 32)},
                         Case{0, 300, 0, px(50 * 32)}}) { // outside: kept within the layer
        ParallaxCamera camera;
        camera.pointAbsolute(c.x, c.y, 233, 133, 100, 50);
        EXPECT_FALSE(camera.follow);
        EXPECT_EQ(camera.x, c.cameraX) << c.x;
        EXPECT_EQ(camera.y, c.cameraY) << c.y;
    }
    ParallaxCamera tiny; // a client of under 34 pixels has no span to divide by
    tiny.pointAbsolute(20, 20, 30, 30, 100, 50);
    EXPECT_EQ(tiny.x, 0);
}

TEST(ParallaxCameraTest, RelativeScrollingStepsFromTheCentre)
{
    struct Case { int x, y, width, height; std::int64_t dx, dy; };
    for (const Case c : {Case{100, 50, 200, 100, 0, 0},      // centre: still
                         Case{0, 100, 200, 100, -px(32), px(32)}, // edges: 32 pixels
                         Case{150, 75, 200, 100, px(16), px(16)},
                         Case{0, 0, 1, 1, 0, 0}}) {           // no half width to divide by
        ParallaxCamera camera;
        camera.x = camera.y = px(1000);
        camera.pushRelative(c.x, c.y, c.width, c.height);
        EXPECT_FALSE(camera.follow);
        EXPECT_EQ(camera.x - px(1000), c.dx) << c.x;
        EXPECT_EQ(camera.y - px(1000), c.dy) << c.y;
    }
    ParallaxCamera camera;
    camera.x = px(-5);
    camera.y = px(99999);
    camera.clampTo(10, 20);
    EXPECT_EQ(camera.x, 0);
    EXPECT_EQ(camera.y, px(20 * 32));
}

} // namespace
} // namespace tsl
