// The editor binary in convert mode: no window, no display, exit codes.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tsl {
namespace {

struct ProgramRun {
    int exitCode;
    std::string errors;
};

// Runs a command line with no display at all, capturing standard error.
ProgramRun runWithoutDisplay(const std::string& program, const std::string& argument, const test::TempDir& dir)
{
    const std::string errFile = dir.file("stderr.txt");
    const std::string command = "cd '" + dir.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '"
                                + program + "' '" + argument + "' 2>'" + errFile + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(errFile);
    std::string errors((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(errFile);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

const std::string Editor = std::string(TESSELLATE_BIN_DIR) + "/tessellate";

TEST(ConvertModeTest, MissingLevelBecomesANewLevelFile)
{
    test::TempDir dir;
    const ProgramRun run = runWithoutDisplay(Editor, "/convert:  fresh", dir);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Without a tileset the unknown-tile check is left out: nothing is asked.
    EXPECT_EQ(run.errors, "Could not find level file 'fresh.qmp'.\nCreating new level.\n");
    const std::string bytes = slurp(dir.file("fresh.qmp"));
    ASSERT_GT(bytes.size(), 262u);
    EXPECT_EQ(bytes.substr(180, 4), "LEVL");

    // Converting the result again reads it and saves it in place; from then
    // on the bytes stay the same (the first read names the empty b1 file
    // "Untitled", as every read of a level without one does).
    const ProgramRun again = runWithoutDisplay(Editor, "/convert:\"fresh\"", dir);
    EXPECT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(again.errors, "");
    const std::string rewritten = slurp(dir.file("fresh.qmp"));
    EXPECT_EQ(rewritten.substr(188, 8), std::string("Untitled"));
    EXPECT_EQ(runWithoutDisplay(Editor, "/convert:fresh.qmp", dir).exitCode, 0);
    EXPECT_EQ(slurp(dir.file("fresh.qmp")), rewritten);
}

TEST(ConvertModeTest, UnreadableLevelIsLeftAloneWithExitCode3)
{
    test::TempDir dir;
    std::ofstream(dir.file("broken.qmp"), std::ios::binary) << "not a level at all";
    const ProgramRun run = runWithoutDisplay(Editor, "/convert:broken.qmp", dir);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.errors, "The file \"broken.qmp\" is not a level file, it cannot be loaded\n");
    EXPECT_EQ(slurp(dir.file("broken.qmp")), "not a level at all");
}

TEST(ConvertModeTest, MissingConfigurationExitsWithCode1)
{
    test::TempDir dir;
    const std::string copy = dir.file("tessellate");
    std::filesystem::copy_file(Editor, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    const ProgramRun run = runWithoutDisplay(copy, "/convert:x.qmp", dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Tessellate was not able to find the \"QMP.ini\" file that is\nrequired for Tessellate to "
                          "run properly. It is not possible to\ncontinue without this file. Please reinstall Bounder "
                          "2.\n\nTessellate will now exit.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.qmp")));
}

} // namespace
} // namespace tsl
