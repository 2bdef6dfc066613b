/*
 * Tests how a document's tile cache follows its tileset. A fresh document holds EmptyTilePixel
 * everywhere and never reports a build. With drawing turned off, loadLevelTileset draws nothing.
 * Otherwise loading the tileset or opening a level rebuilds the cache and shows "Creating Tile
 * cache" on the status line, and newLevel flattens the cache again. A rebuild after
 * setScreenDepth(16) yields 16-bit strips.
 */
#include "level/LevelDocument.h"
#include "LevelTestSupport.h"
#include "support/TempDir.h"
#include "drawing/ColourTables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tsl {
namespace {

using test::DocHarness;

// Pixel (0, 0) of a slot's full-size square in the cache.
std::uint32_t cachedCorner(const LevelDocument& doc, int slot)
{
    // Slot 700 falls in strip 700 / 128 = 5, at pixel (700 % 128) * 32 = 1920 of its first row.
    return doc.tileCache.strip(0, slot / 128).row32(0)[(slot % 128) * 32];
}

// A build is detected only by its status text, so a build that showed a different text would not
// count here.
bool sawCacheBuild(const test::RecordingStatus& status)
{
    return std::count(status.texts.begin(), status.texts.end(), "Creating Tile cache") > 0;
}

TEST(DocumentTileCacheTest, ANewDocumentHasAFlatCache)
{
    DocHarness h;
    for (int slot : {0, 1, 700, 1023})
        EXPECT_EQ(cachedCorner(*h.doc, slot), EmptyTilePixel) << slot;
    EXPECT_FALSE(sawCacheBuild(h.status));
}

TEST(DocumentTileCacheTest, ADocumentWithoutViewsLoadsTheTilesetButDrawsNoCache)
{
    DocHarness h;
    // With tile drawing off, the load must leave the cache flat even though slot 700 holds a
    // filled image.
    h.doc->setDrawsTiles(false);
    h.doc->tileset.slots[700].image.fill(42);
    h.doc->loadLevelTileset("Any.qmt");
    EXPECT_FALSE(sawCacheBuild(h.status));
    EXPECT_EQ(cachedCorner(*h.doc, 700), EmptyTilePixel);
}

TEST(DocumentTileCacheTest, LoadingTheLevelsTilesetRebuildsTheCacheAndEmptyingResetsIt)
{
    DocHarness h;
    TileRecord& tile = h.doc->tileset.slots[700];
    tile.image.fill(42);
    // The palette holds 4 bytes per entry, so entry 42 begins at byte 168. Its first three bytes
    // 0x12, 0x34, 0x56 become the cached pixel 0x00123456.
    h.doc->tileset.palette[4 * 42] = 0x12;
    h.doc->tileset.palette[4 * 42 + 1] = 0x34;
    h.doc->tileset.palette[4 * 42 + 2] = 0x56;

    h.doc->loadLevelTileset("Any.qmt");
    EXPECT_TRUE(sawCacheBuild(h.status));
    EXPECT_EQ(cachedCorner(*h.doc, 700), 0x00123456u);
    // Slot 0 keeps EmptyTilePixel even after a build.
    EXPECT_EQ(cachedCorner(*h.doc, 0), EmptyTilePixel);
    EXPECT_EQ(cachedCorner(*h.doc, 1), 0x004F30A8u); // an empty image: index 0's colour

    h.doc->newLevel();
    EXPECT_EQ(cachedCorner(*h.doc, 700), EmptyTilePixel);
    EXPECT_EQ(cachedCorner(*h.doc, 1), EmptyTilePixel);
}

TEST(DocumentTileCacheTest, OpeningALevelBuildsTheCache)
{
    test::TempDir dir;
    {
        DocHarness writer;
        // The level is written by its own harness, which is destroyed before a fresh document
        // opens the file.
        ASSERT_TRUE(writer.doc->saveLevel(dir.file("cache.qmp")));
    }
    DocHarness h;
    ASSERT_TRUE(h.doc->openLevel(dir.file("cache.qmp")));
    EXPECT_TRUE(sawCacheBuild(h.status));
    // Built from the emptied slots, no longer the flat colour of a reset.
    EXPECT_EQ(cachedCorner(*h.doc, 1), 0x004F30A8u);

    // Once the screen depth is 16, a rebuild gives strips of depth 16.
    h.doc->tileCache.setScreenDepth(16);
    h.doc->tileCache.buildTileCache(h.doc->tileset, h.doc->status());
    EXPECT_EQ(h.doc->tileCache.strip(1, 2).depth(), 16);
}

} // namespace
} // namespace tsl
