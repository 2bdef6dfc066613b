// tessellate-cli info and convert, run as the built program.
#include "level/LevelDocument.h"
#include "level/LevelFormat.h"
#include "level/LevelFileParts.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"
#include "support/CliRun.h"
#include "support/HostileFiles.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <filesystem>
#include <memory>
#include <set>

namespace tsl {
namespace {

using test::CliRun;
using test::runCli;

struct LevelFixture : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    std::unique_ptr<LevelDocument> doc = std::make_unique<LevelDocument>(prompter, status);
};

TEST_F(LevelFixture, InfoPrintsTheLevelAsJson)
{
    // A Latin-1 byte and a double quote: the JSON must show the byte re-encoded as two-byte UTF-8
    // and the quote backslash-escaped.
    doc->properties.b1Filename = "caf\xE9\"1";
    doc->properties.tilesetName = "Jungle.qmt";
    // These three values come out as currentLayer 2, scrollX 7 and scrollY 9.
    doc->frame = {2, 7, 9};
    doc->layer(7).resize(2, 1);
    // Written as 8195 = 8192 + 3: the true flag adds the 0x2000 bit to tile 3. Cell (0,0) stays 0,
    // giving tiles [0,8195].
    doc->layer(7).setTile(1, 0, makeTileWord(3, true));
    doc->layer(SpriteLayerIndex).resize(2, 2);
    // In the 2 by 2 sprite layer, row-major cell (1,1) is index 3, so events reads
    // [0,0,0,1073741825], the decimal of 0x40000001.
    doc->layer(SpriteLayerIndex).setEvent(1, 1, 0x40000001u);
    doc->animTile(0).insertFrame(0, 5, prompter);
    doc->setPassword(passwordHashOf("pw"));
    ASSERT_TRUE(doc->saveLevel(dir.file("a.qmp")));

    const CliRun run = runCli("info '" + dir.file("a.qmp") + "' --password pw", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The level's tileset is not in the program folder: reported, no tiles.
    EXPECT_EQ(run.err, "Couldn't load tileset " + std::string(TESSELLATE_BIN_DIR) + "/Jungle.qmt (File not found)\n");
    // The key order is fixed, so comparing a whole prefix checks every value and the order
    // together.
    const std::string head = "{\"version\":514,\"passwordHash\":" + std::to_string(passwordHashOf("pw"))
                             + ",\"hideInList\":false,\"b1Filename\":\"caf\xC3\xA9\\\"1\",\"tileset\":\"Jungle.qmt\","
                               "\"tilesetDescription\":\"\",\"tileCount\":0,"
                               "\"startPos\":\"\",\"nextLevel\":\"\",\"waterHeight\":\"\",\"musicFile\":\"\","
                               "\"helpStrings\":[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                               "\"\",\"\"],\"currentLayer\":2,\"scrollX\":7,\"scrollY\":9,\"ambientMin\":64,"
                               "\"ambientStart\":64,\"splitScreen\":0,\"multiplayer\":false,\"layers\":[{\"index\":0,";
    EXPECT_EQ(run.out.substr(0, head.size()), head);
    EXPECT_NE(run.out.find("{\"index\":7,\"width\":2,\"height\":1,\"tileWidth\":true,\"tileHeight\":true,"
                           "\"limitVisibleRegion\":false,\"textureMode\":false,\"starBackground\":false,\"depth\":400,"
                           "\"speedX\":0,\"speedY\":0,\"autoSpeedX\":0,\"autoSpeedY\":0,\"textureType\":0,"
                           "\"textureParams\":[0,0,0],\"spare1\":0,\"spare2\":0,\"tiles\":[0,8195]}]"),
              std::string::npos);
    EXPECT_NE(run.out.find("],\"events\":[0,0,0,1073741825],\"tileEvents\":[0,"), std::string::npos);
    const std::string tail = "\"animTiles\":[{\"wait\":0,\"randomAdder\":0,\"pingPongWait\":0,\"pingPong\":false,"
                             "\"speed\":10,\"frames\":[5]}]}\n";
    // The anim tile's single inserted frame 5 ends the output, followed by one newline.
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);

    // The option may come before the path; with it the tiles and events arrays vanish and each
    // layer object ends after spare2.
    const CliRun bare = runCli("info --no-cells '" + dir.file("a.qmp") + "' --password pw", dir);
    ASSERT_EQ(bare.exitCode, 0) << bare.err;
    EXPECT_EQ(bare.out.find("\"tiles\""), std::string::npos);
    EXPECT_EQ(bare.out.find("\"events\""), std::string::npos);
    EXPECT_NE(bare.out.find("\"spare2\":0}]"), std::string::npos);
}

TEST_F(LevelFixture, InfoRefusals)
{
    doc->setPassword(passwordHashOf("pw"));
    ASSERT_TRUE(doc->saveLevel(dir.file("a.qmp")));
    std::ofstream(dir.file("junk.qmp")) << "junk";
    test::makeSparseFile(dir.file("big.qmp"), std::uint64_t{1} << 30); // refused by its length, not read
    struct Row { std::string args; std::string err; };
    // Every refusal exits 1 with nothing on standard output. The password messages repeat the path
    // as given, while the file errors name only the base name.
    const Row rows[] = {
        {"info '" + dir.file("a.qmp") + "' --password nope",
         "The password you entered is incorrect. You must provide the correct password to load this level.\n\n"
         "Please type the exact password and retry.\n"},
        {"info '" + dir.file("a.qmp") + "'",
         "The level \"" + dir.file("a.qmp") + "\" is protected by a password: give it with --password TEXT\n"},
        {"info '" + dir.file("junk.qmp") + "'", "The file \"junk.qmp\" is not a level file, it cannot be loaded\n"},
        {"info '" + dir.file("big.qmp") + "'", "The file \"big.qmp\" is not a level file, it cannot be loaded\n"},
        {"info '" + dir.file("none.qmp") + "'", "The level file \"none.qmp\" could not be opened: File not found.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const CliRun run = runCli(row.args, dir);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
    }
}

// A group word no memory form fits (0x0805: a mirrored animation another
// writer had no record for) costs its cell only; standard error gets one line.
TEST_F(LevelFixture, InfoReadsOddCellsAsEmptyAndSaysSoOnStandardError)
{
    // Four cells in one row; the last two are never set and stay 0.
    doc->layer(0).resize(4, 1);
    doc->layer(0).setTile(0, 0, 5);
    doc->layer(0).setTile(1, 0, 6);
    ASSERT_TRUE(doc->saveLevel(dir.file("odd.qmp")));
    // The saved file is split into its parts so one stored word can be overwritten and the parts
    // joined back into a file.
    test::LevelFileParts parts = test::LevelFileParts::split(readFileBytes(dir.file("odd.qmp")));
    FieldWriter(parts.streams[2]).u16(8, 0x0805); // entry 1, word 0: the cell holding tile 5
    writeFileSafely(dir.file("odd.qmp"), parts.join());

    // The odd cell does not fail the command: exit 0, with one line on standard error.
    const CliRun run = runCli("info '" + dir.file("odd.qmp") + "'", dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "The file \"odd.qmp\" holds 1 cell whose tile word this editor cannot use; it was read as "
                       "an empty cell.\n");
    // The cell that held tile 5 now reads 0, tile 6 is kept, and the two unset cells stay 0.
    EXPECT_NE(run.out.find("\"tiles\":[0,6,0,0]"), std::string::npos) << run.out.substr(0, 2000);
}

TEST_F(LevelFixture, ConvertWritesTheLevelAgain)
{
    doc->layer(5).setTile(1, 2, 99);
    ASSERT_TRUE(doc->saveLevel(dir.file("in.qmp")));
    const CliRun run = runCli("convert '" + dir.file("in.qmp") + "' '" + dir.file("out.qmp") + "'", dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto check = std::make_unique<LevelDocument>(prompter, status);
    // The output is checked by opening it with the editor's own reader, not by comparing bytes.
    ASSERT_TRUE(check->openLevel(dir.file("out.qmp")));
    EXPECT_EQ(check->layer(5).tile(1, 2), 99);

    std::ofstream(dir.file("junk.qmp")) << "junk";
    // With a single operand, a file that is not a level also exits 3.
    EXPECT_EQ(runCli("convert '" + dir.file("junk.qmp") + "'", dir).exitCode, 3);
}

// A converter only rewrites levels that exist: a name that does not, and an
// option, never become a new level file.
TEST_F(LevelFixture, ConvertRefusesWhatIsNotAnExistingLevel)
{
    doc->setPassword(passwordHashOf("pw"));
    ASSERT_TRUE(doc->saveLevel(dir.file("locked.qmp")));
    std::filesystem::create_directory(dir.file("folder.qmp"));
    struct Row { std::string args; int exitCode; std::string err; };
    const Row rows[] = {
        {"convert missing.qmp", 3, "missing.qmp: File not found\n"},
        {"convert missing.qmp out.qmp", 3, "missing.qmp: File not found\n"},
        {"convert folder.qmp", 3, "folder.qmp: is a folder, not a level file\n"},
        {"convert -x", 2, "usage: tessellate-cli convert"},
        {"convert locked.qmp --password", 2, "usage: tessellate-cli convert"},
        {"convert locked.qmp out.qmp", 3,
         "The level \"locked.qmp\" is protected by a password: give it with --password TEXT\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const CliRun run = runCli(row.args, dir);
        EXPECT_EQ(run.exitCode, row.exitCode);
        // Only a prefix is compared, because the usage messages go on past the text given.
        EXPECT_EQ(run.err.substr(0, row.err.size()), row.err);
    }
    // After every refused run, the folder must hold only what existed before plus out.txt and
    // err.txt, which the test itself never writes. No output file may have been created.
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"locked.qmp", "folder.qmp", "out.txt", "err.txt"}));

    // With the password, conversion succeeds, and the output is still protected by the same
    // password hash.
    const CliRun unlocked = runCli("convert locked.qmp out.qmp --password pw", dir);
    EXPECT_EQ(unlocked.exitCode, 0) << unlocked.err;
    auto check = std::make_unique<LevelDocument>(prompter, status);
    // The prompter answers the password question that opening the locked output asks.
    prompter.passwords = {"pw"};
    ASSERT_TRUE(check->openLevel(dir.file("out.qmp"))) << prompter.last();
    EXPECT_EQ(check->passwordHash(), passwordHashOf("pw"));
}

} // namespace
} // namespace tsl
