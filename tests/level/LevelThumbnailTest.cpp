// The thumbnail: the sprite layer's filled area, layers laid over each other,
// each cell in the mean colour of its tile's visible pixels.
#include "level/LevelThumbnail.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace tsl {
namespace {

using test::DocHarness;
using Pixel = std::array<int, 4>;

Pixel pixelAt(const Thumbnail& t, int x, int y)
{
    const std::uint8_t* p = &t.rgba[(std::size_t(y) * std::size_t(t.width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Tile 1 is solid red, tile 2 blue in its left half and transparent in the
// right half (palette index 0).
struct ThumbnailFixture : ::testing::Test {
    DocHarness h;
    void SetUp() override
    {
        Tileset& tiles = h.doc->tileset;
        tiles.tileCount = 3;
        tiles.palette[5 * 4] = 255;      // index 5: red
        tiles.palette[6 * 4 + 2] = 255;  // index 6: blue
        tiles.slots[1].image.fill(5);
        for (int y = 0; y < TileSize; ++y)
            for (int x = 0; x < TileSize; ++x)
                tiles.slots[2].image[std::size_t(y * TileSize + x)] = x < TileSize / 2 ? 6 : 0;
    }
};

TEST_F(ThumbnailFixture, ShowsTheFilledAreaInTheTilesColours)
{
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setTile(10, 10, makeTileWord(1));
    sprite.setTile(11, 10, makeTileWord(2, true)); // mirrored: the same colours
    const Thumbnail t = makeThumbnail(*h.doc, 2);
    ASSERT_EQ(t.width, 2);
    ASSERT_EQ(t.height, 1);
    EXPECT_EQ(pixelAt(t, 0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(t, 1, 0), (Pixel{0, 0, 255, 128})); // half the cell is seen through

    // A back layer shows through the transparent half.
    h.doc->layer(7).resize(20, 20);
    h.doc->layer(7).setTile(11, 10, makeTileWord(1));
    EXPECT_EQ(pixelAt(makeThumbnail(*h.doc, 2), 1, 0), (Pixel{128, 0, 128, 255}));
    // A back layer that repeats covers the world with its copies.
    h.doc->layer(7).resize(2, 2);
    h.doc->layer(7).tileWidth = h.doc->layer(7).tileHeight = true;
    h.doc->layer(7).setTile(1, 0, makeTileWord(1)); // (11, 10) is (1, 0) of a copy
    EXPECT_EQ(pixelAt(makeThumbnail(*h.doc, 2), 1, 0), (Pixel{128, 0, 128, 255}));

    // Scaled down, a pixel is the mean of its cells.
    const Thumbnail one = makeThumbnail(*h.doc, 1);
    ASSERT_EQ(one.width, 1);
    EXPECT_EQ(pixelAt(one, 0, 0), (Pixel{191, 0, 64, 255}));
}

TEST_F(ThumbnailFixture, AnEventCountsAsFilledAndAnAnimatedTileShowsItsFirstFrame)
{
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    h.doc->animTile(0).insertFrame(0, makeTileWord(1), h.prompter);
    sprite.setTile(3, 4, makeTileWord(0, false, true));
    sprite.setEvent(5, 6, 7);
    const Thumbnail t = makeThumbnail(*h.doc, 6);
    ASSERT_EQ(t.width, 6); // cells 3..5 across, 4..6 down: three a side, two pixels a cell
    ASSERT_EQ(t.height, 6);
    EXPECT_EQ(pixelAt(t, 0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(t, 5, 5)[3], 0); // the event's cell has no tile
}

TEST_F(ThumbnailFixture, AMissingTilesetStillShowsWhereTheTilesAre)
{
    h.doc->tileset.tileCount = 0;
    h.doc->properties.tilesetName = "Nowhere.qmt";
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setTile(0, 0, makeTileWord(700));
    sprite.setTile(1, 0, 0);
    sprite.setTile(2, 0, makeTileWord(3));
    const Thumbnail t = makeThumbnail(*h.doc, 3);
    ASSERT_EQ(t.width, 3);
    EXPECT_EQ(pixelAt(t, 0, 0)[3], 255);
    EXPECT_EQ(pixelAt(t, 1, 0)[3], 0);
    EXPECT_EQ(pixelAt(t, 0, 0), pixelAt(t, 2, 0));
}

TEST_F(ThumbnailFixture, AnEmptySpriteLayerShowsTheWholeLayer)
{
    const Layer& sprite = h.doc->layer(SpriteLayerIndex);
    const Thumbnail t = makeThumbnail(*h.doc, 128);
    ASSERT_EQ(std::max(t.width, t.height), 128);
    EXPECT_EQ(t.width * int(sprite.height()), t.height * int(sprite.width())) << "the layer's shape";
}

} // namespace
} // namespace tsl
