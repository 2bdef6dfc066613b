/*
 * Tests of the level model: the default layers per index, resizing that keeps the overlapping
 * rectangle, content checks and clearing, animation frame timing and frame editing, document
 * titles, the password and deleteContents. Each test builds a fresh DocHarness, or a lone AnimTile
 * with its own ScriptedPrompter, and checks the model only through its public calls. Only the
 * first-save title test touches the disk, and it writes into a TempDir.
 */
#include "level/AnimTile.h"
#include "level/LevelDocument.h"
#include "level/PasswordHash.h"
#include "LevelTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

using test::DocHarness;

TEST(LayerTest, DefaultsPerIndex)
{
    // Widths and heights grow by a factor of 1.5 per layer toward index 0 (256, 384, 576, 864) and
    // shrink by 1.5 past the sprite layer (256/1.5 = 170.67, kept as 171). Speeds are 65,536
    // scaled the same way and rounded up, e.g. 65,536/1.5 = 43,690.67 gives 43,691. Depth steps by
    // 100 from -300. Only layer 7 tiles both ways and has zero speed.
    struct Row { const char* name; std::uint32_t w, h; std::int32_t speed; bool tiles, stars; std::int32_t depth; };
    const Row rows[LayerCount] = {
        {"1: DON'T USE", 864, 216, 221184, false, false, -300},
        {"2: DON'T USE", 576, 144, 147456, false, false, -200},
        {"3: DON'T USE", 384, 96, 98304, false, false, -100},
        {"4: Sprite layer", 256, 64, 65536, false, false, 0},
        {"5: Background layer ", 171, 43, 43691, false, false, 100},
        {"6: DON'T USE", 114, 29, 29128, false, false, 200},
        {"7: DON'T USE", 76, 19, 19419, false, false, 300},
        {"8: DON'T USE", 10, 7, 0, true, false, 400},
    };
    DocHarness h;
    for (int i = 0; i < LayerCount; ++i) {
        const Layer& layer = h.doc->layer(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(layer.name, rows[i].name);
        EXPECT_EQ(layer.width(), rows[i].w);
        EXPECT_EQ(layer.height(), rows[i].h);
        EXPECT_EQ(layer.speedX, rows[i].speed); // rounded up: 43,691 not 43,690
        EXPECT_EQ(layer.speedY, rows[i].speed);
        EXPECT_EQ(layer.tileWidth, rows[i].tiles);
        EXPECT_EQ(layer.tileHeight, rows[i].tiles);
        EXPECT_EQ(layer.starBackground, rows[i].stars);
        EXPECT_EQ(layer.depth, rows[i].depth);
        EXPECT_EQ(layer.tiles().size(), std::size_t(rows[i].w) * rows[i].h);
        // Only the sprite layer holds an events array, one entry per cell; every other layer's
        // events are empty.
        EXPECT_EQ(layer.events().size(), i == SpriteLayerIndex ? layer.tiles().size() : 0u);
    }
    // Building the default layers must not count as an edit.
    EXPECT_FALSE(h.doc->isModified());
}

TEST(LayerTest, ResizeKeepsOverlapAndMarksModified)
{
    DocHarness h;
    Layer& layer = h.doc->layer(7); // 10 x 7
    // Every value is at least 1, so a kept cell can never be mistaken for a cleared cell, which
    // reads 0.
    for (std::uint32_t y = 0; y < 7; ++y)
        for (std::uint32_t x = 0; x < 10; ++x)
            layer.setTile(x, y, static_cast<TileWord>(1 + x + 10 * y));
    // Width shrinks from 10 to 5 while height grows from 7 to 9, so one resize both cuts columns
    // and adds rows 7 and 8 filled with 0.
    layer.resize(5, 9);
    EXPECT_TRUE(h.doc->isModified());
    ASSERT_EQ(layer.width(), 5u);
    ASSERT_EQ(layer.height(), 9u);
    for (std::uint32_t y = 0; y < 9; ++y)
        for (std::uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(layer.tile(x, y), y < 7 ? 1 + x + 10 * y : 0u) << x << "," << y;

    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setEvent(2, 3, 0x1234);
    sprite.setEvent(200, 3, 0x55); // cut off by the resize
    sprite.resize(100, 10);
    EXPECT_EQ(sprite.event(2, 3), 0x1234u);
    // Events follow the new size exactly: 100 x 10 = 1,000 entries.
    EXPECT_EQ(sprite.events().size(), 1000u);
    sprite.resize(300, 10);
    // Growing back does not bring the cut-off event back; the new columns start at 0.
    EXPECT_EQ(sprite.event(200, 3), 0u);

    // A zero width leaves no cells at all, so the layer has no content even with a height of 4.
    layer.resize(0, 4);
    EXPECT_TRUE(layer.tiles().empty());
    EXPECT_FALSE(layer.hasContent());
}

// Resizing works in place; every pair of growing and shrinking directions
// must keep exactly the overlapping rectangle, as a copy into fresh arrays would.
TEST(LayerTest, ResizeInPlaceMatchesACopy)
{
    struct Size { std::uint32_t w, h; };
    // The list mixes width-only, height-only, both-way, 1 x 1 and empty sizes; all 64 ordered
    // pairs are tried, each including the resize from a size to itself.
    const Size sizes[] = {{10, 7}, {5, 9}, {12, 3}, {3, 12}, {1, 1}, {0, 0}, {7, 7}, {20, 20}};
    DocHarness h;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    for (const Size& from : sizes)
        for (const Size& to : sizes) {
            SCOPED_TRACE(testing::Message() << from.w << "x" << from.h << " -> " << to.w << "x" << to.h);
            // Each pair first sets the layer to the from size and writes every cell, so nothing
            // from the previous pair can leak into the check.
            sprite.resize(from.w, from.h);
            for (std::uint32_t y = 0; y < from.h; ++y)
                for (std::uint32_t x = 0; x < from.w; ++x) {
                    // Tiles and events get different formulas, so a swap of the two arrays, or of
                    // x and y, would show.
                    sprite.setTile(x, y, static_cast<TileWord>(1 + x + 100 * y));
                    sprite.setEvent(x, y, 7 + x + 1000 * y);
                }
            sprite.resize(to.w, to.h);
            ASSERT_EQ(sprite.tiles().size(), std::size_t(to.w) * to.h);
            ASSERT_EQ(sprite.events().size(), std::size_t(to.w) * to.h);
            for (std::uint32_t y = 0; y < to.h; ++y)
                for (std::uint32_t x = 0; x < to.w; ++x) {
                    const bool kept = x < from.w && y < from.h;
                    ASSERT_EQ(sprite.tile(x, y), kept ? 1 + x + 100 * y : 0u) << x << "," << y;
                    ASSERT_EQ(sprite.event(x, y), kept ? 7 + x + 1000 * y : 0u) << x << "," << y;
                }
        }
}

TEST(LayerTest, HasContentAndClear)
{
    DocHarness h;
    for (int i = 0; i < LayerCount; ++i)
        EXPECT_EQ(h.doc->layer(i).hasContent(), i == SpriteLayerIndex) << i;
    Layer& back = h.doc->layer(4);
    back.setTile(170, 42, TileMirrored); // a mirrored empty tile still counts
    EXPECT_TRUE(back.hasContent());
    back.clear();
    EXPECT_FALSE(back.hasContent());

    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setTile(1, 1, 5);
    sprite.setEvent(1, 1, 7);
    // clear on the sprite layer empties its events as well as its tiles.
    sprite.clear();
    EXPECT_EQ(sprite.tile(1, 1), 0);
    EXPECT_EQ(sprite.event(1, 1), 0u);
}

TEST(AnimTileTest, CurrentFrameCycleWithPingPong)
{
    AnimTile anim;
    test::ScriptedPrompter prompter;
    for (std::uint32_t f = 0; f < 3; ++f)
        ASSERT_TRUE(anim.insertFrame(static_cast<int>(f), 100 + f, prompter));
    // Three frames, speed 10 (one step per 100 ms), pingPongWait 2 and wait 1 give a 9-step cycle:
    // 3 steps forward, 2 held on the last frame, 3 back (2, 1, 0), then 1 wait on frame 0. The
    // next cycle starts again at frame 0.
    anim.pingPongWait = 2;
    anim.pingPong = true;
    anim.wait = 1;
    anim.speed = 10; // one step per 100 ms
    const int expected[] = {0, 1, 2, 2, 2, 2, 1, 0, 0, /* next cycle */ 0, 1};
    for (int step = 0; step < 11; ++step) {
        // Sampling at step * 100 + 50 lands in the middle of each 100 ms step, away from the
        // boundaries.
        EXPECT_EQ(anim.currentFrameIndex(step * 100 + 50), expected[step]) << step;
        EXPECT_EQ(anim.currentFrame(step * 100 + 50), 100u + expected[step]) << step;
    }
    AnimTile empty;
    // An animation with no frames yields tile word 0 at any time.
    EXPECT_EQ(empty.currentFrame(12345), 0u);
    // The product wraps in 32 bits like the original tick arithmetic.
    EXPECT_EQ(anim.currentFrameIndex(0xFFFFFFFFu), int(expected[(0xFFFFFFFFu * 10u / 1000u) % 9]));
}

TEST(AnimTileTest, FramesInsertRemoveAndLimit)
{
    test::ScriptedPrompter prompter;
    AnimTile anim;
    EXPECT_EQ(anim.frameCount(), 0);
    anim.insertFrame(0, 1, prompter);
    anim.insertFrame(1, 3, prompter);
    anim.insertFrame(1, 2, prompter); // later frames move up
    EXPECT_TRUE(anim.inUse);
    EXPECT_EQ(anim.frameCount(), 3);
    EXPECT_EQ(anim.frame(0), 1u);
    EXPECT_EQ(anim.frame(1), 2u);
    EXPECT_EQ(anim.frame(2), 3u);
    // Reading past the frame count gives 0 rather than a stale frame.
    EXPECT_EQ(anim.frame(3), 0u);
    EXPECT_TRUE(anim.containsTile(2));
    EXPECT_FALSE(anim.containsTile(4));
    anim.removeFrame(0);
    EXPECT_EQ(anim.frame(0), 2u);
    // Fills up to the 64-frame limit with no message on the way.
    while (anim.frameCount() < MaxAnimFrames)
        anim.insertFrame(anim.frameCount(), 9, prompter);
    EXPECT_TRUE(prompter.shown.empty());
    // At the limit the insert is refused with one message and the frame count stays at 64.
    EXPECT_FALSE(anim.insertFrame(0, 10, prompter));
    EXPECT_EQ(prompter.last(), "You cannot add more frames.\nAnimating tiles have a maximimum of 64 frames.");
    EXPECT_EQ(anim.frameCount(), MaxAnimFrames);
    while (anim.frameCount() > 0)
        anim.removeFrame(0);
    EXPECT_FALSE(anim.inUse); // removing the last frame frees the slot
}

TEST(DocumentTest, TitlesFromB1Filename)
{
    DocHarness h;
    LevelDocument& doc = *h.doc;
    doc.setB1Filename("", false);
    // An empty name is stored as "Untitled", not left empty.
    EXPECT_EQ(doc.title(), "Untitled");
    EXPECT_EQ(doc.properties.b1Filename, "Untitled");
    // As the calls here show, the second argument decides whether a set path's file name leads the
    // title: with no path yet, only the level name shows.
    doc.setB1Filename("castle1.lev", true); // no path yet: the name alone
    EXPECT_EQ(doc.title(), "castle1.lev");
    doc.setPathName("/levels/Castle.qmp");
    // Only the file's own name appears, not the folder it is in.
    EXPECT_EQ(doc.title(), "Castle.qmp - castle1.lev");
    // Passing false drops the file name from the title even though the path is still set.
    doc.setB1Filename("castle2.lev", false);
    EXPECT_EQ(doc.title(), "castle2.lev");
    doc.setB1Filename("", true); // a level without a name still shows its file
    EXPECT_EQ(doc.title(), "Castle.qmp - Untitled");
}

TEST(DocumentTest, TheFirstSaveOfANewLevelTitlesItByItsFileAsOpeningItDoes)
{
    test::TempDir dir;
    DocHarness h;
    LevelDocument& doc = *h.doc;
    // A new level carries the default "Untitled" name and no path.
    doc.newLevel();
    ASSERT_EQ(doc.title(), "Untitled");
    ASSERT_TRUE(doc.saveLevel(dir.file("meadow.qmp"))) << h.prompter.last();
    // The save sets the path, and the title gains the file name in front of the level name.
    EXPECT_EQ(doc.title(), "meadow.qmp - Untitled");
    DocHarness again;
    ASSERT_TRUE(again.doc->openLevel(dir.file("meadow.qmp")));
    // Opening the saved file must produce the same title as saving did.
    EXPECT_EQ(again.doc->title(), doc.title());
}

TEST(DocumentTest, PasswordAndDeleteContents)
{
    DocHarness h;
    LevelDocument& doc = *h.doc;
    EXPECT_EQ(doc.passwordHash(), NoPassword);
    // Setting the password it already has does not mark the document modified.
    doc.setPassword(NoPassword);
    EXPECT_FALSE(doc.isModified());
    const PasswordHash hash = passwordHashOf("secret");
    // The hash fits in 24 bits, the three header bytes the writer stores it in.
    EXPECT_LT(hash, 1u << 24);
    doc.setPassword(hash);
    EXPECT_TRUE(doc.isModified());

    doc.frame.currentLayer = 6;
    doc.properties.tilesetName = "jungle.qmt";
    doc.properties.ambientMin = 3;
    doc.tileset.slots[5].tileType = 2;
    doc.tileset.tileCount = 40;
    doc.animTile(4).insertFrame(0, 1, h.prompter);
    doc.layer(2).setTile(3, 3, 9);
    EXPECT_EQ(doc.animTileCount(), 1);

    // deleteContents returns every part set above to its default and clears the modified flag:
    // layer 3 current, ambient values 64, no tileset, no animations, no password.
    doc.deleteContents();
    EXPECT_EQ(doc.passwordHash(), NoPassword);
    EXPECT_EQ(doc.frame.currentLayer, 3u);
    EXPECT_TRUE(doc.properties.tilesetName.empty());
    EXPECT_EQ(doc.properties.ambientMin, 64);
    EXPECT_EQ(doc.properties.ambientStart, 64);
    EXPECT_EQ(doc.tileset.slots[5].tileType, 0);
    EXPECT_EQ(doc.tileset.tileCount, 0u);
    EXPECT_EQ(doc.animTileCount(), 0);
    EXPECT_FALSE(doc.layer(2).hasContent());
    EXPECT_FALSE(doc.isModified());
}

} // namespace
} // namespace tsl
