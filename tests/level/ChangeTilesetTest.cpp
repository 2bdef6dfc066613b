/*
 * Tests changing and reloading a document's tileset. The fixture writes a three-tile "Rocks.qmt"
 * into a temporary folder, makes that folder the document's program folder and attaches a listener
 * that counts full refreshes. Each test then calls changeTileset or reloadTileset. It checks the
 * loaded tile count and description, a pixel of the tile cache, the slot data and layer cells that
 * must survive, the modified flag, the number of refreshes, and what reached the prompter and the
 * status line.
 */
#include "level/LevelDocument.h"
#include "LevelTestSupport.h"
#include "platform/Files.h"
#include "support/TempDir.h"
#include "tileset/TilesetFileBuilder.h"
#include "drawing/ColourTables.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

// Counts only refreshAllViews and ignores the other notifications, so a test can tell a real load
// or drop (one refresh each) from a call that does nothing.
struct CountingListener : DocumentListener {
    int refreshes = 0;
    void refreshAllViews() override { ++refreshes; }
    void scrollLayerViewTo(std::uint32_t, std::uint32_t) override {}
    void repaintLayerCells(int, const CellRect&) override {}
};

// A document whose tilesets come from a temporary program folder holding a
// three-tile "Rocks.qmt".
struct ChangeTilesetFixture : ::testing::Test {
    test::TempDir folder;
    test::DocHarness h;
    CountingListener listener;

    // Tile 0 gets no image or mask, while tiles 1 and 2 get an image and mask each. The tests
    // expect palette entry 20 (10, 20, 30) in their cached pixel, packed as 0x000A141E.
    void SetUp() override
    {
        test::TilesetFileBuilder builder;
        builder.description = "Rocks";
        builder.setCount(3);
        builder.setPaletteEntry(20, 10, 20, 30);
        for (int tile = 1; tile < 3; ++tile) {
            builder.setImageOffset(tile, builder.addImage(20));
            builder.setMaskOffset(tile, builder.addMask(0xFFFF0000u));
        }
        writeFileSafely(folder.file("Rocks.qmt"), builder.build());
        // The program folder must be set before any changeTileset call, since a tileset name is
        // resolved inside it (the missing-file message shows the joined path).
        h.doc->setProgramFolder(folder.path());
        h.doc->setListener(&listener);
    }

    // Each cache strip is 128 slots wide at 32 pixels a slot, so slot 2 reads strip 0, pixel 64 of
    // row 0.
    std::uint32_t cachedCorner(int slot) const
    {
        return h.doc->tileCache.strip(0, slot / 128).row32(0)[(slot % 128) * 32];
    }
};

TEST_F(ChangeTilesetFixture, LoadsTheNamedTilesetAndKeepsTheLevelData)
{
    h.doc->tileset.slots[2].tileType = 3;
    h.doc->tileset.slots[2].tileEvent = 0x1234;
    h.doc->layer(3).tiles()[0] = 2;
    h.doc->setModified(false);

    // The lower-case name still finds "Rocks.qmt", but the name is stored exactly as passed, as
    // the next checks show.
    h.doc->changeTileset("rocks.QMT"); // found ignoring case
    EXPECT_EQ(h.doc->tileset.tileCount, 3u);
    EXPECT_EQ(h.doc->tileset.description, "Rocks");
    EXPECT_EQ(h.doc->properties.tilesetName, "rocks.QMT");
    EXPECT_EQ(cachedCorner(2), 0x000A141Eu);
    // The slot's type and event and the layer cell were set before the load and must come through
    // it: loading replaces the tile pictures, not the level's own data.
    EXPECT_EQ(h.doc->tileset.slots[2].tileType, 3);
    EXPECT_EQ(h.doc->tileset.slots[2].tileEvent, 0x1234u);
    EXPECT_EQ(h.doc->layer(3).tiles()[0], 2);
    EXPECT_TRUE(h.doc->isModified()); // the new name is saved with the level
    EXPECT_EQ(listener.refreshes, 1);
    EXPECT_TRUE(h.prompter.shown.empty());
    ASSERT_FALSE(h.status.texts.empty());
    // The load's final status text is empty.
    EXPECT_EQ(h.status.texts.back(), "");
}

TEST_F(ChangeTilesetFixture, TheSameNameDoesNothing)
{
    h.doc->changeTileset("Rocks.qmt");
    const auto statusCount = h.status.texts.size();
    // A reload would overwrite this 99 with the file's 3. Keeping it proves that a repeated name
    // skips loading, the status and the refresh entirely.
    h.doc->tileset.tileCount = 99; // would be reset by a second load
    h.doc->changeTileset("Rocks.qmt");
    EXPECT_EQ(h.doc->tileset.tileCount, 99u);
    EXPECT_EQ(h.status.texts.size(), statusCount);
    EXPECT_EQ(listener.refreshes, 1);
}

TEST_F(ChangeTilesetFixture, AnEmptyNameDropsTheTileset)
{
    h.doc->changeTileset("Rocks.qmt");
    // An empty name drops the loaded tileset: count 0, stored name cleared, every palette byte 0,
    // and the cache back to EmptyTilePixel. The second refresh comes from this drop.
    h.doc->changeTileset("");
    EXPECT_EQ(h.doc->tileset.tileCount, 0u);
    EXPECT_EQ(h.doc->properties.tilesetName, "");
    for (std::uint8_t byte : h.doc->tileset.palette)
        ASSERT_EQ(byte, 0);
    EXPECT_EQ(cachedCorner(2), EmptyTilePixel);
    EXPECT_EQ(listener.refreshes, 2);
}

TEST_F(ChangeTilesetFixture, AMissingFileIsReportedAndTheNameStillStored)
{
    h.doc->changeTileset("Lava.qmt");
    ASSERT_EQ(h.prompter.shown.size(), 1u);
    EXPECT_EQ(h.prompter.last(), "Couldn't load tileset " + folder.file("Lava.qmt") + " (File not found)");
    EXPECT_EQ(h.doc->tileset.tileCount, 0u);
    // The file is missing, yet its name is still kept in the level properties, and the prompter
    // shows one message naming the full path.
    EXPECT_EQ(h.doc->properties.tilesetName, "Lava.qmt");
}

TEST_F(ChangeTilesetFixture, ReloadingReadsTheRewrittenFileAndKeepsTheLevelData)
{
    h.doc->changeTileset("Rocks.qmt");
    h.doc->tileset.slots[2].tileType = 3;
    h.doc->setModified(false);

    // A build writes the file again with more tiles and another colour.
    test::TilesetFileBuilder rebuilt;
    rebuilt.description = "Rocks";
    rebuilt.setCount(5);
    rebuilt.setPaletteEntry(20, 40, 50, 60);
    for (int tile = 1; tile < 5; ++tile) {
        rebuilt.setImageOffset(tile, rebuilt.addImage(20));
        rebuilt.setMaskOffset(tile, rebuilt.addMask(0xFFFF0000u));
    }
    writeFileSafely(folder.file("Rocks.qmt"), rebuilt.build());

    // reloadTileset reads the stored name's file again. Tile 4 exists only in the rebuilt file,
    // and its entry 20 (40, 50, 60) packs to 0x0028323C. The slot type set earlier survives, and
    // the level stays unmodified because its tileset name did not change.
    h.doc->reloadTileset();
    EXPECT_EQ(h.doc->tileset.tileCount, 5u);
    EXPECT_EQ(cachedCorner(4), 0x0028323Cu);
    EXPECT_EQ(h.doc->tileset.slots[2].tileType, 3);
    EXPECT_EQ(h.doc->properties.tilesetName, "Rocks.qmt");
    EXPECT_FALSE(h.doc->isModified());
    EXPECT_EQ(listener.refreshes, 2);
}

} // namespace
} // namespace tsl
