// The level checker's limit on tiles and animated tiles, which needs a
// tileset far larger than the sample ones: the tile count is set as a loaded
// tileset would set it. (Every other check runs through tessellate-cli in
// tests/cli.)
#include "level/LevelCheckSettings.h"
#include "level/LevelChecks.h"
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "tileset/TilesetList.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

TEST(LevelChecks, TilesAndAnimatedTilesShareTheGamesSlots)
{
    for (const int anims : {23, 24}) {
        SCOPED_TRACE(anims);
        test::ScriptedPrompter prompter;
        NullStatusSink status;
        LevelDocument doc(prompter, status);
        doc.properties.tilesetName = "Large.qmt";
        doc.tileset.tileCount = 1000;
        for (int a = 0; a < anims; ++a)
            doc.animTile(a).insertFrame(0, 1, prompter);
        doc.layer(SpriteLayerIndex).setTile(0, 0, makeTileWord(999));
        const std::vector<LevelFinding> findings = checkLevel(doc, TilesetList(), LevelCheckSettings());
        if (anims == 23) {
            EXPECT_TRUE(findings.empty()) << findings.front().message;
            continue;
        }
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(findings[0].check, "too-many-tiles");
        EXPECT_EQ(findings[0].severity, FindingSeverity::Error);
        EXPECT_EQ(findings[0].message,
                  "1000 tiles and 24 animated tiles pass the game's limit of 1024: the level can be saved but not played");
    }
}

} // namespace
} // namespace tsl
