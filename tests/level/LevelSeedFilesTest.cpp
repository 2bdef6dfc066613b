// The small level files in fuzz/seeds/level_reader/ are made by the writer
// (run with TESSELLATE_UPDATE_SEEDS=1 to write them again) and double as
// files made by an earlier build that the reader must still read.
#include "level/LevelSerializer.h"
#include "platform/Files.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace tsl {
namespace {

using test::DocHarness;

// Layer i becomes 6 + i cells wide and 3 + i % 3 high, so layer 7 is 13 by 4 and layer 2 is 8 by
// 5; every cell the seeds below set must lie inside these sizes.
void shrinkLayers(LevelDocument& doc)
{
    for (int i = 0; i < LayerCount; ++i)
        doc.layer(i).resize(6 + i, 3 + i % 3);
}

// One seed file: build fills a fresh document before it is written, and check looks at what
// opening the file gives back.
struct Seed {
    const char* name;
    std::function<void(LevelDocument&, Prompter&)> build;
    std::function<void(const LevelDocument&)> check;
};

const std::vector<Seed>& seeds()
{
    // Built once and shared by every later call; the order here is the order files are written and
    // read.
    static const std::vector<Seed> list = {
        {"empty.qmp", [](LevelDocument& doc, Prompter&) { shrinkLayers(doc); },
         [](const LevelDocument& doc) { EXPECT_FALSE(doc.layer(0).hasContent()); }},
        {"content.qmp",
         [](LevelDocument& doc, Prompter& prompter) {
             shrinkLayers(doc);
             doc.properties.tilesetName = "Jungle.qmt";
             doc.properties.helpStrings[3] = "help";
             doc.layer(7).setTile(9, 3, makeTileWord(12, true));
             doc.layer(SpriteLayerIndex).setTile(2, 1, makeTileWord(1, true, true));
             doc.layer(SpriteLayerIndex).setEvent(2, 1, 0x00021001u);
             doc.layer(5).textureMode = true;
             doc.layer(5).textureType = 2;
             doc.animTile(0).insertFrame(0, makeTileWord(3), prompter);
             doc.animTile(1).insertFrame(0, makeTileWord(4, true), prompter);
             doc.animTile(1).pingPong = true;
         },
         [](const LevelDocument& doc) {
             EXPECT_EQ(doc.layer(7).tile(9, 3), makeTileWord(12, true));
             EXPECT_EQ(doc.layer(SpriteLayerIndex).tile(2, 1), makeTileWord(1, true, true));
             EXPECT_EQ(doc.layer(SpriteLayerIndex).event(2, 1), 0x00021001u);
             EXPECT_EQ(doc.animTileCount(), 2);
             EXPECT_EQ(doc.properties.helpStrings[3], "help");
         }},
        {"password-fuzz.qmp",
         [](LevelDocument& doc, Prompter&) {
             shrinkLayers(doc);
             doc.setPassword(passwordHashOf("fuzz"));
             // Current layer 1, scroll 20 across and 30 down; scrollY is checked after the
             // password is entered.
             doc.frame = {1, 20, 30};
         },
         [](const LevelDocument& doc) {
             EXPECT_EQ(doc.passwordHash(), passwordHashOf("fuzz"));
             EXPECT_EQ(doc.frame.scrollY, 30u);
         }},
        {"too-many-tiles.qmp",
         [](LevelDocument& doc, Prompter& prompter) {
             shrinkLayers(doc);
             // Raising the tile count to 1020 lets the five animations point at tiles 1000 to
             // 1004.
             doc.tileset.tileCount = 1020;
             for (int a = 0; a < 5; ++a)
                 doc.animTile(a).insertFrame(0, makeTileWord(1000u + a), prompter);
             doc.layer(2).setTile(0, 0, makeTileWord(4, true, true));
         },
         [](const LevelDocument& doc) { EXPECT_EQ(doc.layer(2).tile(0, 0), makeTileWord(4, true, true)); }},
    };
    return list;
}

TEST(LevelSeedFilesTest, SeedsReadBack)
{
    const std::string folder = std::string(TESSELLATE_SOURCE_DIR) + "/fuzz/seeds/level_reader/";
    // With the variable set, each file is written again from build before the read; without it,
    // the files already in the folder are read unchanged.
    const bool update = std::getenv("TESSELLATE_UPDATE_SEEDS") != nullptr;
    for (const Seed& seed : seeds()) {
        SCOPED_TRACE(seed.name);
        if (update) {
            DocHarness maker;
            seed.build(*maker.doc, maker.prompter);
            writeFileSafely(folder + seed.name, *LevelSerializer::write(*maker.doc));
        }
        DocHarness h;
        // Only password-fuzz.qmp sets a password, so this scripted answer serves that seed.
        h.prompter.passwords = {std::string("fuzz")};
        // Reads from disk by path, so this checks the stored file rather than bytes held in
        // memory.
        ASSERT_TRUE(h.doc->openLevel(folder + seed.name)) << h.prompter.last();
        seed.check(*h.doc);
    }
}

} // namespace
} // namespace tsl
