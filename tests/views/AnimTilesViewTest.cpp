// The animated tiles view: live previews timed by the injected clock, the
// cells and the brush, Delete, C and the properties editor.
#include "PaletteTestSupport.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

using test::PaletteFixture;

constexpr QRgb kAppendCell = 0x181830u, kSelectedCell = 0xE7E7CFu, kBackground = 0x201850u;

AnimTile animOf(std::vector<std::uint32_t> frames)
{
    AnimTile anim;
    for (std::uint32_t word : frames)
        anim.frames[anim.numFrames++] = word;
    anim.inUse = true;
    return anim;
}

TEST(AnimTilesView, PreviewsFollowTheClock)
{
    struct Case {
        const char* name;
        bool pingPong;
        std::uint32_t pingPongWait, wait;
        std::uint8_t speed;
        std::vector<int> frames; // shown at 0, 100, 200 ... ms
    };
    const Case cases[] = {
        {"a wait after each cycle", false, 0, 2, 10, {0, 1, 2, 0, 0, 0, 1, 2}},
        {"ping-pong", true, 1, 0, 10, {0, 1, 2, 2, 2, 1, 0, 0, 1}},
        {"speed 0", false, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PaletteFixture f;
        AnimTile anim = animOf({1, 2, 3});
        anim.pingPong = c.pingPong;
        anim.pingPongWait = c.pingPongWait;
        anim.wait = c.wait;
        anim.speed = c.speed;
        f.doc.animTile(0) = anim;
        f.anims.refresh();
        for (std::size_t step = 0; step < c.frames.size(); ++step) {
            f.clock.set(std::uint32_t(step * 100 + 50));
            f.anims.redrawPreviews();
            QApplication::processEvents();
            EXPECT_EQ(f.pixel(f.anims, 0, 0), pixel32(test::tileColour(1 + c.frames[step]))) << c.name << " " << step;
        }
    }
}

TEST(AnimTilesView, RowsCellsAndTheBrush)
{
    PaletteFixture f;
    f.doc.animTile(0) = animOf({4, 5});
    f.doc.animTile(1) = animOf({6});
    f.anims.refresh();
    EXPECT_EQ(f.pixel(f.anims, 1, 0), pixel32(test::tileColour(4)));
    EXPECT_EQ(f.pixel(f.anims, 2, 0), pixel32(test::tileColour(5)));
    EXPECT_EQ(f.pixel(f.anims, 3, 0), kAppendCell);
    EXPECT_EQ(f.pixel(f.anims, 4, 0), kBackground);
    EXPECT_EQ(f.pixel(f.anims, 2, 1), kAppendCell);
    EXPECT_EQ(f.pixel(f.anims, 0, 2), kAppendCell); // the new-tile row
    EXPECT_EQ(f.pixel(f.anims, 1, 2), kBackground);

    // A click on a preview: the animated tile is the brush, the cell inverted.
    f.click(f.anims, 0, 1);
    ASSERT_TRUE(f.doc.brush.valid());
    EXPECT_EQ(f.doc.brush.tile(0, 0), TileAnimated + 1u);
    EXPECT_EQ(f.pixel(f.anims, 0, 1), pixel32(test::tileColour(6)) ^ 0xFFFFFFu);
    f.click(f.anims, 2, 1);
    EXPECT_EQ(f.pixel(f.anims, 2, 1), kSelectedCell);
    EXPECT_EQ(f.doc.brush.tile(0, 0), TileAnimated + 1u); // only a preview picks
    // Past the append cell, or past the new-tile row's first cell: nothing.
    f.click(f.anims, 3, 1);
    f.click(f.anims, 1, 2);
    EXPECT_EQ(f.doc.animSelection.column, 2);
    EXPECT_EQ(f.doc.animSelection.row, 1);
}

TEST(AnimTilesView, DeleteFramesAndSlotsAndCopy)
{
    PaletteFixture f;
    f.doc.animTile(0) = animOf({4, 5});
    f.doc.animTile(1) = animOf({6});
    f.doc.animTile(2) = animOf({7, 8});

    // A frame goes; the only frame takes its slot with it, and the later slot moves up.
    f.click(f.anims, 2, 0);
    f.key(f.anims, Qt::Key_Delete);
    EXPECT_EQ(f.doc.animTile(0).frameCount(), 1);
    EXPECT_TRUE(f.doc.isModified());
    f.click(f.anims, 1, 1);
    f.key(f.anims, Qt::Key_Delete);
    EXPECT_EQ(f.doc.animTileCount(), 2);
    EXPECT_EQ(f.doc.animTile(1).frame(1), 8u);
    EXPECT_EQ(f.doc.animSelection.column, 0);
    EXPECT_EQ(f.doc.animSelection.row, 1);

    // C copies the selected slot behind the last one.
    f.key(f.anims, Qt::Key_C);
    ASSERT_EQ(f.doc.animTileCount(), 3);
    EXPECT_EQ(f.doc.animTile(2).frame(0), 7u);
    EXPECT_EQ(f.doc.animTile(2).frameCount(), 2);

    // Each of the three is one undo step, newest first: the copy, the
    // removed slot (back in its place), the deleted frame.
    EXPECT_EQ(f.doc.undoName(), "Copy Animated Tile");
    f.doc.undo();
    EXPECT_EQ(f.doc.animTileCount(), 2);
    EXPECT_EQ(f.doc.undoName(), "Delete Animated Tile");
    f.doc.undo();
    ASSERT_EQ(f.doc.animTileCount(), 3);
    EXPECT_EQ(f.doc.animTile(1).frame(0), 6u);
    EXPECT_EQ(f.doc.animTile(2).frame(0), 7u);
    EXPECT_EQ(f.doc.undoName(), "Delete Frame");
    f.doc.undo();
    EXPECT_EQ(f.doc.animTile(0).frameCount(), 2);
    EXPECT_FALSE(f.doc.isModified());
    f.doc.redo();
    f.doc.redo();
    f.doc.redo();
    EXPECT_EQ(f.doc.animTileCount(), 3);
    EXPECT_EQ(f.doc.animTile(2).frame(1), 8u);
}

TEST(AnimTilesView, TheCopyNeedsAFreeSlot)
{
    PaletteFixture f;
    for (int slot = 0; slot < AnimTileCount; ++slot)
        f.doc.animTile(slot) = animOf({std::uint32_t(1 + slot % 12)});
    f.anims.refresh();
    f.click(f.anims, 0, 0);
    f.key(f.anims, Qt::Key_C);
    EXPECT_EQ(f.doc.animTileCount(), AnimTileCount);
    EXPECT_FALSE(f.doc.isModified());
}

TEST(AnimTilesView, RightClickOnTheSelectedPreviewEditsTheTiming)
{
    PaletteFixture f;
    f.doc.animTile(0) = animOf({4, 5});
    int asked = 0;
    bool confirm = false;
    f.anims.setPropertiesEditor([&](AnimTile& anim) {
        ++asked;
        anim.speed = 25;
        anim.wait = 3;
        return confirm;
    });
    f.click(f.anims, 1, 0); // a frame: no dialog
    f.click(f.anims, 1, 0, Qt::RightButton);
    EXPECT_EQ(asked, 0);
    f.click(f.anims, 0, 0);
    f.click(f.anims, 0, 0, Qt::RightButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.doc.animTile(0).speed, 10); // cancelled
    EXPECT_FALSE(f.doc.isModified());
    confirm = true;
    f.click(f.anims, 0, 0, Qt::RightButton);
    EXPECT_EQ(f.doc.animTile(0).speed, 25);
    EXPECT_EQ(f.doc.animTile(0).wait, 3u);
    EXPECT_TRUE(f.doc.isModified());
}

} // namespace
} // namespace tsl
