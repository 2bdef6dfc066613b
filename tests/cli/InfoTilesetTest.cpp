// tessellate-cli info loads the level's tileset from the program folder, as
// opening the level in the editor does, and reports what it found.
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace tsl {
namespace {

// The exit code of the run and everything it wrote to standard output and standard error.
struct InfoRun {
    int exitCode;
    std::string out, err;
};

// Runs the built program through the shell with both streams redirected to files in `dir`,
// overwriting the previous run's capture.
InfoRun runInfo(const std::string& level, const test::TempDir& dir)
{
    const std::string outFile = dir.file("out.txt"), errFile = dir.file("err.txt");
    const std::string command = "'" + std::string(TESSELLATE_BIN_DIR) + "/tessellate-cli' info '" + level + "' >'" +
                                outFile + "' 2>'" + errFile + "'";
    const int status = std::system(command.c_str());
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // A run ended by a signal reports -1 instead of an exit code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(outFile), slurp(errFile)};
}

// A tileset that is not in the program folder still lets info succeed: exit 0, an empty
// description, zero tiles, and one message naming the full path it tried.
TEST(InfoTilesetTest, MissingTilesetIsReportedAndCountsNoTiles)
{
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    doc->properties.tilesetName = "NoSuchTiles.qmt";
    ASSERT_TRUE(doc->saveLevel(dir.file("level.qmp"))) << prompter.last();

    InfoRun run = runInfo(dir.file("level.qmp"), dir);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\"tileset\":\"NoSuchTiles.qmt\",\"tilesetDescription\":\"\",\"tileCount\":0"),
              std::string::npos);
    EXPECT_NE(run.err.find("Couldn't load tileset " + std::string(TESSELLATE_BIN_DIR) +
                           "/NoSuchTiles.qmt (File not found)"),
              std::string::npos)
        << run.err;
}

TEST(InfoTilesetTest, SampleLevelOpensWithItsTileset)
{
    const std::string demo = std::string(TESSELLATE_BIN_DIR) + "/levels/demo.qmp";
    // The test is skipped, not failed, when the sample level was not built.
    if (!std::filesystem::exists(demo))
        GTEST_SKIP() << "the sample level is built with the bundled content";
    test::TempDir dir;
    InfoRun run = runInfo(demo, dir);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    std::smatch m;
    // The description must be non-empty, since [^"]+ needs at least one character, and more than
    // one tile must have loaded.
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex("\"tilesetDescription\":\"([^\"]+)\",\"tileCount\":([0-9]+)")));
    EXPECT_GT(std::stoi(m[2]), 1);
}

} // namespace
} // namespace tsl
