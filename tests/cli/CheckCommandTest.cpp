// tessellate-cli check, run as the built program on small levels that each
// have exactly one fault, and on the bundled levels.
#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"
#include "platform/Files.h"
#include "platform/StatusSink.h"
#include "support/CliRun.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace tsl {
namespace {

using test::CliRun;
using test::quoted;
using test::runCli;

// Event words the cases plant; 19 serves below as an event number the checker treats as undefined.
constexpr EventWord PlayerStart = 20, TeamRedStart = 21, LevelEnd = 7, Apple = 40, Generator = 216;

// A level the checker finds nothing in: the sample tileset, a few tiles and
// a start position on a 64 x 32 sprite layer, every other layer empty.
void makeCleanLevel(LevelDocument& doc)
{
    // Exactly the case the check expects; the tileset-name-case case differs only in letter case.
    doc.properties.tilesetName = "Grassland.qmt";
    Layer& sprite = doc.layer(SpriteLayerIndex);
    sprite.resize(64, 32);
    for (std::uint32_t x = 0; x < 64; ++x)
        sprite.setTile(x, 31, makeTileWord(11));
    // Several cases clear this same cell to remove the start; positions are reported from 1, so it
    // would show as (3,31).
    sprite.setEvent(2, 30, PlayerStart);
}

void saveLevel(LevelDocument& doc, const std::string& path)
{
    // The writer alone: the save checks would offer to repair the planted faults.
    writeFileSafely(path, *LevelSerializer::write(doc));
}

// Each test gets its own temporary folder, which holds the saved levels and is the folder the CLI
// runs in.
struct CheckFixture : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    NullStatusSink status;

    // Builds the clean level, lets the callback plant one fault, saves it under name in the
    // temporary folder and returns the path.
    std::string levelWith(const std::string& name, const std::function<void(LevelDocument&)>& fault)
    {
        LevelDocument doc(prompter, status);
        makeCleanLevel(doc);
        fault(doc);
        const std::string path = dir.file(name);
        saveLevel(doc, path);
        return path;
    }
};

// One expected finding: layer and position are counted from 1, so layer index 1 with a tile at
// (4,2) is reported as layer 2 at (5,3).
struct FaultCase {
    const char* check;
    const char* severity;
    int layer; // 0: none
    int x, y;  // 0: none; counted from 1
    std::function<void(LevelDocument&)> plant;
};

TEST_F(CheckFixture, FindsEachPlantedFaultAndNothingElse)
{
    const FaultCase cases[] = {
        {"unknown-tiles", "error", 2, 5, 3, [](LevelDocument& d) {
             d.layer(1).resize(20, 10);
             d.layer(1).setTile(4, 2, makeTileWord(1000));
             d.layer(1).setTile(5, 2, makeTileWord(1000));
             d.layer(1).tileWidth = d.layer(1).tileHeight = true; // the layer is small: let it repeat
         }},
        {"multiplayer-event", "error", 4, 8, 5, [](LevelDocument& d) {
             d.properties.multiplayer = true;
             // A team start stands in for the single-player start, so no-start-position does not
             // fire.
             d.layer(SpriteLayerIndex).setEvent(3, 30, TeamRedStart);
             // The expected finding is this event: cell (7,4) is reported as layer 4 at (8,5).
             d.layer(SpriteLayerIndex).setEvent(7, 4, LevelEnd);
             d.layer(SpriteLayerIndex).setEvent(2, 30, 0); // Player Start is single-player only
         }},
        {"tileset-missing", "error", 0, 0, 0, [](LevelDocument& d) { d.properties.tilesetName = "Nowhere.qmt"; }},
        {"tileset-name-case", "warning", 0, 0, 0,
         [](LevelDocument& d) { d.properties.tilesetName = "grassland.QMT"; }},
        {"no-tileset", "warning", 0, 0, 0, [](LevelDocument& d) { d.properties.tilesetName.clear(); }},
        {"animation-without-frames", "error", 0, 0, 0, [](LevelDocument& d) { d.animTile(0).inUse = true; }},
        {"animation-frame-unknown", "error", 0, 0, 0, [](LevelDocument& d) {
             // Frame 3 is acceptable and frame 900 is not, so exactly one finding is expected.
             d.animTile(0).inUse = true;
             d.animTile(0).numFrames = 2;
             d.animTile(0).frames = {3, 900};
         }},
        {"event-parameters", "warning", 4, 10, 11,
         [](LevelDocument& d) { d.layer(SpriteLayerIndex).setEvent(9, 10, Apple | (1u << 20)); }},
        {"undefined-event", "warning", 4, 1, 1,
         [](LevelDocument& d) { d.layer(SpriteLayerIndex).setEvent(0, 0, 19); }},
        {"generator-without-event", "error", 4, 6, 7,
         [](LevelDocument& d) { d.layer(SpriteLayerIndex).setEvent(5, 6, Generator); }},
        {"no-start-position", "error", 4, 0, 0,
         [](LevelDocument& d) { d.layer(SpriteLayerIndex).setEvent(2, 30, 0); }},
        {"layer-too-small", "warning", 5, 0, 0, [](LevelDocument& d) {
             // At two thirds of the sprite layer's speed, layer 5 needs 43 x 22 cells.
             d.layer(4).resize(42, 22);
             // Gives layer 5 content; the clean level's empty layers raise no finding.
             d.layer(4).setTile(0, 0, makeTileWord(3));
         }},
        {"event-parameters", "warning", 0, 0, 0,
         [](LevelDocument& d) { d.tileset.slots[12].tileEvent = Apple | (1u << 31); }},
        {"layer-cannot-repeat", "warning", 8, 0, 0, [](LevelDocument& d) {
             d.layer(7).resize(1023, 7); // repeats by default; 1023 has no multiple of 4 within 1023
             // The tile makes layer 8 non-empty in the same way.
             d.layer(7).setTile(0, 0, makeTileWord(3));
         }},
    };
    // Each case writes its own level file named after its check, so files from earlier cases do
    // not interfere.
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.check);
        const std::string path = levelWith(std::string(c.check) + ".qmp", c.plant);
        const CliRun run = runCli("check --json " + quoted(path), dir);
        // Exit code 1 when the one finding is an error, 0 when it is only a warning.
        ASSERT_EQ(run.exitCode, std::string(c.severity) == "error" ? 1 : 0) << run.out << run.err;
        const nlohmann::json out = nlohmann::json::parse(run.out);
        const nlohmann::json& findings = out["levels"][0]["findings"];
        ASSERT_EQ(findings.size(), 1u) << run.out;
        const nlohmann::json& f = findings[0];
        EXPECT_EQ(f["check"], c.check);
        EXPECT_EQ(f["severity"], c.severity);
        // A zero in the table means the field must be JSON null, not 0.
        EXPECT_EQ(f["layer"], c.layer ? nlohmann::json(c.layer) : nlohmann::json(nullptr));
        EXPECT_EQ(f["x"], c.x ? nlohmann::json(c.x) : nlohmann::json(nullptr));
        EXPECT_EQ(f["y"], c.y ? nlohmann::json(c.y) : nlohmann::json(nullptr));
        EXPECT_FALSE(f["message"].get<std::string>().empty());
        // Only the tile-default event case mentions "of tile 12" and then carries tile 12; every
        // other finding has a null tile.
        const bool aboutTile = f["message"].get<std::string>().find("of tile 12") != std::string::npos;
        EXPECT_EQ(f["tile"], aboutTile ? nlohmann::json(12) : nlohmann::json(nullptr));
    }
}

TEST_F(CheckFixture, GeneratorOfAnUndefinedEventAndGoodGenerators)
{
    const std::string path = levelWith("gen.qmp", [](LevelDocument& d) {
        d.layer(SpriteLayerIndex).setEvent(1, 1, Generator | (Apple << 12));    // fine
        d.layer(SpriteLayerIndex).setEvent(2, 1, Generator | (19u << 12));      // 19 is not defined
    });
    // Without --json each finding is one text line: path, severity, location, message and the
    // check id in brackets.
    const CliRun run = runCli("check " + quoted(path), dir);
    EXPECT_EQ(run.exitCode, 1);
    // Cell (2,1) is reported as (3,2) because counting starts at 1; the Apple generator at (1,1)
    // produces no line.
    EXPECT_EQ(run.out, path + ": error: layer 4 (3,2) the generator at (3,2) generates event 19, which is not "
                              "defined [generator-without-event]\n");
    // A tile's default event is checked the same way.
    const std::string tiles = levelWith("tiles.qmp", [](LevelDocument& d) { d.tileset.slots[7].tileEvent = Generator; });
    const CliRun tileRun = runCli("check " + quoted(tiles), dir);
    EXPECT_EQ(tileRun.exitCode, 1);
    EXPECT_EQ(tileRun.out, tiles + ": error: tile 7 the generator of tile 7 generates no event [generator-without-event]\n");
}

TEST_F(CheckFixture, ExitCodesOverSeveralLevels)
{
    const std::string clean = levelWith("clean.qmp", [](LevelDocument&) {});
    // A raw word 999 on layer index 3, written without makeTileWord, is enough to make this level
    // have an error.
    const std::string faulty = levelWith("faulty.qmp", [](LevelDocument& d) { d.layer(3).setTile(0, 0, 999); });
    const std::string warned = levelWith("warned.qmp", [](LevelDocument& d) { d.properties.tilesetName.clear(); });
    // Not a level at all, for the unreadable case.
    std::ofstream(dir.file("junk.qmp")) << "junk";

    // Warnings alone keep exit 0; each level gets its own line, in argument order.
    const CliRun ok = runCli("check " + quoted(clean) + " " + quoted(warned), dir);
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ok.out, clean + ": ok\n" + warned + ": warning: the level has no tileset [no-tileset]\n");
    EXPECT_EQ(runCli("check " + quoted(clean) + " " + quoted(faulty), dir).exitCode, 1);
    const CliRun unreadable = runCli("check --json " + quoted(faulty) + " junk.qmp", dir);
    // An unreadable file gives 3, which takes precedence over the 1 that the faulty level alone
    // would give.
    EXPECT_EQ(unreadable.exitCode, 3);
    const nlohmann::json out = nlohmann::json::parse(unreadable.out);
    EXPECT_EQ(out["levels"][0]["errors"], 1);
    // The faulty level is still reported with its error count next to the unreadable one.
    EXPECT_EQ(out["levels"][1]["readable"], false);
    EXPECT_NE(unreadable.err, "");
    // Exit 2 for usage errors, both when no level is given and when the option is unknown.
    EXPECT_EQ(runCli("check", dir).exitCode, 2);
    EXPECT_EQ(runCli("check --strict " + quoted(clean), dir).exitCode, 2);
}

TEST_F(CheckFixture, ProtectedLevelNeedsItsPassword)
{
    LevelDocument doc(prompter, status);
    makeCleanLevel(doc);
    // The level is saved with the hash of "pw" as its password.
    doc.setPassword(passwordHashOf("pw"));
    saveLevel(doc, dir.file("p.qmp"));
    // Without the password the level counts as unreadable, like junk.qmp.
    EXPECT_EQ(runCli("check p.qmp", dir).exitCode, 3);
    const CliRun run = runCli("check p.qmp --password pw", dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The path is printed as given, relative to the folder the command runs in.
    EXPECT_EQ(run.out, "p.qmp: ok\n");
}

TEST_F(CheckFixture, BundledLevelsHaveNoErrors)
{
    std::vector<std::string> levels;
    // Levels in the source tree's data folder and those the build places under levels.
    for (const std::string& folder : {std::string(TESSELLATE_SOURCE_DIR) + "/data", std::string(TESSELLATE_BIN_DIR) + "/levels"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".qmp")
                levels.push_back(entry.path().string());
    // Guards against a scan that finds nothing and so passes without checking anything.
    ASSERT_FALSE(levels.empty());
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        const CliRun run = runCli("check --json " + quoted(level), dir);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        // Warnings are allowed; only errors fail.
        EXPECT_EQ(nlohmann::json::parse(run.out)["levels"][0]["errors"], 0);
    }
}

} // namespace
} // namespace tsl
