// Composed cells kept for the next paint: what is stored comes back as it
// was, a change of what the keys stand for empties the cache, and the cache
// never grows past its bound.
#include "drawing/ComposedCellCache.h"
#include "drawing/DibSurface.h"
#include "drawing/TileCache.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "tileset/Tileset.h"

#include <gtest/gtest.h>

#include <memory>

namespace tsl {
namespace {

// Each pixel holds y * 32 + x, so any stored pixel shows where in the cell it came from.
struct CellFixture {
    test::ScriptedPrompter prompter;
    DibSurface cell{prompter};
    CellFixture()
    {
        EXPECT_TRUE(cell.create(32, 32, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                cell.row32(y)[x] = std::uint32_t(y * 32 + x);
    }
};

TEST(ComposedCellCache, KeepsTheTopLeftSquareOfACell)
{
    CellFixture f;
    ComposedCellCache cache;
    // validate sets the value the stored keys belong to; an empty cache finds nothing.
    cache.validate(1);
    EXPECT_EQ(cache.find(7), nullptr);
    // Only the top-left 4 x 4 square is kept, packed at a row length of 4.
    cache.store(7, f.cell, 4);
    const std::uint32_t* pixels = cache.find(7);
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[y * 4 + x], std::uint32_t(y * 32 + x)) << x << "," << y;
    EXPECT_EQ(cache.find(8), nullptr);

    // The same key again: the new pixels replace the old.
    f.cell.row32(0)[0] = 0xABCDEF;
    cache.store(7, f.cell, 4);
    EXPECT_EQ(cache.find(7)[0], 0xABCDEFu);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(ComposedCellCache, OtherSourcesEmptyIt)
{
    CellFixture f;
    ComposedCellCache cache;
    cache.validate(1);
    cache.store(1, f.cell, 32);
    // The same value again keeps what is stored.
    cache.validate(1);
    EXPECT_NE(cache.find(1), nullptr);
    // A different value empties the cache.
    cache.validate(2);
    EXPECT_EQ(cache.find(1), nullptr);
}

TEST(ComposedCellCache, StartsOverPastItsBound)
{
    CellFixture f;
    ComposedCellCache cache;
    // Each 32-pixel cell at 32 bits takes 4096 bytes; fit is how many fit in MaxBytes.
    const std::size_t fit = ComposedCellCache::MaxBytes / (32 * 32 * 4);
    for (std::uint64_t key = 0; key < fit; ++key)
        cache.store(key, f.cell, 32);
    EXPECT_EQ(cache.size(), fit);
    // One more store empties the cache and then keeps only the new cell.
    cache.store(fit, f.cell, 32);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.find(fit), nullptr);
}

TEST(ComposedCellCache, RefusesWhatIsNotACell)
{
    test::ScriptedPrompter prompter;
    DibSurface small(prompter);
    ASSERT_TRUE(small.create(4, 4, 16));
    ComposedCellCache cache;
    // A 16-bit 4 x 4 surface is not stored.
    cache.store(1, small, 4);
    EXPECT_EQ(cache.find(1), nullptr);
    CellFixture f;
    // A square larger than the 32-pixel cell is not stored.
    cache.store(2, f.cell, 33);
    EXPECT_EQ(cache.find(2), nullptr);
}

TEST(TileCacheRevision, ChangesWithEveryResetAndBuild)
{
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    TileCache cache(prompter);
    // The revision must differ after each reset and after each build.
    const std::uint64_t first = cache.revision();
    cache.resetTileCache();
    const std::uint64_t reset = cache.revision();
    EXPECT_NE(reset, first);
    auto tileset = std::make_unique<Tileset>();
    cache.buildTileCache(*tileset, status);
    EXPECT_NE(cache.revision(), reset);
}

} // namespace
} // namespace tsl
