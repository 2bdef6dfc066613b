// The document's brush: taking blocks from the palette and from a layer,
// pasting them with and without holes, flipping.
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

using test::DocHarness;
constexpr std::uint32_t Hole = TileBrush::Hole;

std::vector<std::uint32_t> tilesOf(const TileBrush& brush)
{
    std::vector<std::uint32_t> words;
    for (int r = 0; r < brush.height(); ++r)
        for (int c = 0; c < brush.width(); ++c)
            words.push_back(brush.tile(c, r));
    return words;
}

TEST(TileBrushTest, FromTileRangeFollowsThePaletteRowsAndTheTileset)
{
    Tileset tileset;
    tileset.tileCount = 25;
    tileset.slots[3].tileEvent = 0x1234;
    tileset.slots[13].tileEvent = 0x55;
    TileBrush brush;
    brush.fromTileRange(2, 3, 3, tileset);
    ASSERT_TRUE(brush.valid());
    ASSERT_EQ(brush.width(), 2);
    ASSERT_EQ(brush.height(), 3);
    // Rows are 10 palette tiles apart; 23 and 24 exist, nothing past 24 does.
    EXPECT_EQ(tilesOf(brush), (std::vector<std::uint32_t>{3, 4, 13, 14, 23, 24}));
    EXPECT_EQ(brush.event(0, 0), 0x1234u);
    EXPECT_EQ(brush.event(0, 1), 0x55u);

    brush.fromTileRange(1, 2, 24, tileset);
    EXPECT_EQ(tilesOf(brush), (std::vector<std::uint32_t>{24, 0})); // 34 is past the last tile

    tileset.slots[5].tileEvent = 0x77;
    brush.fromTileRange(1, 1, 0x8005, tileset); // an animated tile carries no tile event
    EXPECT_EQ(brush.tile(0, 0), 0x8005u);
    EXPECT_EQ(brush.event(0, 0), 0u);

    brush.clear();
    EXPECT_FALSE(brush.valid());
    EXPECT_EQ(brush.width(), 0);
}

TEST(TileBrushTest, GrabTurnsEmptyAndOutsideCellsIntoHolesAndTakesSpriteEvents)
{
    DocHarness h;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setTile(0, 0, 7);
    sprite.setTile(1, 0, 0x2009);
    sprite.setEvent(0, 0, 0x101);
    TileBrush brush;
    brush.grab(sprite, -1, 0, 3, 2); // one column left of the layer
    EXPECT_EQ(tilesOf(brush), (std::vector<std::uint32_t>{Hole, 7, 0x2009, Hole, Hole, Hole}));
    EXPECT_EQ(brush.event(0, 0), NoCellWord); // outside
    EXPECT_EQ(brush.event(1, 0), 0x101u);
    EXPECT_EQ(brush.event(1, 1), 0u); // inside, no event

    Layer& background = h.doc->layer(5);
    background.setTile(0, 0, 4);
    brush.grab(background, 0, 0, 1, 1);
    EXPECT_EQ(brush.tile(0, 0), 4u);
    EXPECT_EQ(brush.event(0, 0), 0u); // other layers carry no events
}

TEST(TileBrushTest, PasteOfHolesChangesNothingWithoutShiftAndClearsWithIt)
{
    DocHarness h;
    Layer& layer = h.doc->layer(4);
    TileBrush brush;
    brush.grab(layer, 0, 0, 2, 2); // empty cells: all holes
    for (std::uint32_t y = 5; y < 7; ++y)
        for (std::uint32_t x = 5; x < 7; ++x)
            layer.setTile(x, y, 9);

    EXPECT_FALSE(brush.paste(*h.doc, 4, 5, 5, false));
    EXPECT_FALSE(h.doc->canUndo());
    EXPECT_FALSE(h.doc->isModified());
    EXPECT_EQ(layer.tile(5, 5), 9);

    EXPECT_TRUE(brush.paste(*h.doc, 4, 5, 5, true));
    EXPECT_EQ(h.doc->undoStack().size(), 1u);
    EXPECT_TRUE(h.doc->isModified());
    for (std::uint32_t y = 5; y < 7; ++y)
        for (std::uint32_t x = 5; x < 7; ++x)
            EXPECT_EQ(layer.tile(x, y), 0) << x << "," << y;

    // The same paste again finds nothing to change and records nothing.
    EXPECT_FALSE(brush.paste(*h.doc, 4, 5, 5, true));
    EXPECT_EQ(h.doc->undoStack().size(), 1u);
}

TEST(TileBrushTest, PasteSkipsHolesAndOutsideCellsAndIsOneUndoStep)
{
    DocHarness h;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setTile(1, 0, 3);
    sprite.setEvent(1, 0, 0x22);
    sprite.setTile(0, 1, 4);
    sprite.setEvent(0, 1, 0x33);
    TileBrush brush;
    brush.grab(sprite, 0, 0, 2, 2); // hole, 3 / 4, hole
    const std::uint32_t right = sprite.width() - 1;
    sprite.setEvent(right, 5, 0x44);

    // Pasted so that its right column falls off the layer.
    ASSERT_TRUE(brush.paste(*h.doc, SpriteLayerIndex, int(right), 5, false));
    EXPECT_EQ(sprite.tile(right, 5), 0);       // a hole is skipped ...
    EXPECT_EQ(sprite.event(right, 5), 0x44u);  // ... with its event
    EXPECT_EQ(sprite.tile(right, 6), 4);
    EXPECT_EQ(sprite.event(right, 6), 0x33u);

    h.doc->undo();
    EXPECT_EQ(sprite.tile(right, 6), 0);
    EXPECT_EQ(sprite.event(right, 6), 0u);
    EXPECT_FALSE(h.doc->canUndo());
    EXPECT_FALSE(h.doc->isModified());
}

TEST(TileBrushTest, AnEventAloneIsAChangeAndNoCellWordEventsAreNotWritten)
{
    DocHarness h;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setTile(0, 0, 5);
    sprite.setEvent(0, 0, 0x10);
    TileBrush brush;
    brush.grab(sprite, 0, 0, 1, 1);
    sprite.setEvent(0, 0, 0x20); // same tile, other event
    EXPECT_TRUE(brush.paste(*h.doc, SpriteLayerIndex, 0, 0, false));
    EXPECT_EQ(sprite.event(0, 0), 0x10u);

    // Grabbed across the layer's top edge: the outside cell's event is none,
    // and its opaque paste writes tile 0 but leaves the event.
    brush.grab(sprite, 0, -1, 1, 1);
    sprite.setTile(2, 2, 6);
    sprite.setEvent(2, 2, 0x30);
    EXPECT_TRUE(brush.paste(*h.doc, SpriteLayerIndex, 2, 2, true));
    EXPECT_EQ(sprite.tile(2, 2), 0);
    EXPECT_EQ(sprite.event(2, 2), 0x30u);
}

TEST(TileBrushTest, FlipMirrorsTheBlockAndTogglesTheMirrorBit)
{
    DocHarness h;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setTile(0, 0, 1);
    sprite.setTile(1, 0, 0x2002);
    sprite.setTile(2, 0, 0x8003);
    sprite.setEvent(0, 0, 0x11);
    TileBrush brush;
    brush.grab(sprite, 0, 0, 4, 1); // 1, 0x2002, 0x8003, hole
    brush.flipHorizontal();
    EXPECT_EQ(tilesOf(brush), (std::vector<std::uint32_t>{Hole, 0xA003, 0x0002, 0x2001}));
    EXPECT_EQ(brush.event(3, 0), 0x11u); // events move with their cells
    brush.flipHorizontal();
    EXPECT_EQ(tilesOf(brush), (std::vector<std::uint32_t>{1, 0x2002, 0x8003, Hole}));

    // One column, odd height: every non-empty cell toggles once.
    Tileset tileset;
    tileset.tileCount = 100;
    brush.fromTileRange(1, 3, 0, tileset); // 0, 10, 20
    brush.flipHorizontal();
    EXPECT_EQ(tilesOf(brush), (std::vector<std::uint32_t>{0, 0x200A, 0x2014}));
    // Odd width: the middle column toggles once too.
    brush.fromTileRange(3, 1, 1, tileset); // 1, 2, 3
    brush.flipHorizontal();
    EXPECT_EQ(tilesOf(brush), (std::vector<std::uint32_t>{0x2003, 0x2002, 0x2001}));
}

} // namespace
} // namespace tsl
