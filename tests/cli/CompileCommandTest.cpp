/*
 * Runs the built tessellate-cli compile command through popen and checks what it produces. Covered
 * cases are a tileset built from one source image, named entries of a QMP.ini tileset list, and
 * the refusals for entries outside the program folder, over-long descriptions, huge
 * configurations, damaged sources and bad arguments. runCli returns the exit code and standard
 * output and sends standard error to a file that the tests read back with slurp. Test pictures
 * come from the shared encoders and are written with writeBytes. The first test loads the result
 * with loadTileset and compares every pixel's colour with the source.
 */
#include "platform/Files.h"
#include "support/HostileFiles.h"
#include "support/ImageEncoders.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "tileset/TilesetReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace tsl {
namespace {

struct CliResult {
    int exitCode;
    std::string out;
};

// Runs tessellate-cli with the arguments; standard error goes to errFile.
CliResult runCli(const std::string& arguments, const std::string& errFile)
{
    // The 2> redirection sends error output to errFile, so only standard output reaches the pipe.
    std::string command = std::string(TESSELLATE_BIN_DIR) + "/tessellate-cli " + arguments + " 2>" + errFile;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer;
    // Reads until fread returns 0 at end of output.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    // pclose returns a wait status: a normal exit gives its code, and anything else, such as a
    // signal, gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A textured 320 x 64 source whose pixels avoid the indices the compiler
// reserves, so every colour keeps a slot of its own.
test::Picture sourcePicture()
{
    // 320 x 64 gives 10 columns and 2 rows of 32-pixel tiles, 20 tiles in all.
    test::Picture p = test::makePicture(320, 64, 4);
    // Maps every index into 10..245, for example 240 becomes 10 + 240 % 236 = 14.
    for (auto& index : p.pixels)
        index = std::uint8_t(10 + index % 236);
    return p;
}

std::uint32_t colourAt(const std::array<std::uint8_t, 768>& palette, int i)
{
    // Packs the entry's three bytes as byte0 | byte1 << 8 | byte2 << 16, the same packing the loop
    // below uses for the tileset's four-byte palette entries.
    return palette[3 * i] | palette[3 * i + 1] << 8 | palette[3 * i + 2] << 16;
}

TEST(CompileCommandTest, BuildsOneTilesetFromFilesThatReadsBackWithTheSameTiles)
{
    test::TempDir dir;
    const test::Picture picture = sourcePicture();
    writeBytes(dir.file("demo.bmp"), test::encodeBmp(picture));

    CliResult run = runCli("compile --source " + dir.file("demo.bmp") + " --description 'Demo tiles' " +
                         dir.file("demo.qmt"),
                     dir.file("err.txt"));
    EXPECT_EQ(run.exitCode, 0) << slurp(dir.file("err.txt"));
    // 20 follows from the source size: (320 / 32) * (64 / 32).
    EXPECT_NE(run.out.find("OK: 'Demo tiles', 20 Tiles ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Done - 1 successfull build(s), 0 error(s)\n"), std::string::npos);

    Tileset tileset;
    test::ScriptedPrompter prompter;
    ASSERT_TRUE(loadTileset(tileset, dir.path(), "demo.qmt", prompter)) << prompter.last();
    EXPECT_EQ(tileset.tileCount, 20u);
    EXPECT_EQ(tileset.description, "Demo tiles");
    // Tile 0 is skipped; tile t is cut from column t % 10 and row t / 10, so tile 13 starts at
    // pixel (96,32).
    for (int t = 1; t < 20; ++t)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                int shown = tileset.slots[t].image[32 * y + x];
                std::uint32_t got = tileset.palette[4 * shown] | tileset.palette[4 * shown + 1] << 8
                    | tileset.palette[4 * shown + 2] << 16;
                std::uint32_t wanted = colourAt(picture.palette, picture.at(32 * (t % 10) + x, 32 * (t / 10) + y));
                // The 0xFCFCFC mask ignores the low two bits of each channel, so colours only need
                // to agree at six bits each.
                ASSERT_EQ((got ^ wanted) & 0xFCFCFC, 0u) << "tile " << t << " at " << x << "," << y;
            }
}

TEST(CompileCommandTest, BuildsNamedEntriesOfTheTilesetList)
{
    test::TempDir dir;
    // Listed entries find their sources in the Tiles folder under the program folder.
    ASSERT_EQ(std::system(("mkdir -p " + dir.file("Tiles")).c_str()), 0);
    writeBytes(dir.file("Tiles/demo.bmp"), test::encodeBmp(sourcePicture()));
    // Entry 1's source demo.bmp exists in Tiles; entry 2's gone.pcx does not.
    std::ofstream(dir.file("QMP.ini")) << "[TileSets]\r\nAmount=2\r\n"
                                          "1=\"demo.qmt\", \"Demo\", \"(auto mask)\", \"demo.bmp\", No\r\n"
                                          "2=\"gone.qmt\", \"Gone\", \"\", \"gone.pcx\", Yes\r\n";

    // Without --config the list is found as QMP.ini in the program folder; entries are named by
    // description.
    CliResult good = runCli("compile --program-folder " + dir.path() + " Demo", dir.file("err.txt"));
    EXPECT_EQ(good.exitCode, 0) << slurp(dir.file("err.txt"));
    EXPECT_TRUE(std::ifstream(dir.file("demo.qmt")).good());

    CliResult mixed = runCli("compile --config " + dir.file("QMP.ini") + " --program-folder " + dir.path() +
                           " Demo Gone Nowhere",
                       dir.file("err.txt"));
    // One failed build and one unknown name give exit 1, while Demo is still built.
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_NE(mixed.out.find("Error! Can't open file \"" + dir.file("Tiles/gone.pcx") + "\": The ZSoft PCX file \""
                             + dir.file("Tiles/gone.pcx") + "\" couldn't be opened - File not found\n"),
              std::string::npos)
        << mixed.out;
    EXPECT_NE(mixed.out.find("Done - 1 successfull build(s), 1 error(s)"), std::string::npos);
    // The unknown name is reported on standard error, not in the build log on standard output.
    EXPECT_NE(slurp(dir.file("err.txt")).find("No tileset \"Nowhere\""), std::string::npos);
}

// A tileset list entry is a single file name in the program folder: one
// that names a folder or ".." is left out with a line saying so, and
// nothing is written outside the folder, nor over the configuration.
TEST(CompileCommandTest, TilesetListEntriesCannotWriteOutsideTheProgramFolder)
{
    test::TempDir dir;
    ASSERT_EQ(std::system(("mkdir -p " + dir.file("program/Tiles") + " " + dir.file("escape")).c_str()), 0);
    writeBytes(dir.file("program/Tiles/demo.bmp"), test::encodeBmp(sourcePicture()));
    // Four entries: one escaping with "..", one in a subfolder, one plain name and one named like
    // the configuration file.
    std::ofstream(dir.file("program/QMP.ini")) << "[TileSets]\r\nAmount=4\r\n"
                                                  "1=\"../escape/evil.qmt\", \"Evil\", \"\", \"demo.bmp\", No\r\n"
                                                  "2=\"sub/x.qmt\", \"Sub\", \"\", \"demo.bmp\", No\r\n"
                                                  "3=\"good.qmt\", \"Good\", \"\", \"demo.bmp\", No\r\n"
                                                  "4=\"QMP.ini\", \"Config\", \"\", \"demo.bmp\", No\r\n";
    const std::vector<std::uint8_t> config = readFileBytes(dir.file("program/QMP.ini"));
    CliResult run = runCli("compile --program-folder " + dir.file("program") + " Evil Sub Good Config",
                           dir.file("err.txt"));
    const std::string err = slurp(dir.file("err.txt"));
    EXPECT_EQ(run.exitCode, 1);
    // The report names the entry by its section and number.
    EXPECT_NE(err.find("[TileSets] 1: \"../escape/evil.qmt\" is not a file name in the program folder"),
              std::string::npos) << err;
    EXPECT_NE(err.find("[TileSets] 2: \"sub/x.qmt\""), std::string::npos) << err;
    EXPECT_FALSE(std::ifstream(dir.file("escape/evil.qmt")).good());
    // The plain entry is still built alongside the refused ones.
    EXPECT_TRUE(std::ifstream(dir.file("program/good.qmt")).good());
    // An entry named like the configuration would replace the list itself.
    EXPECT_NE(run.out.find("QMP.ini (Is also an input of this command"), std::string::npos) << run.out;
    // A byte-for-byte comparison shows the configuration was not overwritten.
    EXPECT_EQ(readFileBytes(dir.file("program/QMP.ini")), config);
}

// A description longer than a tileset stores is refused, not cut.
TEST(CompileCommandTest, ADescriptionTooLongIsRefused)
{
    test::TempDir dir;
    writeBytes(dir.file("demo.bmp"), test::encodeBmp(sourcePicture()));
    // 40 characters against the limit of 32.
    CliResult run = runCli("compile --source " + dir.file("demo.bmp") + " --description " + std::string(40, 'd') + " " +
                               dir.file("demo.qmt"),
                           dir.file("err.txt"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(slurp(dir.file("err.txt")), "--description is 40 characters long; a tileset stores at most 32\n");
    // Nothing is written when the description is refused.
    EXPECT_FALSE(std::ifstream(dir.file("demo.qmt")).good());
}

// A configuration too large to be one is refused with a message instead of
// exhausting memory.
TEST(CompileCommandTest, AHugeConfigurationIsRefusedWithAMessage)
{
    test::TempDir dir;
    // A sparse file of 2 << 30 bytes (2 GiB) takes little real disk space but exceeds the 4 MiB
    // limit.
    test::makeSparseFile(dir.file("QMP.ini"), std::uint64_t(2) << 30);
    CliResult run = runCli("compile --program-folder " + dir.path() + " Demo", dir.file("err.txt"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(slurp(dir.file("err.txt")).find("QMP.ini: the file is larger than 4 MiB"), std::string::npos)
        << slurp(dir.file("err.txt"));
}

// An ANM that declares 10 frames but holds one: the second frame is damage,
// not a repeat of the first. The build fails with the reader's reason in the
// log, the tileset built before stays, and the exit code says so.
TEST(CompileCommandTest, ADamagedSourceFrameFailsTheBuildAndKeepsTheOldTileset)
{
    test::TempDir dir;
    writeBytes(dir.file("demo.bmp"), test::encodeBmp(sourcePicture()));
    const std::string target = dir.file("walk.qmt");
    // A first good build gives the target contents that the failed build must leave untouched.
    ASSERT_EQ(runCli("compile --source " + dir.file("demo.bmp") + " --description Walk " + target, dir.file("err.txt"))
                  .exitCode,
              0);
    const std::string before = slurp(target);

    const test::Picture frame = test::makePicture(320, 200, 2);
    test::Bytes anm = test::encodeAnm({frame.pixels}, frame.palette, false);
    // Overwrites the 32-bit little-endian field at byte offset 64 with 10, so the file declares 10
    // frames while holding one.
    test::putLe32(anm, 64, 10);
    writeBytes(dir.file("walk.anm"), anm);
    CliResult run = runCli("compile --source " + dir.file("walk.anm") + " --description Walk " + target,
                           dir.file("err.txt"));
    // A damaged frame fails the build with exit 1.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("Error! Can't read frame 2 of file \"" + dir.file("walk.anm") + "\": The "),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(" is corrupt\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Done - 0 successfull build(s), 1 error(s)"), std::string::npos) << run.out;
    // No "OK:" line appears, so no partial build is reported as successful.
    EXPECT_EQ(run.out.find("OK:"), std::string::npos) << run.out;
    // The earlier walk.qmt is unchanged byte for byte.
    EXPECT_EQ(slurp(target), before);
}

TEST(CompileCommandTest, BadArgumentsShowTheUsage)
{
    test::TempDir dir;
    // Each fails differently: no arguments, a source without a description, a description without
    // an output, --mask with a list entry name, and an unknown option; every one gives exit 2 and
    // the usage text.
    for (const char* args : {"compile", "compile --source a.bmp out.qmt", "compile --source a.bmp --description x",
                             "compile --mask m.bmp Demo", "compile --bogus Demo"}) {
        CliResult run = runCli(args, dir.file("err.txt"));
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(slurp(dir.file("err.txt")).find("usage: tessellate-cli compile"), std::string::npos) << args;
    }
}

} // namespace
} // namespace tsl
