// The [TileSets] section of the bundled QMP.ini lists the sample tilesets the
// build makes, and the tileset list reads and writes it unchanged.
#include "platform/Files.h"
#include "support/TempDir.h"
#include "tileset/TilesetList.h"
#include "tileset/TilesetTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace tsl {
namespace {

const std::string BinDir = std::string(TESSELLATE_BIN_DIR) + "/";
const std::string BundledConfig = std::string(TESSELLATE_SOURCE_DIR) + "/data/QMP.ini";

TEST(BundledTilesetListTest, SaveWritesTheSectionBackUnchanged)
{
    test::TempDir folder;
    const std::vector<std::uint8_t> original = readFileBytes(BundledConfig);
    writeFileSafely(folder.file("QMP.ini"), original);

    TilesetList list;
    list.load(folder.file("QMP.ini"), folder.path());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.amountRead(), 2);
    const TilesetEntry& caverns = list.at(0);
    EXPECT_EQ(caverns.description, "Sample Caverns");
    EXPECT_EQ(caverns.fileName, "Caverns.qmt");
    EXPECT_EQ(caverns.sourceImage, "Caverns.bmp");
    EXPECT_EQ(caverns.sourceMasks, "");
    EXPECT_TRUE(caverns.remap);
    const TilesetEntry& grassland = list.at(1);
    EXPECT_EQ(grassland.description, "Sample Grassland");
    EXPECT_EQ(grassland.fileName, "Grassland.qmt");
    EXPECT_EQ(grassland.sourceImage, "Grassland.pcx");
    EXPECT_EQ(grassland.sourceMasks, "GrasslandMask.pcx");
    EXPECT_FALSE(grassland.remap);
    EXPECT_TRUE(caverns.hasSources && grassland.hasSources);

    list.save(folder.file("QMP.ini"));
    EXPECT_EQ(readFileBytes(folder.file("QMP.ini")), original);
}

// In the program folder of the build, each entry names the tileset the build
// compiled (so rescan adds no second row for it) and source images that are
// in the tiles folder.
TEST(BundledTilesetListTest, EntriesNameTheBuiltFiles)
{
    TilesetList list;
    list.load(BundledConfig, BinDir);
    int withSources = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TilesetEntry& entry = list.at(i);
        if (!entry.hasSources)
            continue;
        SCOPED_TRACE(entry.description);
        ++withSources;
        EXPECT_EQ(list.findByFileName(entry.fileName, &entry), nullptr) << "listed twice";
        EXPECT_EQ(readTilesetTitle(BinDir, entry.fileName), entry.description);
        EXPECT_TRUE(fileExists(BinDir + "Tiles/" + entry.sourceImage));
        if (!entry.sourceMasks.empty()) {
            EXPECT_TRUE(fileExists(BinDir + "Tiles/" + entry.sourceMasks));
        }
    }
    EXPECT_EQ(withSources, 2);
}

} // namespace
} // namespace tsl
