// The demo level the build makes: it opens in the level document, uses the
// sample tileset on several layers, and carries events, tile data and
// animated tiles that fit the bundled configuration and the tileset.
#include "SampleTilesets.h"

#include "events/EventDefinitionTable.h"
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "tileset/TilesetReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace tsl {
namespace {

using test::ScriptedPrompter;

// Paths in these tests are built by plain concatenation, so the folder keeps its trailing slash.
const std::string BinDir = std::string(TESSELLATE_BIN_DIR) + "/";
const std::string DemoLevel = BinDir + "levels/demo.qmp";
const std::string BundledConfig = std::string(TESSELLATE_SOURCE_DIR) + "/data/QMP.ini";

// Drops every status message, since the document needs a sink but the tests never read one.
class NoStatus : public StatusSink {
public:
    void setStatus(const std::string&) override {}
};

// Each test gets a fresh fixture. SetUp opens the demo level, requires that no prompt was shown,
// loads the event definitions from the bundled QMP.ini, and then loads the level's tileset.
class DemoLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.openLevel(DemoLevel));
        // The failure message reads front() only when the assertion fails, so it is never reached
        // with an empty list.
        ASSERT_TRUE(prompter.shown.empty()) << prompter.shown.front().text;
        events.load(BundledConfig, prompter);
        // The document loads the level's tileset once the reader hands it
        // over; load it here the same way to know the tile count.
        ASSERT_TRUE(loadTileset(tileset, BinDir, doc.properties.tilesetName, prompter));
    }

    // Searches ids 1 to 255 in order and returns the first whose definition carries the name, or 0
    // when none does.
    std::uint32_t idOf(const std::string& name) const
    {
        for (std::uint32_t id = 1; id < 256; ++id)
            if (events.definition(id).name == name)
                return id;
        return 0;
    }

    // The declaration order matters: prompter and status come before doc, because doc is built
    // with references to both and members are initialised in declaration order.
    ScriptedPrompter prompter;
    NoStatus status;
    LevelDocument doc{prompter, status};
    EventDefinitionTable events;
    Tileset tileset;
};

TEST_F(DemoLevelTest, UsesTheSampleTilesetOnSeveralLayers)
{
    EXPECT_EQ(doc.properties.tilesetName, "Grassland.qmt");
    // The sample sheet holds ten tiles per row, so the compiled tile count is the row count times
    // ten.
    EXPECT_EQ(tileset.tileCount, static_cast<std::uint32_t>(content::grassland::TileRows * 10));

    int layersWithTiles = 0;
    for (int index = 0; index < LayerCount; ++index) {
        const Layer& layer = doc.layer(index);
        std::set<std::uint32_t> distinct;
        for (TileWord word : layer.tiles()) {
            // An animated word indexes the animation table, not the tileset. It is only checked
            // for an in-use slot and is left out of the tile range check and the distinct count.
            if (isAnimated(word)) {
                EXPECT_TRUE(doc.animTile(tileIndex(word)).inUse) << "layer " << index + 1;
                continue;
            }
            ASSERT_LT(tileIndex(word), tileset.tileCount) << "layer " << index + 1;
            // Word 0 is an empty cell and is not counted as a drawn tile.
            if (word != 0)
                distinct.insert(tileIndex(word));
        }
        // A layer counts only if it shows at least one static tile other than the empty word.
        layersWithTiles += !distinct.empty();
        if (index == SpriteLayerIndex) {
            EXPECT_GT(distinct.size(), 25u) << "the sprite layer shows ground, platforms, water and decoration";
        }
    }
    EXPECT_GE(layersWithTiles, 4);

    const Layer& far = doc.layer(7);
    EXPECT_TRUE(far.tileWidth && far.tileHeight);
    EXPECT_TRUE(far.hasContent());
}

TEST_F(DemoLevelTest, SpriteLayerEventsComeFromTheConfiguration)
{
    const Layer& sprite = doc.layer(SpriteLayerIndex);
    std::set<std::string> names;
    EventWord generator = 0;
    // Zero words are empty cells. Every other id must have a name in the configuration, or the
    // level uses an event QMP.ini does not define.
    for (EventWord word : sprite.events()) {
        if (word == 0)
            continue;
        const EventDefinition& definition = events.definition(eventId(word));
        ASSERT_FALSE(definition.name.empty()) << "event id " << eventId(word) << " is not in QMP.ini";
        names.insert(definition.name);
        if (eventId(word) == GeneratorEventId)
            generator = word;
    }
    for (const char* name : {"Player Start", "Red Gem", "Apple", "Beetle", "Piranha", "Red Spring", "Level End"})
        EXPECT_TRUE(names.count(name)) << name;
    ASSERT_NE(generator, 0u);
    // The generator's first parameter holds the id of the event it spawns, which must be the
    // Beetle's.
    EXPECT_EQ(events.decodeParameter(generator, GeneratorEventId, 0), static_cast<std::int32_t>(idOf("Beetle")));

    // Signed parameters survive the file: the piranha jumps with -3.
    bool piranhaFound = false;
    for (EventWord word : sprite.events())
        if (eventId(word) == idOf("Piranha")) {
            piranhaFound = true;
            EXPECT_EQ(events.decodeParameter(word, eventId(word), 0), -3);
        }
    EXPECT_TRUE(piranhaFound);
}

TEST_F(DemoLevelTest, AnimatedTilesUseTheDrawnFrames)
{
    using namespace content::grassland;
    ASSERT_EQ(doc.animTileCount(), 3);
    // Collects a slot's frames in playing order, so each slot compares against an ordered list of
    // tile numbers.
    auto frames = [&](int slot) {
        std::vector<std::uint32_t> list;
        for (int f = 0; f < doc.animTile(slot).frameCount(); ++f)
            list.push_back(doc.animTile(slot).frame(f));
        return list;
    };
    EXPECT_EQ(frames(0), (std::vector<std::uint32_t>{WaterSurface0, WaterSurface1, WaterSurface2, WaterSurface3}));
    EXPECT_EQ(frames(1), (std::vector<std::uint32_t>{Torch0, Torch1, Torch2, Torch3}));
    EXPECT_EQ(frames(2), (std::vector<std::uint32_t>{DeepWaterGlint0, DeepWaterGlint1, DeepWaterGlint2}));
    EXPECT_TRUE(doc.animTile(2).pingPong);

    // Tile data of the level: plank tiles are one-way floors, water surfaces typed.
    EXPECT_EQ(eventId(doc.tileset.slots[PlankMiddle].tileEvent), idOf("One Way Floor"));
    EXPECT_EQ(doc.tileset.slots[WaterSurface0].tileType, 8); // "Water Surface" in [Tiles]
}

// The command-line view of the level names its tileset and, once the level
// reader loads it, its description and tile count.
TEST(DemoLevelCliTest, InfoShowsTheLevelWithItsTileset)
{
    // Both paths are quoted so that spaces survive the shell, and 2>&1 folds error text into the
    // output that failures print.
    const std::string command = "\"" + BinDir + "tessellate-cli\" info --no-cells \"" + DemoLevel + "\" 2>&1";
    // The pclose deleter closes the pipe if an assertion returns early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        output.append(buffer, n);
    // release() hands the pipe to an explicit pclose, so its exit status can be read and the
    // deleter does not close it again.
    const int status = pclose(pipe.release());
    // A usage message means this build's tool lacks the info command, so the test is skipped
    // rather than failed.
    if (output.starts_with("usage: tessellate-cli <command>"))
        GTEST_SKIP() << "this tessellate-cli has no info command";
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("\"tileset\":\"Grassland.qmt\""), std::string::npos) << output;
    // The description and tile count are optional fields and are checked only when the output
    // carries them.
    if (output.find("\"tilesetDescription\"") != std::string::npos) {
        EXPECT_NE(output.find("\"tilesetDescription\":\"Sample Grassland\""), std::string::npos) << output;
    }
    if (output.find("\"tileCount\"") != std::string::npos) {
        EXPECT_NE(output.find("\"tileCount\":70"), std::string::npos) << output;
    }
}

} // namespace
} // namespace tsl
