// The sample tilesets the build draws and compiles: each reads back through
// the tileset reader with every tile of its source sheet, in the sheet's
// colours, and the grassland carries the masks of its mask image rather than
// masks made from its tiles.
#include "SampleTilesets.h"

#include "image/ImageReader.h"
#include "support/ScriptedPrompter.h"
#include "tileset/TilesetReader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tsl {
namespace {

using test::ScriptedPrompter;

const std::string BinDir = std::string(TESSELLATE_BIN_DIR) + "/";

struct SampleRow {
    const char* file;
    const char* source;
    const char* description;
    std::uint32_t tileCount;
    bool remapped;
};

const SampleRow Samples[] = {
    {"Grassland.qmt", "Grassland.pcx", "Sample Grassland", content::grassland::TileRows * 10, false},
    {"Caverns.qmt", "Caverns.bmp", "Sample Caverns", content::caverns::TileRows * 10, true},
};

// Colours equal in their top six bits: what the palette remap keeps.
bool sameColour(const std::uint8_t* rgb, const std::uint8_t* rgba, bool remapped)
{
    const std::uint8_t keep = remapped ? 0xFC : 0xFF;
    return (rgb[0] & keep) == (rgba[0] & keep) && (rgb[1] & keep) == (rgba[1] & keep)
        && (rgb[2] & keep) == (rgba[2] & keep);
}

TEST(SampleTilesetTest, CompiledTilesetsShowTheirSourceSheets)
{
    for (const SampleRow& row : Samples) {
        SCOPED_TRACE(row.file);
        ScriptedPrompter prompter;
        Tileset tileset;
        ASSERT_TRUE(loadTileset(tileset, BinDir, row.file, prompter));
        EXPECT_TRUE(prompter.shown.empty());
        EXPECT_EQ(tileset.tileCount, row.tileCount);
        EXPECT_EQ(tileset.description, row.description);

        std::ostringstream errors;
        std::unique_ptr<ImageReader> source = openImage(BinDir + "Tiles/" + row.source, true, errors);
        ASSERT_TRUE(source) << errors.str();
        source->nextFrame();
        ASSERT_EQ(source->width, 320);
        ASSERT_EQ(static_cast<std::uint32_t>(source->height / 32 * 10), row.tileCount);

        int opaqueTiles = 0;
        for (std::uint32_t t = 1; t < tileset.tileCount; ++t) {
            const TileRecord& tile = tileset.slots[t];
            bool opaque = false;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const std::uint8_t from = source->pixels[(t / 10 * 32 + y) * 320 + t % 10 * 32 + x];
                    const std::uint8_t to = tile.image[y * 32 + x];
                    if (from < 2) {
                        ASSERT_EQ(to, 0) << "tile " << t << " pixel " << x << "," << y;
                        continue;
                    }
                    opaque = true;
                    ASSERT_TRUE(sameColour(&source->palette[from * 3], &tileset.palette[to * 4], row.remapped))
                        << "tile " << t << " pixel " << x << "," << y;
                }
            opaqueTiles += opaque;
        }
        EXPECT_EQ(opaqueTiles, static_cast<int>(row.tileCount) - 1) << "every tile past the first is drawn";
    }
}

TEST(SampleTilesetTest, GrasslandMasksComeFromTheMaskImage)
{
    using namespace content::grassland;
    ScriptedPrompter prompter;
    Tileset tileset;
    ASSERT_TRUE(loadTileset(tileset, BinDir, "Grassland.qmt", prompter));
    auto solidPixels = [&](int tile) {
        int count = 0;
        for (std::uint32_t word : tileset.slots[tile].mask)
            count += std::popcount(word);
        return count;
    };
    // Opaque tiles that the player passes through: an automatic mask would
    // make them solid.
    for (int tile : {SkyBand2, DeepWater, HillFill, CloudMiddle, Torch0, FlowerRed, TreeTrunk})
        EXPECT_EQ(solidPixels(tile), 0) << "tile " << tile;
    EXPECT_EQ(solidPixels(Dirt), 32 * 32);
    EXPECT_EQ(solidPixels(PlankMiddle), 32 * 12) << "only the boards of a plank carry the player";
    EXPECT_GT(solidPixels(SlopeUp), 32 * 10);
    EXPECT_LT(solidPixels(SlopeUp), 32 * 32);
}

} // namespace
} // namespace tsl
