// PNG tileset sources written by other programs (ImageMagick, netpbm): the
// compiled tiles have, pixel for pixel, the colours that netpbm's own PNG
// decoder reads from the file; true-colour PNG is refused with the fix.
#include "image/PngImageReader.h"
#include "platform/Files.h"
#include "support/CliRun.h"
#include "support/ImageEncoders.h"
#include "tileset/Tileset.h"
#include "tileset/TilesetReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace tsl {
namespace {

const std::string SampleSource = std::string(TESSELLATE_BIN_DIR) + "/Tiles/Grassland.pcx";

// A source picture as a pixel-art program keeps it: 320 x 96, every palette
// colour different, index 0 (magenta) the transparent background around
// patterned tiles of 24 colours: few enough that the compiler's palette
// remap finds a place for each wherever a converter puts it in the palette.
// Written as PCX into `dir`.
std::string writeUniqueColourSource(const test::TempDir& dir)
{
    test::Picture picture;
    picture.width = 320;
    picture.height = 96;
    picture.palette[0] = 255, picture.palette[2] = 255;
    for (int i = 1; i < 256; ++i) {
        picture.palette[i * 3] = std::uint8_t(i);
        picture.palette[i * 3 + 1] = std::uint8_t(255 - i);
        picture.palette[i * 3 + 2] = std::uint8_t(i * 7 % 200);
    }
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(x % 32 < 3 || (x + y) % 9 == 0 ? 0 : std::uint8_t(20 + (x * 5 + y * 3) % 24));
    const test::Bytes pcx = test::encodePcx(picture);
    writeFileSafely(dir.file("source.pcx"), pcx);
    return dir.file("source.pcx");
}

// A binary PPM or PGM as R, G, B per pixel.
struct Netpbm {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

Netpbm readNetpbm(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = readFileBytes(path);
    std::istringstream header(std::string(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 64)));
    std::string magic;
    int maxValue = 0;
    Netpbm picture;
    header >> magic >> picture.width >> picture.height >> maxValue;
    const std::size_t start = std::size_t(header.tellg()) + 1;
    const int channels = magic == "P6" ? 3 : 1;
    for (std::size_t i = 0; i < std::size_t(picture.width) * picture.height; ++i)
        for (int c = 0; c < 3; ++c)
            picture.rgb.push_back(bytes.at(start + i * channels + (channels == 3 ? c : 0)));
    return picture;
}

struct PngMaker {
    const char* name;
    const char* command; // makes src.png from SOURCE (the sample PCX)
    bool keepsPaletteAsPcx; // ImageMagick turns it into a PCX with the same palette
};

// The colour of index 0 stays first: ImageMagick keeps the first colour
// first, pnmtopng puts the colour it is told is transparent first.
const PngMaker makers[] = {
    {"ImageMagickPaletted", "convert SOURCE PNG8:src.png", true},
    {"NetpbmPaletted", "pcxtoppm SOURCE | pnmtopng -transparent =rgb:ff/00/ff > src.png", false},
    {"NetpbmGrey", "pcxtoppm SOURCE | ppmtopgm | pnmtopng > src.png", false},
    {"NetpbmGrey4Bits", "pcxtoppm SOURCE | ppmtopgm | pnmdepth 15 | pnmtopng > src.png", false},
    {"NetpbmPaletted2Bits", "pcxtoppm SOURCE | pnmquant 4 | pnmtopng > src.png", false},
    {"ImageMagickInterlaced", "convert SOURCE -interlace PNG PNG8:src.png", true},
};

Tileset compile(const std::string& source, const test::TempDir& dir)
{
    Tileset tileset;
    const test::CliRun compiled = test::runCli("compile --source " + source + " --description Test out.qmt", dir);
    EXPECT_EQ(compiled.exitCode, 0) << compiled.out << compiled.err;
    EXPECT_EQ(compiled.out.find("Could not remap"), std::string::npos) << compiled.out;
    if (compiled.exitCode == 0)
        EXPECT_EQ(readTileset(tileset, readFileBytes(dir.file("out.qmt"))), "");
    return tileset;
}

class PngSourceTest : public ::testing::TestWithParam<PngMaker> {};

// Our reader's colours are netpbm's, pixel for pixel, and the picture
// compiles; where a PCX twin with the same palette can be made, the PNG
// compiles to the very tileset the PCX does.
TEST_P(PngSourceTest, ReadsAndCompilesPixelForPixel)
{
    test::TempDir dir;
    const std::string source = writeUniqueColourSource(dir);
    std::string command = GetParam().command;
    command.replace(command.find("SOURCE"), 6, test::quoted(source));
    const test::CliRun made = test::runProgram(command, dir);
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const test::CliRun read = test::runCli("image src.png --ppm ours.ppm", dir);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    ASSERT_EQ(test::runProgram("pngtopnm src.png | pnmdepth 255 > ref.pnm", dir).exitCode, 0);
    const Netpbm ours = readNetpbm(dir.file("ours.ppm")), reference = readNetpbm(dir.file("ref.pnm"));
    ASSERT_EQ(ours.width, 320);
    EXPECT_EQ(ours.height, reference.height);
    EXPECT_TRUE(ours.rgb == reference.rgb);

    const Tileset tileset = compile("src.png", dir);
    ASSERT_EQ(tileset.tileCount, std::uint32_t(reference.height / 32 * 10));
    if (!GetParam().keepsPaletteAsPcx)
        return;
    // ImageMagick writes the same picture as PCX with the same palette: the
    // two compiled tilesets are the same bytes.
    const std::vector<std::uint8_t> fromPng = readFileBytes(dir.file("out.qmt"));
    ASSERT_EQ(test::runProgram("convert src.png PCX:twin.pcx", dir).exitCode, 0);
    compile("twin.pcx", dir);
    EXPECT_TRUE(fromPng == readFileBytes(dir.file("out.qmt")));
}

INSTANTIATE_TEST_SUITE_P(Programs, PngSourceTest, ::testing::ValuesIn(makers),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    const char* command;
    const char* line; // what the reader writes
};

const Refusal refusals[] = {
    {"TrueColour", "convert SOURCE PNG24:src.png", "holds true-colour pixels, not palette indices: save it as an 8-bit paletted PNG"},
    {"TrueColourWithAlpha", "convert SOURCE PNG32:src.png", "save it as an 8-bit paletted PNG"},
    {"DeepGrey", "convert SOURCE -colorspace gray -depth 16 PNG:src.png", "holds 16-bit grey pixels: save it as an 8-bit paletted PNG"},
    {"Truncated", "convert SOURCE PNG8:full.png && head -c 900 full.png > src.png", "The PNG file \"src.png\" is corrupt"},
    {"NotAPng", "printf 'hello, not a picture' > src.png", "The PNG file \"src.png\" is corrupt"},
};

class PngRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(PngRefusalTest, ImageCommandSaysWhy)
{
    test::TempDir dir;
    std::string command = GetParam().command;
    if (command.find("SOURCE") != std::string::npos)
        command.replace(command.find("SOURCE"), 6, test::quoted(SampleSource));
    ASSERT_EQ(test::runProgram(command, dir).exitCode, 0);
    const test::CliRun run = test::runCli("image src.png", dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(GetParam().line), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Files, PngRefusalTest, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngSourceTest, CompilerChecksTheWidthAsForEveryFormat)
{
    test::TempDir dir;
    ASSERT_EQ(test::runProgram("convert " + test::quoted(SampleSource) + " -crop 256x64+0+0 +repage PNG8:src.png", dir).exitCode, 0);
    const test::CliRun run = test::runCli("compile --source src.png --description Test out.qmt", dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE((run.out + run.err).find("is 256 (should be 320)"), std::string::npos) << run.out << run.err;
}

} // namespace
} // namespace tsl
