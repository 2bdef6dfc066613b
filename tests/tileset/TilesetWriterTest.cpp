#include "tileset/TilesetFormat.h"
#include "tileset/TilesetReader.h"
#include "tileset/TilesetWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace tsl {
namespace {

class QuietFeedback : public CompileFeedback {
public:
    void pump() override {}
    void progress(int, double) override {}
};

// The most tiles a tileset holds, every one different: the last entries of
// the info block and the longest image, transparency and mask streams.
TEST(TilesetWriterTest, TheLargestTilesetReadsBackTileForTile)
{
    CompileWork work;
    work.tileCount = MaxCompiledTiles;
    for (std::uint32_t t = 0; t < MaxCompiledTiles; ++t) {
        TileImage image{};
        TileMask mask{};
        if (t != 0) { // tile 0 is the empty one
            // Indices 100..199 keep their place when the fixed colours are
            // not remapped, so the tiles read back as written.
            for (std::size_t p = 0; p < image.size(); ++p)
                image[p] = std::uint8_t(100 + (p * 13 + t) % 100);
            image[0] = std::uint8_t(100 + t % 100);
            image[1] = std::uint8_t(100 + t / 100);
            image[2 + t % 900] = 0; // a transparent pixel somewhere else in each
            for (int y = 0; y < TileSize; ++y)
                mask[y] = t * 2654435761u + std::uint32_t(y);
        }
        work.images.push_back(image);
        work.masks.push_back(mask);
    }
    for (int i = 0; i < 256; ++i)
        work.sourcePalette[i] = std::uint32_t(i * 0x010203) & 0xFFFFFF;
    const CompileWork written = work;

    QuietFeedback feedback;
    const std::vector<std::uint8_t> file = buildTilesetFile(work, "Largest", false, feedback);
    EXPECT_LE(file.size(), MaxTilesetFileSize);

    auto tileset = std::make_unique<Tileset>();
    ASSERT_EQ(readTileset(*tileset, file), "");
    ASSERT_EQ(tileset->tileCount, MaxCompiledTiles);
    for (std::uint32_t t = 1; t < MaxCompiledTiles; ++t) {
        ASSERT_EQ(tileset->slots[t].image, written.images[t]) << t;
        ASSERT_EQ(tileset->slots[t].mask, written.masks[t]) << t;
    }
}

} // namespace
} // namespace tsl
