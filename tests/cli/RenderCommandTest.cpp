// tessellate-cli render: layers composed back to front with transparency,
// the zoom sizes, masks, and the arguments it refuses.
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/CliRun.h"
#include "support/PngPixels.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tsl {
namespace {

// Layer 1 (front) holds tile 2 at (0, 0); layer 8 (back) tile 3 at (0, 0)
// and (1, 0); (2, 0) is empty everywhere. Grassland's tiles 2 and 3 are
// solid ground without index-0 pixels, tile 40 has some.
class RenderCommandTest : public ::testing::Test {
protected:
    // Every layer is 3 by 2 cells. The level is saved once here, so a test that changes the
    // document must save it again before rendering.
    void SetUp() override
    {
        doc_ = std::make_unique<LevelDocument>(prompter_, status_);
        doc_->properties.tilesetName = "Grassland.qmt";
        for (int i = 0; i < LayerCount; ++i) {
            doc_->layer(i).resize(3, 2);
            doc_->layer(i).tileWidth = doc_->layer(i).tileHeight = false;
        }
        doc_->layer(0).setTile(0, 0, 2);
        doc_->layer(7).setTile(0, 0, 3);
        doc_->layer(7).setTile(1, 0, 3);
        doc_->layer(SpriteLayerIndex).setTile(0, 1, makeTileWord(40, true));
        ASSERT_TRUE(doc_->saveLevel(dir_.file("level.qmp"))) << prompter_.last();
    }

    // Renders level.qmp to out.png and returns the decoded pixels. A failed run is recorded, but
    // the file is still read.
    test::RgbaPicture render(const std::string& options)
    {
        const test::CliRun run = test::runCli("render level.qmp out.png " + options, dir_);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return test::readPng(dir_.file("out.png"));
    }

    test::TempDir dir_;
    test::ScriptedPrompter prompter_;
    NullStatusSink status_;
    std::unique_ptr<LevelDocument> doc_;
};

TEST_F(RenderCommandTest, AllLayersLayTheFrontOverTheBackAndLeaveEmptyCellsTransparent)
{
    // At the default 32-pixel cells, 3 by 2 cells give 96 by 64. Pixel (5,5) lies in cell (0,0),
    // (37,5) in (1,0) and (70,5) in (2,0); index 3 of a pixel is its alpha.
    const test::RgbaPicture front = render("--layer 1"), back = render("--layer 8"), all = render("--all");
    ASSERT_EQ(all.width, 96);
    ASSERT_EQ(all.height, 64);
    EXPECT_EQ(std::memcmp(all.at(5, 5), front.at(5, 5), 4), 0);  // layer 1 in front
    EXPECT_NE(std::memcmp(front.at(5, 5), back.at(5, 5), 4), 0); // and it hides something else
    EXPECT_EQ(std::memcmp(all.at(37, 5), back.at(37, 5), 4), 0); // layer 8 where layer 1 is empty
    EXPECT_EQ(front.at(37, 5)[3], 0);
    EXPECT_EQ(all.at(70, 5)[3], 0);                               // empty everywhere
    EXPECT_EQ(back.at(5, 5)[3], 255);
}

TEST_F(RenderCommandTest, IndexZeroOfATileIsTransparentAndTheMirrorFlipsIt)
{
    const test::RgbaPicture sprites = render("--layer 4");
    const TileRecord* tile = nullptr;
    // The level's tileset, as the render loaded it.
    doc_->loadLevelTileset("Grassland.qmt");
    tile = &doc_->tileset.slots[40];
    int transparent = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Mirroring means output column x shows source column 31 - x. The sprite layer's row 1
            // starts at picture row 32.
            const bool zero = tile->image[y * 32 + (31 - x)] == 0; // mirrored
            EXPECT_EQ(sprites.at(x, 32 + y)[3], zero ? 0 : 255) << x << "," << y;
            transparent += zero;
        }
    EXPECT_GT(transparent, 0);
}

TEST_F(RenderCommandTest, ZoomSetsTheTileSize)
{
    // Each zoom value is the cell size, so the picture is 3 by 2 cells of that size. Pixel
    // 2*size+1 falls in the empty cell (2,0).
    for (int size : {32, 16, 8, 4}) {
        const test::RgbaPicture picture = render("--layer 8 --zoom " + std::to_string(size));
        EXPECT_EQ(picture.width, 3 * size);
        EXPECT_EQ(picture.height, 2 * size);
        EXPECT_EQ(picture.at(0, 0)[3], 255) << size;
        EXPECT_EQ(picture.at(2 * size + 1, 0)[3], 0) << size;
    }
}

TEST_F(RenderCommandTest, MasksShowSolidPixelsBlack)
{
    doc_->loadLevelTileset("Grassland.qmt");
    const test::RgbaPicture masks = render("--layer 1 --masks");
    // The first mask row of tile 2, read as bit x for pixel x.
    const std::uint32_t row = doc_->tileset.slots[2].mask[0];
    for (int x = 0; x < 32; ++x) {
        const std::uint8_t* pixel = masks.at(x, 0);
        if (row >> x & 1)
            EXPECT_TRUE(pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] == 255) << x;
        else
            EXPECT_EQ(pixel[3], 0) << x;
    }
}

TEST_F(RenderCommandTest, EventCellsAreMarkedOnlyWithEvents)
{
    doc_->layer(SpriteLayerIndex).setEvent(2, 1, 20);
    ASSERT_TRUE(doc_->saveLevel(dir_.file("level.qmp")));
    // Pixel (80,48) is the centre of cell (2,1): opaque only when --events is given.
    EXPECT_EQ(render("--layer 4").at(64 + 16, 32 + 16)[3], 0);
    EXPECT_EQ(render("--layer 4 --events").at(64 + 16, 32 + 16)[3], 255);
}

TEST_F(RenderCommandTest, RefusesBadArguments)
{
    // Zoom 5 is not an accepted size, and layers 0 and 9 lie outside 1..8. For the empty case no
    // out.png is added, so render gets only the level.
    for (const char* options : {"--zoom 5", "--layer 9", "--layer 0", "--all --layer 2", "--frobnicate", ""}) {
        const test::CliRun run = test::runCli(std::string("render level.qmp ") + (*options ? "out.png " : "") + options, dir_);
        EXPECT_EQ(run.exitCode, 2) << options;
        EXPECT_NE(run.err.find("usage: tessellate-cli render"), std::string::npos) << options;
    }
}

} // namespace
} // namespace tsl
