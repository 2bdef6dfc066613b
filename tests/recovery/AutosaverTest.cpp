// When autosave writes the recovery copy, and when it deletes it.
#include "RecoveryFixture.h"

#include "level/LevelSerializer.h"
#include "platform/Files.h"
#include "platform/UserDataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tsl {
namespace {

using test::RecoveryFixture;

// RecoveryFixture is listed first as a base, so the document, clock and environment variables
// exist before the autosaver member is built on them.
struct AutosaverTest : RecoveryFixture, ::testing::Test {
    Autosaver autosaver{*doc, RecoveryFolder(folderPath()), clock};

    // Waits for any write that a tick may have started, then counts the copy as written only when
    // both the level file and its note exist.
    bool copyWritten()
    {
        autosaver.waitForWrite();
        return fileExists(autosaver.levelPath()) && fileExists(autosaver.notePath());
    }
};

TEST_F(AutosaverTest, TheFolderComesFromTheUsersDataFolder)
{
    // The fixture points XDG_DATA_HOME at the temporary folder, so the folder found from the
    // environment equals folderPath.
    EXPECT_EQ(recoveryFolderFromEnvironment(), folderPath());
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is not used; the path falls back to .local/share under HOME, which
    // the fixture also set to the temporary folder.
    EXPECT_EQ(recoveryFolderFromEnvironment(), dir.path() + ".local/share/Kestrelworks/Tessellate/recovery/");
}

TEST_F(AutosaverTest, NothingIsWrittenWhileTheLevelIsUnmodified)
{
    // Ten whole intervals pass with no change, so there is nothing to save.
    for (int i = 0; i < 10; ++i) {
        clock.advance(Autosaver::DefaultIntervalMs);
        autosaver.tick();
    }
    EXPECT_FALSE(copyWritten());
    // Even the recovery folder is not made until there is something to write.
    EXPECT_FALSE(folderExists(folderPath()));
}

TEST_F(AutosaverTest, ACopyIsWrittenOneIntervalAfterTheFirstChange)
{
    paint(1, 1, 5);
    autosaver.tick(); // the change is seen: the interval starts
    // One millisecond short of the interval that began at the previous tick: still no copy.
    clock.advance(Autosaver::DefaultIntervalMs - 1);
    autosaver.tick();
    EXPECT_FALSE(copyWritten());
    clock.advance(1);
    autosaver.tick();
    EXPECT_TRUE(copyWritten());
    EXPECT_EQ(autosaver.writesCompleted(), 1);
    // The copy is never beside the user's own file, and nothing changed since.
    EXPECT_EQ(autosaver.levelPath().rfind(folderPath(), 0), 0u);
    // Ten more intervals with no new change must not start a second write; waitForWrite settles
    // any write before the count is read.
    clock.advance(10 * Autosaver::DefaultIntervalMs);
    autosaver.tick();
    autosaver.waitForWrite();
    EXPECT_EQ(autosaver.writesCompleted(), 1);
}

TEST_F(AutosaverTest, EveryTwoHundredUndoableChangesWriteACopy)
{
    // Loops one change short of ChangesPerCopy, each change on its own cell (column i % 64, row i
    // / 64), and the clock never moves.
    for (std::uint32_t i = 0; i + 1 < Autosaver::ChangesPerCopy; ++i) {
        paint(i % 64, i / 64, 7);
        autosaver.tick();
    }
    EXPECT_FALSE(copyWritten());
    paint(10, 10, 7);
    autosaver.tick();
    EXPECT_TRUE(copyWritten()); // the clock never moved
    EXPECT_EQ(autosaver.writesCompleted(), 1);
}

TEST_F(AutosaverTest, IntervalZeroTurnsAutosaveOff)
{
    // An interval of 0 stops writes by time and by change count alike: twice ChangesPerCopy
    // changes, each with a full interval passing, leave no copy.
    autosaver.setInterval(0);
    for (std::uint32_t i = 0; i < 2 * Autosaver::ChangesPerCopy; ++i) {
        paint(i % 64, i / 64, 7);
        clock.advance(Autosaver::DefaultIntervalMs);
        autosaver.tick();
    }
    EXPECT_FALSE(copyWritten());
}

TEST_F(AutosaverTest, ASaveDeletesTheCopyAndAFailedSaveKeepsIt)
{
    paint(2, 2, 9);
    // A 1 ms interval lets a single clock step after the first tick cause the write.
    autosaver.setInterval(1);
    autosaver.tick();
    clock.advance(1);
    autosaver.tick();
    ASSERT_TRUE(copyWritten());

    // The folder of the target does not exist: the save fails, the level stays modified.
    EXPECT_FALSE(doc->saveLevel(dir.file("no-such-folder/level.qmp")));
    // The failed save left the level modified, so this tick keeps the copy.
    autosaver.tick();
    EXPECT_TRUE(copyWritten());

    ASSERT_TRUE(doc->saveLevel(dir.file("level.qmp"))) << prompter.last();
    // After a successful save, the next tick deletes both the level copy and the note.
    autosaver.tick();
    EXPECT_FALSE(fileExists(autosaver.levelPath()));
    EXPECT_FALSE(fileExists(autosaver.notePath()));
}

TEST_F(AutosaverTest, ANewLevelAndACleanCloseDeleteTheCopy)
{
    autosaver.setInterval(1);
    // The same autosaver is used twice: first New empties the level, then a clean close discards
    // the files directly.
    for (bool cleanClose : {false, true}) {
        paint(3, 3, 4);
        autosaver.tick();
        clock.advance(1);
        autosaver.tick();
        ASSERT_TRUE(copyWritten());
        if (cleanClose) {
            autosaver.discardRecoveryFiles();
        } else {
            doc->newLevel(); // what New does after "No" to "Save changes?"
            autosaver.tick();
        }
        EXPECT_FALSE(fileExists(autosaver.levelPath())) << cleanClose;
    }
}

TEST_F(AutosaverTest, AFailedWriteIsReportedAndTriedAgain)
{
    std::vector<std::string> failures;
    // Collects each reported reason, so the test can count the reports.
    autosaver.onWriteFailed = [&](const std::string& reason) { failures.push_back(reason); };
    autosaver.setInterval(1);
    // A file where the recovery folder should be: the folder cannot be made.
    makeFolders(dir.path() + "Kestrelworks/Tessellate");
    // The folder path without its trailing slash names this file, which blocks the recovery folder
    // from being made.
    writeFileSafely(folderPath().substr(0, folderPath().size() - 1), std::vector<std::uint8_t>{1});
    paint(1, 1, 1);
    autosaver.tick();
    clock.advance(1);
    autosaver.tick();
    EXPECT_FALSE(copyWritten());
    // Exactly one report for the one failed write.
    EXPECT_EQ(failures.size(), 1u);

    // With the blocking file gone, the next interval retries the write, because the level is still
    // modified although nothing changed since.
    ASSERT_TRUE(removeFile(folderPath().substr(0, folderPath().size() - 1)));
    autosaver.tick();
    clock.advance(1);
    autosaver.tick();
    EXPECT_TRUE(copyWritten()); // without another change
}

} // namespace
} // namespace tsl
