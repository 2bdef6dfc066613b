// Which folder is the program folder: the executable's own in the build and
// in an install the user owns, the user's own folder filled from the
// installed files for a package in PREFIX/bin + PREFIX/share/tessellate.
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tsl {
namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void writeText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// PREFIX/bin (the programs) and PREFIX/share/tessellate (what they ship).
struct InstalledPackage : ::testing::Test {
    test::TempDir root;
    std::string bin = root.file("usr/bin/");
    std::string shipped = root.file("usr/share/tessellate/");
    std::string user = root.file("home/.local/share/Kestrelworks/Tessellate/");
    void SetUp() override
    {
        std::filesystem::create_directories(bin);
        writeText(shipped + "QMP.ini", "[TileSets]\nshipped\n");
        writeText(shipped + "Grassland.qmt", "shipped tileset");
        writeText(shipped + "Tiles/Grassland.pcx", "shipped source");
        writeText(shipped + "levels/demo.qmp", "shipped level");
        writeText(shipped + "TSLHelp/Index.htm", "shipped help");
    }
};

TEST_F(InstalledPackage, TheUsersFolderIsFilledFromTheInstalledFiles)
{
    EXPECT_EQ(resolveProgramFolder(bin, user), user);
    EXPECT_EQ(readText(user + "QMP.ini"), "[TileSets]\nshipped\n");
    EXPECT_EQ(readText(user + "Grassland.qmt"), "shipped tileset");
    EXPECT_EQ(readText(user + "Tiles/Grassland.pcx"), "shipped source");
    EXPECT_EQ(readText(user + "levels/demo.qmp"), "shipped level");
    // The help is the installed one, linked: it always matches the program.
    EXPECT_TRUE(std::filesystem::is_symlink(user + "TSLHelp"));
    EXPECT_EQ(readText(user + "TSLHelp/Index.htm"), "shipped help");
}

TEST_F(InstalledPackage, WhatTheUserHasIsNeverReplacedAndNewFilesArrive)
{
    ASSERT_EQ(resolveProgramFolder(bin, user), user);
    writeText(user + "QMP.ini", "[TileSets]\nmine\n");
    writeText(user + "Grassland.qmt", "rebuilt by the user");
    writeText(shipped + "Caverns.qmt", "a newer package's tileset");
    writeText(shipped + "Tiles/Caverns.bmp", "its source");

    EXPECT_EQ(resolveProgramFolder(bin, user), user);
    EXPECT_EQ(readText(user + "QMP.ini"), "[TileSets]\nmine\n");
    EXPECT_EQ(readText(user + "Grassland.qmt"), "rebuilt by the user");
    EXPECT_EQ(readText(user + "Caverns.qmt"), "a newer package's tileset");
    EXPECT_EQ(readText(user + "Tiles/Caverns.bmp"), "its source");
}

TEST_F(InstalledPackage, AUserFolderThatCannotBeMadeFallsBackToTheInstalledFiles)
{
    writeText(root.file("home/.local/share/Kestrelworks"), "a file where the folder should be");
    const std::string folder = resolveProgramFolder(bin, user);
    EXPECT_EQ(readText(folder + "QMP.ini"), "[TileSets]\nshipped\n");
    EXPECT_NE(folder, user);
}

TEST(ProgramFolder, AnExecutableBesideItsConfigurationKeepsItsOwnFolder)
{
    test::TempDir root;
    // The build folder, or `make install` into a folder the user owns (the
    // old layout): QMP.ini beside the executable.
    writeText(root.file("bin/QMP.ini"), "beside");
    writeText(root.file("share/tessellate/QMP.ini"), "installed");
    EXPECT_EQ(resolveProgramFolder(root.file("bin/"), root.file("user/")), root.file("bin/"));
    EXPECT_FALSE(folderExists(root.file("user/")));
    // No installed files either: the executable's folder, as always (its
    // start-up then says QMP.ini is missing).
    EXPECT_EQ(resolveProgramFolder(root.file("elsewhere/"), root.file("user/")), root.file("elsewhere/"));
}

} // namespace
} // namespace tsl
