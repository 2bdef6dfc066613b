// tessellate-cli image, run as a separate program as scripts run it.
#include "ReaderFixture.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <sys/wait.h>

namespace tsl::test {
namespace {

// The CLI's exit code, left at -1 when it did not end with a normal exit, plus what it printed on
// stdout and stderr.
struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string textOf(const std::string& path)
{
    Bytes bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Runs the CLI through the shell with the binary path in single quotes; callers quote their own
// path arguments. Both streams are redirected into files in dir and read back afterwards.
// WIFEXITED and WEXITSTATUS decode std::system's status, and a run killed by a signal gives -1.
CliResult runCli(const TempDir& dir, const std::string& arguments)
{
    const std::string command = std::string("'") + TESSELLATE_BIN_DIR + "/tessellate-cli' image " + arguments + " > '"
        + dir.file("stdout") + "' 2> '" + dir.file("stderr") + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, textOf(dir.file("stdout")), textOf(dir.file("stderr"))};
}

// Builds the expected binary PPM (P6, maxval 255): each pixel index picks three palette bytes, so
// index 2 copies palette bytes 6-8.
Bytes ppmOf(const Bytes& pixels, int width, int height, const std::array<std::uint8_t, 768>& palette)
{
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes ppm(header.begin(), header.end());
    for (std::uint8_t index : pixels)
        ppm.insert(ppm.end(), palette.begin() + index * 3, palette.begin() + index * 3 + 3);
    return ppm;
}

TEST(ImageCommandTest, PrintsTheImageAndWritesAFrameAsPpm)
{
    TempDir dir;
    const Picture picture = makePicture(32, 8, 2);
    writeFileSafely(dir.file("tiles.pcx"), encodePcx(picture));
    CliResult single = runCli(dir, "'" + dir.file("tiles.pcx") + "' --ppm '" + dir.file("tiles.ppm") + "'");
    EXPECT_EQ(single.exitCode, 0) << single.err;
    // Stdout carries one JSON line with the format, the size and the frame count.
    EXPECT_EQ(single.out, "{\"format\":\"ZSoft PCX\",\"width\":32,\"height\":8,\"frames\":1}\n");
    EXPECT_EQ(single.err, "");
    EXPECT_EQ(readFileBytes(dir.file("tiles.ppm")), ppmOf(picture.pixels, 32, 8, picture.palette));

    std::vector<Bytes> frames = {picture.pixels, picture.pixels, picture.pixels};
    frames[1][5] = 1;
    frames[2][9] = 2;
    writeFileSafely(dir.file("anim.flc"), encodeFlc(frames, 32, 8, picture.palette));
    // --frame counts from 1, so frame 2 is frames[1].
    CliResult animation = runCli(dir, "'" + dir.file("anim.flc") + "' --frame 2 --ppm '" + dir.file("f2.ppm") + "'");
    EXPECT_EQ(animation.exitCode, 0) << animation.err;
    EXPECT_EQ(animation.out, "{\"format\":\"AutoDesk Flic\",\"width\":32,\"height\":8,\"frames\":3}\n");
    EXPECT_EQ(readFileBytes(dir.file("f2.ppm")), ppmOf(frames[1], 32, 8, picture.palette));
}

TEST(ImageCommandTest, FailuresGiveTheReadersLineAndExitCode1)
{
    TempDir dir;
    Bytes damaged = encodePcx(makePicture(32, 8));
    // Cut to 60 bytes, the PCX is too short to read.
    damaged.resize(60);
    writeFileSafely(dir.file("bad.pcx"), damaged);
    // The second frame's copy chunk holds only 2 bytes for an 8x4 picture.
    Bytes brokenFrame = flicFile(8, 4, 2, {flicFrame({flicChunk(13, {})}), flicFrame({flicChunk(16, {1, 2})})});
    writeFileSafely(dir.file("broken.flc"), brokenFrame);
    writeFileSafely(dir.file("one.bmp"), encodeBmp(makePicture(4, 4)));

    struct Row {
        std::string arguments;
        std::string err;
    };
    const Row rows[] = {
        {"'" + dir.file("bad.pcx") + "'", "The ZSoft PCX file \"" + dir.file("bad.pcx") + "\" is corrupt\n"},
        {"'" + dir.file("none.bmp") + "'",
         "The Windows DIB file \"" + dir.file("none.bmp") + "\" couldn't be opened - File not found\n"},
        {"'" + dir.file("broken.flc") + "' --frame 2 --ppm '" + dir.file("out.ppm") + "'", "The AutoDesk Flic file \"" + dir.file("broken.flc") + "\" is corrupt\n"},
        {"'" + dir.file("one.bmp") + "' --frame 2", "\"" + dir.file("one.bmp") + "\" has 1 frame(s); frame 2 does not exist\n"},
    };
    for (const Row& row : rows) {
        CliResult result = runCli(dir, row.arguments);
        EXPECT_EQ(result.exitCode, 1) << row.arguments;
        EXPECT_EQ(result.out, "") << row.arguments;
        EXPECT_EQ(result.err, row.err) << row.arguments;
    }
    // The corrupt frame produced no output file.
    EXPECT_FALSE(fileExists(dir.file("out.ppm")));
    // Missing arguments and --frame 0 are usage errors with exit code 2, kept apart from the exit
    // code 1 of a failed read.
    EXPECT_EQ(runCli(dir, "").exitCode, 2);
    EXPECT_EQ(runCli(dir, "'" + dir.file("one.bmp") + "' --frame 0").exitCode, 2);
}

} // namespace
} // namespace tsl::test
