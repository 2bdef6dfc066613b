// tessellate-cli recover: listing the folder and writing a copy out.
#include "RecoveryFixture.h"

#include "platform/Files.h"
#include "support/CliRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tsl {
namespace {

using test::RecoveryFixture;

struct RecoverCliTest : RecoveryFixture, ::testing::Test {};

TEST_F(RecoverCliTest, ListsAndWritesOutACopyAndRefusesADamagedOne)
{
    const RecoveryFolder folder(folderPath());
    doc->setPathName("/levels/lost.qmp");
    // Written under goneEditor's identity, the copy counts as left behind by an editor that has
    // gone.
    Autosaver autosaver(*doc, folder, clock, test::goneEditor());
    autosaver.setInterval(1);
    doc->setModified(true);
    autosaver.tick();
    clock.advance(1);
    autosaver.tick();
    autosaver.waitForWrite();
    // A one-byte level file under another identity, with no note, which the listing must show as
    // unreadable.
    writeFileSafely(folder.levelPathFor({999999905, 1}), std::vector<std::uint8_t>{'x'});

    const test::CliRun list = test::runCli("recover --list", dir);
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const nlohmann::json json = nlohmann::json::parse(list.out);
    EXPECT_EQ(json["folder"], folderPath());
    // The listing holds the damaged file first and the good copy second.
    ASSERT_EQ(json["entries"].size(), 2u);
    const auto& good = json["entries"][1];
    EXPECT_EQ(good["original"], "/levels/lost.qmp");
    EXPECT_EQ(good["readable"], true);
    EXPECT_EQ(json["entries"][0]["readable"], false);

    const std::string name = fileNameOf(autosaver.levelPath());
    // Only the file name is given; the tool finds it in the recovery folder and writes its bytes
    // unchanged to back.qmp.
    const test::CliRun out = test::runCli("recover " + name + " back.qmp", dir);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(readFileBytes(dir.file("back.qmp")), readFileBytes(autosaver.levelPath()));

    // Given the damaged copy, the tool exits with 1 and writes no output file.
    const test::CliRun bad = test::runCli("recover " + test::quoted(folder.levelPathFor({999999905, 1})) + " x.qmp", dir);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(fileExists(dir.file("x.qmp")));
    // Running recover with no arguments exits with 2.
    EXPECT_EQ(test::runCli("recover", dir).exitCode, 2);
}

} // namespace
} // namespace tsl
