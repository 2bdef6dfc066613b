#include "LevelTestSupport.h"
#include "support/TileFixtures.h"
#include "drawing/IndexedSurface.h"
#include "level/ParallaxComposer.h"
#include "level/ParallaxLayout.h"
#include "level/ParallaxPicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tsl {
namespace {

constexpr std::int64_t px(std::int64_t pixels) { return pixels << 16; }

// Slots: 1 all index 10, 2 all index 20, 3 left half transparent and right
// half index 30, 4 all index 40 of tile type 1, 5 left half 50 and right half 51.
class ParallaxScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tileset& tileset = doc().tileset;
        tileset.tileCount = 6;
        tileset.slots[1] = test::makeTile(1, [](int, int) { return std::uint8_t(10); });
        tileset.slots[2] = test::makeTile(2, [](int, int) { return std::uint8_t(20); });
        tileset.slots[3] = test::makeTile(3, [](int x, int) { return std::uint8_t(x < 16 ? 0 : 30); });
        tileset.slots[4] = test::makeTile(4, [](int, int) { return std::uint8_t(40); });
        tileset.slots[4].tileType = 1;
        tileset.slots[5] = test::makeTile(5, [](int x, int) { return std::uint8_t(x < 16 ? 50 : 51); });
        for (int i = 0; i < LayerCount; ++i)
            doc().layer(i).resize(0, 0); // only what a test builds shows
    }
    LevelDocument& doc() { return *harness.doc; }
    Layer& layer(int index, std::uint32_t w, std::uint32_t h, std::vector<TileWord> cells, bool tiles = false)
    {
        Layer& l = doc().layer(index);
        l.resize(w, h);
        for (std::uint32_t i = 0; i < cells.size(); ++i)
            l.setTile(i % w, i / w, cells[i]);
        l.tileWidth = l.tileHeight = tiles;
        return l;
    }
    // Composes a client of w x h with every layer at the given offset.
    void compose(int w, int h, ParallaxOffsets offsets, ParallaxViewport viewport, std::uint32_t tick = 0)
    {
        ASSERT_TRUE(canvas.resize(w, h));
        composeParallax(doc(), offsets, viewport, tick, canvas, shown);
    }
    static ParallaxOffsets all(std::int64_t x, std::int64_t y)
    {
        ParallaxOffsets offsets;
        offsets.fill({x, y});
        return offsets;
    }
    // A client pixel.
    std::uint8_t at(int x, int y) const { return canvas.row(y + IndexedSurface::Margin)[x + IndexedSurface::Margin]; }
    std::vector<std::uint8_t> visible(const IndexedSurface& c) const
    {
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < c.clientHeight(); ++y)
            bytes.insert(bytes.end(), c.row(y + 32) + 32, c.row(y + 32) + 32 + c.clientWidth());
        return bytes;
    }

    test::DocHarness harness;
    IndexedSurface canvas{harness.prompter};
    AnimatedFramesShown shown;
};

TEST_F(ParallaxScene, OffsetsFollowTheSpeedRatios)
{
    for (int i = 0; i < LayerCount; ++i)
        doc().layer(i).speedX = doc().layer(i).speedY = Layer::defaultSpeed(std::uint32_t(i));
    doc().layer(1).speedX = 2 * 65536;
    doc().layer(1).speedY = -65536;
    // The sprite layer (speed 1.0) current: every layer at its own speed;
    // layer 8 (speed 0) stays fixed; negative results truncate towards zero.
    ParallaxOffsets o = parallaxOffsets(doc(), 3, px(100), -7);
    EXPECT_EQ(o[3], (LayerOffset{px(100), -7}));
    EXPECT_EQ(o[1], (LayerOffset{px(200), 7}));
    EXPECT_EQ(o[4].x, std::int64_t(43691.0 * px(100) / 65536.0));
    EXPECT_EQ(o[4].y, -4); // 43691 * -7 / 65536 = -4.67
    EXPECT_EQ(o[7], (LayerOffset{0, 0}));
    // Layer 2 current (speed 1.5): the current layer stands exactly at the camera.
    o = parallaxOffsets(doc(), 1 + 1, px(300), px(30));
    EXPECT_EQ(o[2], (LayerOffset{px(300), px(30)}));
    EXPECT_EQ(o[3], (LayerOffset{px(200), px(20)}));
    // A current layer of speed 0 on an axis: every offset on that axis is 0.
    doc().layer(5).speedY = 0;
    o = parallaxOffsets(doc(), 5, px(300), px(30));
    for (int i = 0; i < LayerCount; ++i)
        EXPECT_EQ(o[std::size_t(i)].y, 0) << i;
    EXPECT_EQ(o[5].x, px(300));
    o = parallaxOffsets(doc(), 7, px(300), px(30));
    for (int i = 0; i < LayerCount; ++i)
        EXPECT_EQ(o[std::size_t(i)], (LayerOffset{0, 0})) << i;
}

TEST_F(ParallaxScene, TilingLayerRepeatsSeamlesslyAtNegativeOffsets)
{
    layer(7, 2, 2, {1, 2, 2, 1}, true);
    for (const std::int64_t offset : {-40, -1, -64 * 5 - 33}) {
        compose(160, 80, all(px(offset), px(offset)), {160, 80});
        for (int y = 0; y < 80; y += 7)
            for (int x = 0; x < 160; ++x) {
                const std::int64_t lx = ((x + offset) % 64 + 64) % 64, ly = ((y + offset) % 64 + 64) % 64;
                const std::uint8_t want = (lx < 32) == (ly < 32) ? 10 : 20;
                ASSERT_EQ(at(x, y), want) << "offset " << offset << " at " << x << "," << y;
            }
    }
}

TEST_F(ParallaxScene, NonTilingLayerLeavesTheLayersBehindVisible)
{
    layer(7, 1, 1, {1}, true);
    layer(6, 1, 1, {3});    // half transparent: the background shows through its left half
    layer(0, 1, 2, {2, 2}); // one column, from client x 32 on
    ParallaxOffsets offsets = all(0, 0);
    offsets[0] = {px(-32), 0};
    offsets[6] = {px(-96), 0};
    compose(160, 64, offsets, {160, 64});
    for (int x = 0; x < 160; ++x) {
        std::uint8_t want = 10;
        if (x >= 32 && x < 64)
            want = 20;
        else if (x >= 112 && x < 128)
            want = 30;
        ASSERT_EQ(at(x, 5), want) << x;
    }
}

TEST_F(ParallaxScene, BackgroundLayerOutsideItsCellsIsIndexZero)
{
    layer(7, 1, 1, {1}); // not tiling: layer 8 fills everything else with index 0
    compose(96, 40, all(px(-32), 0), {96, 40});
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(40, 0), 10);
    EXPECT_EQ(at(70, 0), 0);
}

TEST_F(ParallaxScene, LimitVisibleRegionKeepsTheLayerInView)
{
    Layer& narrow = layer(7, 2, 2, {1, 2, 1, 2}); // 64 pixels: narrower than the client
    narrow.limitVisibleRegion = true;
    Layer& wide = layer(2, 10, 10, {}, false);
    wide.limitVisibleRegion = true;
    const ParallaxOffsets shownAt = shownOffsets(doc(), all(px(500) + 123, px(-20)), 96, 64);
    EXPECT_EQ(shownAt[7], (LayerOffset{0, 0}));                 // shown from x = 0 and y = 0
    EXPECT_EQ(shownAt[2], (LayerOffset{px(320 - 96), 0}));      // stops at its right edge
    EXPECT_EQ(shownAt[1], (LayerOffset{px(500), px(-20)}));     // no limit: only whole pixels
    compose(96, 64, all(px(500), px(-20)), {96, 64});
    EXPECT_EQ(at(0, 0), 10);
    EXPECT_EQ(at(32, 0), 20);
    EXPECT_EQ(at(64, 0), 0);
}

TEST_F(ParallaxScene, ComposedFramePixels)
{
    // Layer 8: a plain backdrop with a hole (index 0); layer 4: a translucent
    // tile (checkerboard); layer 1: a mirrored tile and an animated one.
    layer(7, 2, 1, {1, 0});
    layer(4, 1, 1, {4});
    AnimTile& anim = doc().animTile(2);
    anim.insertFrame(0, 2, harness.prompter);
    anim.insertFrame(1, makeTileWord(5, true), harness.prompter);
    layer(0, 2, 1, {makeTileWord(5, true), makeTileWord(2, false, true)});
    // Client 96 x 96, viewport 64 x 64: the viewport starts at client (16, 16).
    ParallaxOffsets offsets = all(0, 0);
    offsets[4] = {px(1), px(0)}; // checkerboard phase 1
    offsets[0] = {0, px(-32)};   // layer 1 one row lower
    compose(96, 96, offsets, {64, 64}, 150); // tick 150: frame 1 of the animation
    // The viewport frame, index 255, just outside the viewport.
    EXPECT_EQ(at(15, 15), 255);
    EXPECT_EQ(at(80, 48), 255);
    EXPECT_EQ(at(50, 15), 255);
    EXPECT_EQ(at(15, 30), 255);
    EXPECT_EQ(at(81, 30), 0);
    // Layer 8 at (16, 16): tile 1, then the hole.
    EXPECT_EQ(at(47, 17), 10);
    EXPECT_EQ(at(60, 17), 0);
    // Layer 5 at (15, 16): phase 1 shows index 40 where (cell column + row + 1) is even.
    EXPECT_EQ(at(15 + 1, 16), 40);
    EXPECT_EQ(at(15 + 2, 16), 10);
    EXPECT_EQ(at(15 + 2, 17), 40);
    // Layer 1 at (16, 48): tile 5 mirrored (51 on its left), then the animation's frame 1.
    EXPECT_EQ(at(16, 50), 51);
    EXPECT_EQ(at(16 + 31, 50), 50);
    EXPECT_EQ(at(48, 50), 51);
    EXPECT_EQ(at(48 + 31, 50), 50);
    compose(96, 96, offsets, {64, 64}, 50); // frame 0: tile 2
    EXPECT_EQ(at(48, 50), 20);
    EXPECT_EQ(at(48 + 31, 50), 20);
    // No viewport: no frame, every layer's origin at the middle of the client.
    compose(96, 96, all(0, 0), {-1, -1});
    EXPECT_EQ(at(48, 48), 51);
    EXPECT_EQ(at(47, 47), 0);
    EXPECT_EQ(at(47, 48), 0);
}

TEST_F(ParallaxScene, SkippedRepaintsGiveTheSamePicture)
{
    layer(7, 4, 4, {1, 2, 1, 2, 2, 1, 2, 1}, true);
    layer(3, 6, 3, {3, 4, makeTileWord(0, false, true), 5, 0, 3}, true);
    layer(1, 3, 1, {makeTileWord(1, false, true), 3, 0});
    AnimTile& anim = doc().animTile(0);
    anim.insertFrame(0, 2, harness.prompter);
    anim.insertFrame(1, 4, harness.prompter);
    anim.insertFrame(2, 0, harness.prompter);
    for (int i = 0; i < LayerCount; ++i)
        doc().layer(i).speedX = doc().layer(i).speedY = Layer::defaultSpeed(std::uint32_t(i));

    ParallaxPicture picture(harness.prompter);
    ASSERT_TRUE(picture.resize(200, 150));
    IndexedSurface fresh(harness.prompter);
    ASSERT_TRUE(fresh.resize(200, 150));
    std::int64_t camera = px(40);
    int composed = 0, skipped = 0;
    for (int cycle = 0; cycle < 120; ++cycle) {
        // Glide to a stop, rest, move again; the clock runs 16 ms a cycle;
        // at cycle 52, at rest between two frames of the animation, a cell changes.
        const std::int64_t target = cycle < 60 ? px(90) : px(-70);
        camera = (3 * camera + target) / 4;
        if (cycle == 52) {
            doc().layer(3).setTile(1, 0, 1);
            picture.invalidate();
        }
        const std::uint32_t tick = 16u * std::uint32_t(cycle);
        const ParallaxOffsets offsets = parallaxOffsets(doc(), 3, camera - px(160), camera / 3 - px(100));
        (picture.update(doc(), offsets, {64, 48}, tick) ? composed : skipped)++;
        AnimatedFramesShown ignored;
        composeParallax(doc(), offsets, {64, 48}, tick, fresh, ignored);
        ASSERT_EQ(visible(picture.canvas()), visible(fresh)) << "cycle " << cycle;
    }
    EXPECT_GT(skipped, 20); // at rest only the animation repaints
    EXPECT_GT(composed, 20);
}

} // namespace
} // namespace tsl
