// An animated tile's timing as Tiled frames, and the base64 of layer data.
#include "tmx/Base64.h"
#include "tmx/TiledAnimation.h"
#include "tmx/TmxConventions.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

std::vector<std::pair<std::uint32_t, std::uint32_t>> frames(const AnimTile& anim)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const tmx::TiledFrame& frame : tmx::tiledAnimation(anim))
        out.emplace_back(frame.tileId, frame.durationMs);
    return out;
}

TEST(TiledAnimationTest, FollowsTheGamesCycle)
{
    // 3 frames, ping-pong with a wait of 2 on the last frame, a wait of 1 on
    // the first: the game shows 0, 1, 2, 2, 2, 2, 1, 0, 0 at 10 steps a second.
    AnimTile anim;
    anim.inUse = true;
    anim.numFrames = 3;
    anim.frames = {5, 6, makeTileWord(7, true)};
    anim.pingPong = true;
    anim.pingPongWait = 2;
    anim.wait = 1;
    anim.speed = 10;
    using F = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(frames(anim), (F{{5, 100}, {6, 100}, {7, 400}, {6, 100}, {5, 200}}));

    // Steps that do not divide a second keep the cycle's length: 0, 333, 666, 1000 ms.
    anim.pingPong = false;
    anim.pingPongWait = 0;
    anim.wait = 0;
    anim.speed = 3;
    anim.frames[1] = makeTileWord(2, false, true); // another animated tile
    EXPECT_EQ(frames(anim), (F{{5, 333}, {tmx::FirstAnimatedTileId + 2, 333}, {7, 334}}));

    anim.speed = 0; // never moves on
    EXPECT_EQ(frames(anim), (F{{5, 1000}}));
}

TEST(Base64Test, RoundTripsAndRefusesDamage)
{
    for (std::size_t length : {0, 1, 2, 3, 4, 5, 100}) {
        std::vector<std::uint8_t> bytes(length);
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = std::uint8_t(i * 37 + 11);
        const std::string text = base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(base64Decode("\n   " + text + "\n  "), bytes) << length;
    }
    EXPECT_EQ(base64Encode(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
    EXPECT_EQ(base64Decode("TWE"), (std::vector<std::uint8_t>{'M', 'a'})); // padding may be left out
    for (const char* damaged : {"T===", "T", "TW=E", "TWE*", "=TWE", "TWE=="})
        EXPECT_FALSE(base64Decode(damaged)) << damaged;
}

} // namespace
} // namespace tsl
