/*
 * Checks TileCache, which renders every slot of a tileset into strips at the screen depth. At zoom
 * level z, strip k holds slots 128k..128k+127 side by side as squares of 32 >> z pixels, with the
 * plain squares in the top half and mirrored copies in the bottom half. The fixture gives the
 * tileset a ramp palette and random images, builds ColourTables, and compares strip pixels with
 * what drawReduced and drawReduced16 produce. Other tests cover resetTileCache's flat strips,
 * copyCached with flipping, inversion, clipping and refusals, and a rebuild after the screen depth
 * changes.
 */
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "support/TileFixtures.h"
#include "drawing/TileCache.h"
#include "tileset/Tileset.h"
#include "drawing/TileDrawing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace tsl {
namespace {

// Keeps every status text in order, so a build's messages can be compared as a whole.
class RecordingStatus : public StatusSink {
public:
    void setStatus(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Pixels of any depth read as 32-bit values, for comparing squares.
std::uint32_t pixelAt(const DibSurface& s, int x, int y)
{
    // 16-bit pixels widen to 32 bits, so one comparison serves both depths.
    return s.depth() == 32 ? s.row32(y)[x] : s.row16(y)[x];
}

// The cache at one screen depth, over a tileset with a ramp palette and
// random images in a few slots.
class TileCacheTest : public ::testing::TestWithParam<int> {
protected:
    // Entry i gets (i, 3i, 255 − i), with 3i truncated to a byte. The fixed seed makes the images
    // the same on every run. computeOpaqueRows runs after each image is filled, so whatever it
    // derives matches the new pixels.
    void SetUp() override
    {
        auto& palette = tileset->palette;
        for (int i = 0; i < 256; ++i)
            test::setEntry(palette, i, std::uint8_t(i),
                           std::uint8_t(3 * i), std::uint8_t(255 - i));
        tables.build(palette, 4);
        std::mt19937 random(11);
        for (int slot : {0, 1, 130, 1023}) {
            TileRecord& tile = tileset->slots[std::size_t(slot)];
            for (auto& index : tile.image)
                index = std::uint8_t(random());
            tile.computeOpaqueRows();
        }
    }
    // A 24-bit screen expects 32-bit strips, so only 16 stays 16.
    int depth() const { return GetParam() == 16 ? 16 : 32; }

    // The square of `tile` at `level` as drawReduced / drawReduced16 make it.
    std::vector<std::uint32_t> reducedSquare(const TileRecord& tile, int level) const
    {
        // n is 32, 16, 8 or 4, and the row stride is n pixels of 4 or 2 bytes.
        const int n = 32 >> level;
        std::vector<std::uint32_t> out(std::size_t(n * n));
        if (depth() == 32) {
            drawReduced(tile, tables, reinterpret_cast<std::uint8_t*>(out.data()), n * 4, level);
        } else {
            std::vector<std::uint16_t> out16(std::size_t(n * n));
            drawReduced16(tile, tables, reinterpret_cast<std::uint8_t*>(out16.data()), n * 2, level);
            // The 16-bit result is widened into the 32-bit vector so it compares directly with
            // pixelAt.
            std::copy(out16.begin(), out16.end(), out.begin());
        }
        return out;
    }

    test::ScriptedPrompter prompter;
    RecordingStatus status;
    std::unique_ptr<Tileset> tileset = std::make_unique<Tileset>();
    ColourTables tables;
    // The cache receives the raw parameter, so 24 reaches TileCache as is.
    TileCache cache{prompter, GetParam()};
};

INSTANTIATE_TEST_SUITE_P(ScreenDepths, TileCacheTest, ::testing::Values(16, 24, 32));

TEST_P(TileCacheTest, ResetMakesFlatStripsAtTheScreensDepth)
{
    // Reset builds strips without any tileset and must not prompt.
    cache.resetTileCache();
    const std::uint32_t flat = depth() == 32 ? EmptyTilePixel : EmptyTilePixel16;
    for (int z = 0; z < TileCache::ZoomLevels; ++z)
        for (int k = 0; k < TileCache::StripsPerLevel; ++k) {
            const DibSurface& strip = cache.strip(z, k);
            const int s = 32 >> z;
            // For example, level 2 gives s = 8, so the strip is 1024 × 16: 128 squares wide and
            // plain plus mirrored rows high.
            ASSERT_EQ(strip.width(), 128 * s);
            ASSERT_EQ(strip.height(), 2 * s);
            ASSERT_EQ(strip.depth(), depth());
            for (int y = 0; y < strip.height(); ++y)
                for (int x = 0; x < strip.width(); ++x)
                    ASSERT_EQ(pixelAt(strip, x, y), flat) << z << "/" << k << " " << x << "," << y;
        }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_P(TileCacheTest, BuildDrawsEverySlotPlainAndMirroredAtEveryLevel)
{
    cache.buildTileCache(*tileset, status);
    EXPECT_EQ(status.texts, std::vector<std::string>{"Creating Tile cache"});
    // Slot 2 was given no random image and keeps its default one. Slot 1023 is the last square of
    // strip 7.
    for (int slot : {0, 1, 2, 130, 1023}) {
        const TileRecord& tile = tileset->slots[std::size_t(slot)];
        for (int z = 0; z < TileCache::ZoomLevels; ++z) {
            const int s = 32 >> z;
            const DibSurface& strip = cache.strip(z, slot / 128);
            ASSERT_EQ(strip.depth(), depth());
            const std::vector<std::uint32_t> square = reducedSquare(tile, z);
            // For example, slot 130 at level 1: s = 16, strip 130 / 128 = 1, left = 2 · 16 = 32.
            const int left = (slot % 128) * s;
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x) {
                    const std::uint32_t expected = square[std::size_t(y * s + x)];
                    ASSERT_EQ(pixelAt(strip, left + x, y), expected) << slot << " level " << z;
                    // Pixel (x, y) of the square is (s - 1 - x, s + y) of the mirrored half.
                    ASSERT_EQ(pixelAt(strip, left + s - 1 - x, s + y), expected) << slot << " level " << z;
                }
        }
    }
    // Slot 0 is flat whatever its image holds; slot 2 is an empty image of index 0.
    const std::uint32_t flat = depth() == 32 ? EmptyTilePixel : EmptyTilePixel16;
    // At level 3, s = 4, so (3, 7) lies in slot 0's mirrored square, which is flat as well.
    EXPECT_EQ(pixelAt(cache.strip(3, 0), 3, 7), flat);
    const std::uint32_t index0 = depth() == 32 ? 0x004F30A8u : pixel16({79, 48, 168});
    // Column 2 · 32 + 5 is inside slot 2, and row 40 is row 8 of its mirrored half, where the
    // default image shows index 0's colour.
    EXPECT_EQ(pixelAt(cache.strip(0, 0), 2 * 32 + 5, 40), index0);
}

TEST_P(TileCacheTest, MirroredHalfOfALevelThreeStripReversesEachSquare)
{
    // Slot 130 (strip 1, column 2): a tile whose left half is index 10 and
    // right half index 200; reduced to 4 x 4 the columns are 10, 10, 200, 200.
    TileRecord& tile = tileset->slots[130];
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            test::pixelOf(tile, x, y) = x < 16 ? 10 : 200;
    // At level 3 each square is 4 × 4 and slot 130 starts at column 2 · 4 = 8. The mirrored half
    // reverses the columns, so column 0 there shows 200.
    cache.buildTileCache(*tileset, status);
    const DibSurface& strip = cache.strip(3, 1);
    auto colour = [&](int index) {
        // The expected colour comes from the direct table; at 16 bits it is repacked from its red,
        // green and blue bytes through pixel16.
        const std::uint32_t p = tables.direct()[std::size_t(index)];
        return depth() == 32 ? p : pixel16({std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    };
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(pixelAt(strip, 8 + 0, y), colour(10));
        EXPECT_EQ(pixelAt(strip, 8 + 3, y), colour(200));
        EXPECT_EQ(pixelAt(strip, 8 + 0, 4 + y), colour(200));
        EXPECT_EQ(pixelAt(strip, 8 + 3, 4 + y), colour(10));
    }
}

// A destination surface filled with byte 0x11, so any pixel left untouched by a copy is
// recognisable.
class Frame {
public:
    Frame(int width, int height, int depth) : surface(prompter)
    {
        EXPECT_TRUE(surface.create(width, height, depth));
        std::memset(surface.bits(), 0x11, surface.byteCount());
    }
    std::uint32_t at(int x, int y) const { return pixelAt(surface, x, y); }
    test::ScriptedPrompter prompter;
    DibSurface surface;
};

// A flipped copy reads the mirrored half, rows s..2s − 1. Invert XORs only the colour bits, 24 at
// 32 bits and 15 at 16 bits, so the top bits still come from the strip.
TEST_P(TileCacheTest, CopyCachedCopiesOneSquarePlainFlippedOrInverted)
{
    cache.buildTileCache(*tileset, status);
    const std::uint32_t background = depth() == 32 ? 0x11111111u : 0x1111u;
    const std::uint32_t colourBits = depth() == 32 ? 0x00FFFFFFu : 0x7FFFu;
    for (int z = 0; z < TileCache::ZoomLevels; ++z) {
        const int s = 32 >> z;
        const DibSurface& strip = cache.strip(z, 1);
        const int left = 2 * s; // slot 130
        struct Case { bool flip; RasterOp op; };
        for (const Case c : {Case{false, RasterOp::Copy}, Case{true, RasterOp::Copy}, Case{true, RasterOp::Invert}}) {
            Frame frame(70, 50, depth());
            ASSERT_TRUE(cache.copyCached(130, z, c.flip, frame.surface, 3, 5, c.op));
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 70; ++x) {
                    const bool inside = x >= 3 && x < 3 + s && y >= 5 && y < 5 + s;
                    std::uint32_t expected = background;
                    if (inside) {
                        expected = pixelAt(strip, left + x - 3, (c.flip ? s : 0) + y - 5);
                        if (c.op == RasterOp::Invert)
                            expected ^= colourBits;
                    }
                    ASSERT_EQ(frame.at(x, y), expected) << "level " << z << " at " << x << "," << y;
                }
        }
    }
}

TEST_P(TileCacheTest, CopyCachedClipsToTheFrame)
{
    cache.buildTileCache(*tileset, status);
    const DibSurface& strip = cache.strip(0, 7); // slot 1023 is its last square
    const int left = 127 * 32;
    // Squares hanging over each edge of a 40 x 40 frame, and one wholly outside.
    struct Case { int x, y; };
    // The cases hang over each edge, lie wholly outside at (40, 0) and (−32, −32), or sit at
    // INT_MAX − 3 and INT_MIN, where x + 32 would overflow an int. Every case must still return
    // true and write only the overlap.
    for (const Case c : {Case{-10, -20}, Case{30, 25}, Case{-31, 39}, Case{40, 0}, Case{-32, -32},
                       Case{INT_MAX - 3, 0}, Case{INT_MIN, INT_MIN}}) {
        Frame frame(40, 40, depth());
        ASSERT_TRUE(cache.copyCached(1023, 0, false, frame.surface, c.x, c.y, RasterOp::Copy));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // Written as x − 32 < c.x so that this check itself cannot overflow at INT_MAX −
                // 3.
                const bool inside = x >= c.x && x - 32 < c.x && y >= c.y && y - 32 < c.y;
                const std::uint32_t expected =
                    inside ? pixelAt(strip, left + x - c.x, y - c.y) : (depth() == 32 ? 0x11111111u : 0x1111u);
                ASSERT_EQ(frame.at(x, y), expected) << c.x << "," << c.y << " at " << x << "," << y;
            }
    }
}

TEST_P(TileCacheTest, CopyCachedRefusesWhatDoesNotFit)
{
    Frame frame(64, 64, depth());
    // Before any build or reset there are no strips, so the copy is refused.
    EXPECT_FALSE(cache.copyCached(1, 0, false, frame.surface, 0, 0, RasterOp::Copy)); // not built yet
    cache.resetTileCache();
    Frame otherDepth(64, 64, depth() == 32 ? 16 : 32);
    EXPECT_FALSE(cache.copyCached(1, 0, false, otherDepth.surface, 0, 0, RasterOp::Copy));
    // Slots are valid only in 0..1023 and levels only in 0..3. The frame must stay untouched after
    // each refusal.
    for (auto [slot, level] : {std::pair{-1, 0}, {1024, 0}, {5, -1}, {5, 4}})
        EXPECT_FALSE(cache.copyCached(slot, level, false, frame.surface, 0, 0, RasterOp::Copy));
    EXPECT_EQ(frame.at(0, 0), depth() == 32 ? 0x11111111u : 0x1111u);
    // A 4 × 4 square at (60, 60) fills the 64 × 64 frame's corner exactly.
    EXPECT_TRUE(cache.copyCached(1023, 3, true, frame.surface, 60, 60, RasterOp::Copy));
}

TEST(TileCacheDepthTest, ASettingsChangeRebuildsAtTheNewDepth)
{
    test::ScriptedPrompter prompter;
    RecordingStatus status;
    auto tileset = std::make_unique<Tileset>();
    // Without a depth the cache builds 32-bit strips. setScreenDepth takes effect at the next
    // build.
    TileCache cache(prompter);
    cache.buildTileCache(*tileset, status);
    EXPECT_EQ(cache.strip(2, 3).depth(), 32);
    cache.setScreenDepth(16);
    cache.buildTileCache(*tileset, status);
    EXPECT_EQ(cache.strip(2, 3).depth(), 16);
    // Row 63 is the last mirrored row at level 0, and column 4095 is the rightmost pixel of slot
    // 127.
    EXPECT_EQ(cache.strip(0, 0).row16(63)[4095], pixel16({79, 48, 168})); // slot 127, index 0
}

} // namespace
} // namespace tsl
