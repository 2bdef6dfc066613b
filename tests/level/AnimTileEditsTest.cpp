// Edits of the animated tiles: frames added at the selection, frames and
// slots removed (the later slots renumbered in every layer and the brush, as
// one undo step), slots copied; all of them mark the level modified.
#include "level/AnimTileEdits.h"
#include "level/LevelTestSupport.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

void useSlot(LevelDocument& doc, int slot, std::uint32_t firstFrame)
{
    doc.animTile(slot).insertFrame(0, firstFrame, doc.prompter());
}

TEST(AnimTileEdits, RemovingASlotRenumbersTheCellsAndTheBrushAndUndoRestoresThem)
{
    test::DocHarness h;
    LevelDocument& doc = *h.doc;
    doc.tileset.tileCount = 20;
    for (int slot = 0; slot < 4; ++slot)
        useSlot(doc, slot, std::uint32_t(10 + slot));
    Layer& sprite = doc.layer(SpriteLayerIndex);
    Layer& back = doc.layer(7);
    sprite.setTile(0, 0, TileAnimated | 1);               // the slot removed
    sprite.setTile(1, 0, TileAnimated | 2);               // a later slot
    sprite.setTile(2, 0, TileAnimated | TileMirrored | 3); // mirrored, later
    sprite.setTile(3, 0, TileAnimated | 0);               // an earlier slot
    sprite.setTile(4, 0, 5);                              // a plain tile
    back.setTile(1, 1, TileAnimated | 3);                 // another layer
    doc.brush.fromTileRange(3, 1, 0, doc.tileset);
    doc.brush.setTile(0, 0, TileAnimated | 1);
    doc.brush.setTile(1, 0, TileAnimated | 2);
    doc.brush.setTile(2, 0, 4);
    doc.setModified(false);

    removeAnimSlot(doc, 1);
    EXPECT_EQ(doc.animTileCount(), 3);
    EXPECT_EQ(doc.animTile(1).frame(0), 12u);
    EXPECT_EQ(doc.animTile(2).frame(0), 13u);
    EXPECT_FALSE(doc.animTile(3).inUse);
    EXPECT_EQ(sprite.tile(0, 0), 0);
    EXPECT_EQ(sprite.tile(1, 0), TileAnimated | 1);
    EXPECT_EQ(sprite.tile(2, 0), TileAnimated | TileMirrored | 2);
    EXPECT_EQ(sprite.tile(3, 0), TileAnimated | 0);
    EXPECT_EQ(sprite.tile(4, 0), 5);
    EXPECT_EQ(back.tile(1, 1), TileAnimated | 2);
    EXPECT_EQ(doc.brush.tile(0, 0), TileBrush::Hole);
    EXPECT_EQ(doc.brush.tile(1, 0), TileAnimated | 1u);
    EXPECT_EQ(doc.brush.tile(2, 0), 4u);
    EXPECT_TRUE(doc.isModified());

    doc.undo();
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.animTileCount(), 4);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(doc.animTile(slot).frame(0), std::uint32_t(10 + slot)) << slot;
    EXPECT_EQ(sprite.tile(0, 0), TileAnimated | 1);
    EXPECT_EQ(sprite.tile(1, 0), TileAnimated | 2);
    EXPECT_EQ(sprite.tile(2, 0), TileAnimated | TileMirrored | 3);
    EXPECT_EQ(back.tile(1, 1), TileAnimated | 3);
    EXPECT_EQ(doc.brush.tile(1, 0), TileAnimated | 2u);

    doc.redo();
    EXPECT_EQ(doc.animTileCount(), 3);
    EXPECT_EQ(sprite.tile(0, 0), 0);
    EXPECT_EQ(back.tile(1, 1), TileAnimated | 2);
    EXPECT_TRUE(doc.isModified());
}

TEST(AnimTileEdits, AddingFramesAtTheSelection)
{
    test::DocHarness h;
    LevelDocument& doc = *h.doc;
    AnimCellSelection selection;
    EXPECT_FALSE(addFrameAtSelection(doc, selection, 3)); // nothing selected

    // The new-tile row: the first frame starts the slot, the selection moves to the append cell.
    selection = {true, 0, 0};
    ASSERT_TRUE(addFrameAtSelection(doc, selection, 3));
    EXPECT_EQ(doc.animTileCount(), 1);
    EXPECT_EQ(selection.column, 2);
    EXPECT_TRUE(addFrameAtSelection(doc, selection, 4));
    EXPECT_EQ(selection.column, 3);
    EXPECT_TRUE(doc.isModified());

    // The preview of a used row inserts in front and keeps the selection.
    selection = {true, 0, 0};
    EXPECT_TRUE(addFrameAtSelection(doc, selection, 9));
    EXPECT_EQ(doc.animTile(0).frame(0), 9u);
    EXPECT_EQ(selection.column, 0);

    // A row past the new-tile row cannot be extended.
    selection = {true, 0, 2};
    EXPECT_FALSE(addFrameAtSelection(doc, selection, 3));

    // The 65th frame is refused with the message.
    selection = {true, 4, 0};
    while (doc.animTile(0).frameCount() < MaxAnimFrames)
        ASSERT_TRUE(addFrameAtSelection(doc, selection, 5));
    EXPECT_FALSE(addFrameAtSelection(doc, selection, 5));
    EXPECT_EQ(h.prompter.last(), AnimTile::TooManyFramesText);
}

TEST(AnimTileEdits, RemovingTheOnlyFrameRemovesTheSlot)
{
    test::DocHarness h;
    LevelDocument& doc = *h.doc;
    useSlot(doc, 0, 3);
    useSlot(doc, 1, 4);
    doc.layer(SpriteLayerIndex).setTile(0, 0, TileAnimated | 1);
    doc.setModified(false);
    AnimCellSelection selection{true, 1, 0};
    ASSERT_TRUE(removeAtSelection(doc, selection));
    EXPECT_EQ(doc.animTileCount(), 1);
    EXPECT_EQ(doc.animTile(0).frame(0), 4u);
    EXPECT_EQ(doc.layer(SpriteLayerIndex).tile(0, 0), TileAnimated | 0);
    EXPECT_EQ(selection.column, 0);
    EXPECT_TRUE(doc.canUndo());
    EXPECT_TRUE(doc.isModified());
}

} // namespace
} // namespace tsl
