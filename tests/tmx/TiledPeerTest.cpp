// The real Tiled reads every map export-tmx writes: `tiled --export-map`
// turns it into JSON, whose cells, flips, parallax, objects and tileset
// must be the level's.
#include "codec/StreamCodec.h"
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/CliRun.h"
#include "support/FeatureLevel.h"
#include "support/ScriptedPrompter.h"
#include "tmx/Base64.h"
#include "tmx/TmxConventions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace tsl {
namespace {

using nlohmann::json;

// Decodes a layer's data string from Tiled's JSON back to gids: first base64, then
// StreamCodec::read into width * height 32-bit values.
std::vector<std::uint32_t> decodeCells(const json& layer)
{
    const std::optional<std::vector<std::uint8_t>> compressed = base64Decode(layer["data"].get<std::string>());
    EXPECT_TRUE(compressed);
    // The count is taken from the JSON layer's own width and height, so it matches the layer Tiled
    // wrote.
    const std::size_t count = layer["width"].get<std::size_t>() * layer["height"].get<std::size_t>();
    std::vector<std::uint32_t> gids(count);
    EXPECT_TRUE(StreamCodec::read(*compressed, gids.data(), count * 4)); // little-endian machine
    return gids;
}

// The name becomes the suffix of the test's name, through the lambda in INSTANTIATE_TEST_SUITE_P.
struct PeerCase {
    const char* name;
    bool sampleLevel; // else the level with every feature
};

class TiledPeerTest : public ::testing::TestWithParam<PeerCase> {};

TEST_P(TiledPeerTest, TiledReadsTheMapWithTheLevelsCells)
{
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    std::string level = dir.file("level.qmp");
    // The sample level is read from the build folder and is never saved here.
    if (GetParam().sampleLevel) {
        level = std::string(TESSELLATE_BIN_DIR) + "/levels/demo.qmp";
    } else {
        test::fillFeatureLevel(*doc);
        ASSERT_TRUE(doc->saveLevel(level)) << prompter.last();
    }
    // Both cases are read back through openLevel, so doc holds the level as the file stores it,
    // and that is what the JSON is compared with.
    ASSERT_TRUE(doc->openLevel(level)) << prompter.last();

    const test::CliRun exported = test::runCli("export-tmx " + test::quoted(level) + " map.tmx", dir);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const test::CliRun tiled = test::runProgram("QT_QPA_PLATFORM=offscreen tiled --export-map map.tmx map.json", dir);
    ASSERT_EQ(tiled.exitCode, 0) << tiled.out << tiled.err;
    std::ifstream in(dir.file("map.json"));
    ASSERT_TRUE(in) << "tiled wrote no JSON";
    const json map = json::parse(in);

    int tileLayers = 0;
    std::size_t objects = 0;
    for (const json& layer : map["layers"]) {
        if (layer["type"] == "objectgroup") {
            EXPECT_EQ(layer["name"], tmx::EventLayerName);
            for (const json& object : layer["objects"]) {
                // Object positions are in pixels, and dividing by TileSize gives the sprite layer
                // cell whose event word should match.
                const int x = object["x"].get<int>() / TileSize, y = object["y"].get<int>() / TileSize;
                // id stays 0 when an object has no event property, so such an object must sit on a
                // cell whose event id is 0.
                std::uint32_t id = 0;
                for (const json& property : object["properties"])
                    if (property["name"] == "event")
                        id = property["value"].get<std::uint32_t>();
                EXPECT_EQ(id, eventId(doc->layer(SpriteLayerIndex).event(x, y))) << x << "," << y;
                ++objects;
            }
            continue;
        }
        ++tileLayers;
        // The layerIndex property links each Tiled layer back to a game layer. If it is missing,
        // index stays -1 and the assert fails.
        int index = -1;
        for (const json& property : layer["properties"])
            if (property["name"] == "layerIndex")
                index = property["value"].get<int>();
        ASSERT_GE(index, 0);
        const Layer& ours = doc->layer(index);
        SCOPED_TRACE(ours.name);
        EXPECT_EQ(layer["width"].get<std::uint32_t>(), ours.width());
        EXPECT_EQ(layer["height"].get<std::uint32_t>(), ours.height());
        // Tiled leaves parallax out when it is 1, so 1.0 is the default. Layer speeds are 16.16
        // fixed point.
        EXPECT_NEAR(layer.value("parallaxx", 1.0), ours.speedX / 65536.0, 1e-9);
        EXPECT_NEAR(layer.value("parallaxy", 1.0), ours.speedY / 65536.0, 1e-9);
        const std::vector<std::uint32_t> gids = decodeCells(layer);
        ASSERT_EQ(gids.size(), ours.tiles().size());
        std::size_t different = 0, flipped = 0;
        for (std::size_t i = 0; i < gids.size(); ++i) {
            // gidOf turns a tile word into the gid export-tmx should write, flip flags included.
            different += gids[i] != tmx::gidOf(ours.tiles()[i]);
            flipped += (gids[i] & tmx::FlipHorizontal) != 0;
        }
        EXPECT_EQ(different, 0u);
        // Only the level with every feature is sure to use horizontal flips.
        if (!GetParam().sampleLevel)
            EXPECT_GT(flipped, 0u);
    }
    // Every game layer must come out as exactly one Tiled tile layer.
    EXPECT_EQ(tileLayers, LayerCount);
    std::size_t events = 0;
    for (EventWord word : doc->layer(SpriteLayerIndex).events())
        events += word != 0;
    // Each non-zero event word must become exactly one object.
    EXPECT_EQ(objects, events);
    EXPECT_GT(events, 0u);
    // All of the level's tiles go through one tileset.
    ASSERT_EQ(map["tilesets"].size(), 1u);
}

// The lambda uses each case's name as the test's suffix, such as SampleLevel or EveryFeature.
INSTANTIATE_TEST_SUITE_P(Levels, TiledPeerTest,
                         ::testing::Values(PeerCase{"SampleLevel", true}, PeerCase{"EveryFeature", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tsl
