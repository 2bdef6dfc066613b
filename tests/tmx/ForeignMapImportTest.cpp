// Maps drawn in Tiled itself (not by export-tmx) become levels with a
// tileset of their own, built from the tiles they use.
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/CliRun.h"
#include "support/PngPixels.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "tmx/Base64.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace tsl {
namespace {

using Pixel = std::array<std::uint8_t, 4>;
using PixelAt = std::function<Pixel(int x, int y)>;

// Turns a per-pixel callback into a packed buffer in the given libpng simplified format and writes
// it as a PNG file. The ASSERT at the end returns only from this helper. The calling test goes on
// running but is marked failed.
void writePng(const std::string& path, int width, int height, png_uint_32 format, const PixelAt& pixel)
{
    // The channel count follows the format: 1 for GRAY, 2 for GA, 3 for RGB and 4 for RGBA.
    const int channels = PNG_IMAGE_PIXEL_CHANNELS(format);
    std::vector<std::uint8_t> bytes(std::size_t(width * height * channels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = pixel(x, y);
            std::uint8_t* to = bytes.data() + (y * width + x) * channels;
            // The grey formats take the first component as the grey level and, for GA, the fourth
            // as alpha. For example, Pixel{60,60,60,255} in GA becomes the bytes 60, 255.
            if (format == PNG_FORMAT_GRAY || format == PNG_FORMAT_GA) {
                to[0] = p[0];
                if (format == PNG_FORMAT_GA)
                    to[1] = p[3];
            } else {
                // RGB copies the first three components and drops alpha, while RGBA copies all
                // four in the same order.
                std::copy_n(p.data(), channels, to);
            }
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    // A row stride of 0 lets libpng work the stride out from the width and format, and there is no
    // colour map.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr)) << image.message;
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the importer reads it.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Builds the text of a Tiled layer with encoding="base64" and compression="gzip". Each gid becomes
// four bytes, the stream is gzip-compressed, and the result is base64-encoded.
std::string gzipBase64(const std::vector<std::uint32_t>& gids)
{
    std::vector<std::uint8_t> raw;
    for (std::uint32_t gid : gids)
        for (int i = 0; i < 4; ++i)
            raw.push_back(std::uint8_t(gid >> (8 * i)));
    z_stream stream{};
    // A window of 15 + 16 makes zlib write a gzip wrapper instead of a zlib one. Level 9 and
    // memory level 8 only affect size and speed.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY); // 16: a gzip header
    // deflateBound plus 32 bytes of headroom lets a single deflate call with Z_FINISH take the
    // whole input.
    std::vector<std::uint8_t> packed(deflateBound(&stream, uLong(raw.size())) + 32);
    stream.next_in = raw.data();
    stream.avail_in = uInt(raw.size());
    stream.next_out = packed.data();
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    // total_out is the compressed length, so the buffer is cut down to the bytes actually written.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return base64Encode(packed);
}

// Keeps a LevelDocument together with the prompter and status sink it is built from. Members are
// initialised in declaration order, so both exist before doc is made and outlive it when the
// struct is destroyed.
struct OpenedLevel {
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    std::unique_ptr<LevelDocument> doc = std::make_unique<LevelDocument>(prompter, status);
};

// Clear is all zeros, including alpha, so it reads as fully transparent.
constexpr Pixel Red{255, 0, 0, 255}, Green{0, 200, 0, 255}, Blue{0, 0, 255, 255}, Yellow{255, 255, 0, 255},
    Clear{0, 0, 0, 0};

// The four tiles of the picture tileset: red; green | blue; yellow over
// clear; blue | green (tile 1 mirrored).
Pixel terrainTile(int tile, int x, int y)
{
    // Tiles are numbered row by row in the 2 x 2 picture: 0 and 1 on top, 2 and 3 below.
    switch (tile) {
    case 0: return Red;
    case 1: return x < 16 ? Green : Blue;
    case 2: return y < 16 ? Yellow : Clear;
    default: return x < 16 ? Blue : Green;
    }
}

// A map with two tilesets (a picture with margin and spacing in a TSX, an
// image collection inline), a CSV layer and a gzip layer, flips, an animated
// tile and objects.
void writeHandMadeMap(const test::TempDir& dir)
{
    // Side = 2*1 + 64 + 2 = 68, which is the width and height the TSX and the map give for
    // terrain.png.
    constexpr int Margin = 1, Spacing = 2, Side = 2 * Margin + 2 * 32 + Spacing;
    writePng(dir.file("terrain.png"), Side, Side, PNG_FORMAT_RGBA, [](int x, int y) {
        // cx and cy pick the cell, and tx and ty the pixel inside it. For x = 36: (36-1)/34 = 1
        // and (36-1)%34 = 1, so column 1, pixel 1. For x = 33, tx = 32 falls in the spacing.
        const int cx = (x - Margin) / (32 + Spacing), cy = (y - Margin) / (32 + Spacing);
        const int tx = (x - Margin) % (32 + Spacing), ty = (y - Margin) % (32 + Spacing);
        // Margin, spacing and the right and bottom edges are magenta. An import that cuts tiles at
        // the wrong offsets would show it in the checked colours.
        if (x < Margin || y < Margin || tx >= 32 || ty >= 32 || cx > 1 || cy > 1)
            return Pixel{255, 0, 255, 255}; // never part of a tile
        // cy * 2 + cx gives the row-by-row tile number that terrainTile expects.
        return terrainTile(cy * 2 + cx, tx, ty);
    });
    // grey.png is a single-channel image. half.png is opaque dark grey on its left half and fully
    // clear on its right.
    writePng(dir.file("grey.png"), 32, 32, PNG_FORMAT_GRAY, [](int, int) { return Pixel{128, 128, 128, 255}; });
    writePng(dir.file("half.png"), 32, 32, PNG_FORMAT_GA,
             [](int x, int) { return x < 16 ? Pixel{60, 60, 60, 255} : Clear; });
    // The external TSX uses margin 1 and spacing 2. Tile 0 is animated, cycling through tiles 0
    // and 1 at 100 ms each.
    writeText(dir.file("terrain.tsx"), R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="Terrain" tilewidth="32" tileheight="32" margin="1" spacing="2" tilecount="4" columns="2">
 <image source="terrain.png" width="68" height="68"/>
 <tile id="0"><animation><frame tileid="0" duration="100"/><frame tileid="1" duration="100"/></animation></tile>
</tileset>
)");
    // These are Tiled's flip flags in the top bits of a gid: horizontal, vertical and diagonal.
    constexpr std::uint32_t H = 0x80000000u, V = 0x40000000u, D = 0x20000000u;
    // The Front layer is 2 x 2. With Things at firstgid 5, gid 6 is half.png, 6 | D is the same
    // tile flipped diagonally, 7 is the 32 x 32 cut of terrain.png at (1,1), which is terrain's
    // red tile 0, and 5 is grey.png.
    const std::string front = gzipBase64({6, 6 | D, 7, 5});
    // The Back CSV holds a horizontal mirror (2 | H), a vertical flip (3 | V) and an
    // image-collection tile (5). The Warp Source object at pixels (68,36) lies in cell (2,1). Tree
    // has no properties.
    writeText(dir.file("map.tmx"), R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="32" tileheight="32" infinite="0">
 <properties><property name="nextLevel" value="desert2.qmp"/><property name="tileset" value="ignored.qmt"/></properties>
 <tileset firstgid="1" source="terrain.tsx"/>
 <tileset firstgid="5" name="Things" tilewidth="32" tileheight="32" tilecount="3" columns="0">
  <tile id="0"><image source="grey.png" width="32" height="32"/></tile>
  <tile id="1"><image source="half.png" width="32" height="32"/></tile>
  <tile id="2" x="1" y="1" width="32" height="32"><image source="terrain.png" width="68" height="68"/></tile>
 </tileset>
 <layer id="1" name="Back" width="4" height="3" parallaxx="0.5" repeatx="1">
  <data encoding="csv">
1,2,)" + std::to_string(2 | H) + R"(,4,
3,)" + std::to_string(3 | V) + R"(,5,0,
0,0,0,0
</data>
 </layer>
 <layer id="2" name="Front" width="2" height="2">
  <data encoding="base64" compression="gzip">)" + front + R"(</data>
 </layer>
 <objectgroup id="3" name="Things">
  <object id="1" name="Warp Source" x="68" y="36"><properties><property name="Warp Id" type="int" value="5"/></properties></object>
  <object id="2" name="Tree" x="10" y="10"/>
 </objectgroup>
</map>
)");
}

TEST(ForeignMapImportTest, HandMadeMapBecomesALevelWithItsOwnTileset)
{
    test::TempDir dir;
    writeHandMadeMap(dir);
    // runCli runs the command line with dir as the working folder, so the relative paths name
    // files there.
    const test::CliRun run = test::runCli("import-tmx map.tmx level.qmp", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The tileset's name comes from the level's name, with the .qmt extension instead of .qmp.
    EXPECT_EQ(run.out, "{\"level\":\"level.qmp\",\"tileset\":\"level.qmt\"}\n");
    // The seven tiles are red, green|blue, yellow-over-clear, its vertical flip, grey, half, and
    // half flipped diagonally. Red is shared by terrain's tile 0 and gid 7, and terrain's tile 3
    // is reused as tile 1 mirrored.
    EXPECT_NE(run.err.find("7 tiles"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 animated tiles"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("skipped object 2 \"Tree\""), std::string::npos) << run.err;

    OpenedLevel level;
    ASSERT_TRUE(level.doc->openLevel(dir.file("level.qmp"))) << level.prompter.last();
    LevelDocument& doc = *level.doc;
    // The map's own tileset property, ignored.qmt, does not survive the import.
    EXPECT_EQ(doc.properties.tilesetName, "level.qmt"); // its own, whatever the map's property says
    EXPECT_EQ(doc.properties.nextLevel, "desert2.qmp");
    // Found beside the level, not in the program folder.
    ASSERT_EQ(doc.tileset.tileCount, 8u);

    // The largest layer is the sprite layer; the one drawn over it comes next.
    const Layer& back = doc.layer(SpriteLayerIndex);
    ASSERT_EQ(back.width(), 4u);
    ASSERT_EQ(back.height(), 3u);
    // The third argument marks the word as animated. Its number, 0, is the index of the animated
    // tile that the level gets from the TSX's animation.
    const TileWord animated = makeTileWord(0, false, true);
    const std::vector<TileWord> expected{
        animated,          makeTileWord(2), makeTileWord(2, true), makeTileWord(2, true), // mirrors share slot 2
        makeTileWord(3),   makeTileWord(4), makeTileWord(5),       0,                     // a vertical flip has its own
        0, 0, 0, 0};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(back.tiles()[i], expected[i]) << "cell " << i;
    // parallaxx 0.5 in 16.16 fixed point is 0.5 * 65536 = 0x8000.
    EXPECT_EQ(back.speedX, 0x8000);
    // repeatx="1" sets tileWidth. With no repeaty, tileHeight stays false.
    EXPECT_TRUE(back.tileWidth);
    EXPECT_FALSE(back.tileHeight);

    // Layers drawn in front of the sprite layer take the next lower indices.
    const Layer& front = doc.layer(SpriteLayerIndex - 1);
    ASSERT_EQ(front.width(), 2u);
    EXPECT_EQ(front.tiles()[0], makeTileWord(6));
    EXPECT_EQ(front.tiles()[1], makeTileWord(7)); // the diagonal flip
    EXPECT_EQ(front.tiles()[2], makeTileWord(1)); // a part of a picture, red as terrain's tile 0
    EXPECT_EQ(front.tiles()[3], makeTileWord(5));

    // Terrain's tile 0 went to slot 1 and tile 1 to slot 2, so the frames follow the TSX's order.
    const AnimTile& anim = doc.animTile(0);
    ASSERT_EQ(anim.frameCount(), 2);
    EXPECT_EQ(anim.frame(0), makeTileWord(1));
    EXPECT_EQ(anim.frame(1), makeTileWord(2));
    EXPECT_EQ(anim.speed, 10); // 100 ms a frame

    // The object's pixel position divided by 32 gives the cell (2,1). The low byte is expected to
    // be 8, and bits 12 to 19 hold the Warp Id property 5.
    const EventWord warp = back.event(2, 1);
    EXPECT_EQ(warp & 0xFF, 8u);
    EXPECT_EQ(warp >> 12 & 0xFF, 5u);

    // The colours survive the palette: slot 1 is red, slot 3's lower half clear.
    const auto colourOf = [&](int slot, int x, int y) {
        const std::uint8_t index = doc.tileset.slots[std::size_t(slot)].image[std::size_t(y * 32 + x)];
        return std::array<int, 4>{doc.tileset.palette[index * 4u], doc.tileset.palette[index * 4u + 1],
                                  doc.tileset.palette[index * 4u + 2], index};
    };
    const auto red = colourOf(1, 5, 5);
    // Red is checked with a tolerance, so a nearby colour picked from the palette still passes.
    EXPECT_GE(red[0], 240);
    EXPECT_LE(red[1] + red[2], 16);
    // Slot 3 is yellow over clear. Row 20 is in the clear half, so its pixels use index 0 and its
    // mask row is empty, while row 5 has all 32 bits set.
    EXPECT_EQ(colourOf(3, 5, 20)[3], 0);
    EXPECT_NE(colourOf(3, 5, 5)[3], 0);
    EXPECT_EQ(doc.tileset.slots[3].mask[20], 0u);
    EXPECT_EQ(doc.tileset.slots[3].mask[5], 0xFFFFFFFFu);
}

// The tileset is an output like the level: what stands in its place is
// never replaced by it, and then no level is written either.
TEST(ForeignMapImportTest, TilesetThatCannotBeWrittenWritesNothing)
{
    test::TempDir dir;
    writeHandMadeMap(dir);
    // A directory with the tileset's name stands where the tileset file would be written.
    std::filesystem::create_directory(dir.file("level.qmt"));
    const test::CliRun run = test::runCli("import-tmx map.tmx level.qmp", dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("level.qmt"), std::string::npos) << run.err;
    // The level is not written either, although only the tileset's path is blocked.
    EXPECT_FALSE(std::filesystem::exists(dir.file("level.qmp")));
    // The blocking directory is left as it was.
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("level.qmt")));
}

// Tiled's own example draws the same picture after the import as in Tiled.
TEST(ForeignMapImportTest, DesertLooksAsInTiled)
{
    // Needs Tiled's example files installed at this path and tmxrasterizer available to run.
    const std::string examples = "/usr/share/doc/tiled/examples/";
    test::TempDir dir;
    for (const char* name : {"desert.tmx", "desert.tsx", "tmw_desert_spacing.png"})
        std::filesystem::copy_file(examples + name, dir.file(name));
    const test::CliRun imported = test::runCli("import-tmx desert.tmx desert.qmp", dir);
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const test::CliRun rendered = test::runCli("render desert.qmp ours.png", dir);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    // QT_QPA_PLATFORM=offscreen lets the Qt-based rasterizer run without a display.
    const test::CliRun tiled = test::runProgram("QT_QPA_PLATFORM=offscreen tmxrasterizer desert.tmx tiled.png", dir);
    ASSERT_EQ(tiled.exitCode, 0) << tiled.err;

    const test::RgbaPicture ours = test::readPng(dir.file("ours.png")), theirs = test::readPng(dir.file("tiled.png"));
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    ASSERT_FALSE(ours.rgba.empty());
    // Alpha bytes (i % 4 == 3) are skipped, so the error covers only the red, green and blue
    // channels.
    double squares = 0;
    for (std::size_t i = 0; i < ours.rgba.size(); ++i)
        if (i % 4 != 3) {
            const double d = double(ours.rgba[i]) - double(theirs.rgba[i]);
            squares += d * d;
        }
    // The mean is taken over three channels per pixel, that is, the byte count divided by 4 and
    // multiplied by 3.
    const double mse = squares / (double(ours.rgba.size()) / 4 * 3);
    // For identical pictures, MSE 0 would make the log infinite, so 99 stands in. An MSE of 65
    // gives 10 * log10(65025 / 65) ≈ 30 dB, the lowest value that passes, which is about 8 levels
    // of error per channel.
    const double psnr = mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
    EXPECT_GE(psnr, 30.0);
}

// Everything that keeps a map from becoming a level, one line each.
TEST(ForeignMapImportTest, MapOverTheLimitsIsRefusedWithItsReasons)
{
    test::TempDir dir;
    // A 48 x 48 image is too large for a level tile, whether used as a picture of 16 x 16 tiles or
    // as a single tile.
    writePng(dir.file("big.png"), 48, 48, PNG_FORMAT_RGB, [](int, int) { return Red; });
    std::string layers;
    // This makes nine layers, one more than a level holds. L0 is 2000 tiles wide.
    for (int i = 0; i < 9; ++i)
        layers += "<layer name=\"L" + std::to_string(i) + "\" width=\"" + (i == 0 ? "2000" : "1") +
                  "\" height=\"1\"><data encoding=\"csv\">1</data></layer>\n";
    writeText(dir.file("map.tmx"), R"(<?xml version="1.0"?>
<map orientation="isometric" width="1" height="1" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="Odd" tilewidth="16" tileheight="16"><image source="big.png" width="48" height="48"/></tileset>
 <tileset firstgid="10" name="Loose" tilewidth="32" tileheight="32">
  <tile id="0"><image source="big.png" width="48" height="48"/></tile>
 </tileset>
)" + layers + "</map>\n");
    const test::CliRun run = test::runCli("import-tmx map.tmx level.qmp", dir);
    EXPECT_EQ(run.exitCode, 1);
    // Every reason must appear in the output of a single run, so the import reports all the
    // problems it finds rather than stopping at the first one.
    for (const char* reason : {"map.tmx: the map is isometric, not orthogonal\n",
                               "map.tmx: tileset \"Odd\" has tiles of 16 x 16 pixels; a level's tiles are 32 x 32\n",
                               "map.tmx: tileset \"Loose\" tile 0 is 48 x 48 pixels; a level's tiles are 32 x 32\n",
                               "map.tmx: the map has 9 tile layers; a level has at most 8\n"})
        EXPECT_NE(run.err.find(reason), std::string::npos) << reason << "\n" << run.err;
    // Neither output file is created when the map is refused.
    EXPECT_FALSE(std::filesystem::exists(dir.file("level.qmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("level.qmt")));
}

// More different tiles than a tileset holds, and a layer past the size limit.
TEST(ForeignMapImportTest, TooManyTilesAndTooLargeALayerAreRefused)
{
    test::TempDir dir;
    // 40 x 32 tiles, each a different shade.
    writePng(dir.file("many.png"), 40 * 32, 32 * 32, PNG_FORMAT_RGB, [](int x, int y) {
        // The picture is 40 x 32 tiles. The tile number goes into red (low byte) and green (high
        // byte), so no two tiles are alike. For example, tile 300 gives red 44, green 1.
        const int tile = y / 32 * 40 + x / 32;
        return Pixel{std::uint8_t(tile & 0xFF), std::uint8_t(tile >> 8), 0, 255};
    });
    std::string csv;
    // Gids 1 to 1280 each appear exactly once.
    for (int i = 1; i <= 1280; ++i)
        csv += std::to_string(i) + (i < 1280 ? "," : "");
    writeText(dir.file("map.tmx"), R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="1280" height="1" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="Many" tilewidth="32" tileheight="32" columns="40"><image source="many.png"/></tileset>
 <layer name="Wide" width="1280" height="1"><data encoding="csv">)" + csv + R"(</data></layer>
 <layer name="Small" width="1280" height="1"><data encoding="csv">)" + csv + R"(</data></layer>
</map>
)");
    const test::CliRun run = test::runCli("import-tmx map.tmx level.qmp", dir);
    EXPECT_EQ(run.exitCode, 1);
    // 1280 is over the 1023-tile limit on a side, so the Wide layer is refused.
    EXPECT_NE(run.err.find("layer \"Wide\" is 1280 x 1 tiles; a level's layers are 1 to 1023 tiles wide and high"),
              std::string::npos) << run.err;

    // The same tiles over 2 rows of 640 fit a layer but not a tileset.
    std::string rows = csv;
    writeText(dir.file("map.tmx"), R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="640" height="2" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="Many" tilewidth="32" tileheight="32" columns="40"><image source="many.png"/></tileset>
 <layer name="All" width="640" height="2"><data encoding="csv">)" + rows + R"(</data></layer>
</map>
)");
    const test::CliRun tooMany = test::runCli("import-tmx map.tmx level.qmp", dir);
    EXPECT_EQ(tooMany.exitCode, 1);
    EXPECT_NE(tooMany.err.find("the map uses 1280 different tiles"), std::string::npos) << tooMany.err;
}

// An infinite map becomes the area its tiles cover.
TEST(ForeignMapImportTest, InfiniteMapIsCutToItsUsedArea)
{
    test::TempDir dir;
    writePng(dir.file("one.png"), 32, 32, PNG_FORMAT_RGB, [](int, int) { return Blue; });
    std::string cells;
    // A 16 x 16 chunk with gid 1 at index 17 (row 1, column 1) and index 52 (row 3, column 4);
    // every other cell is empty.
    for (int i = 0; i < 256; ++i)
        cells += (i == 17 || i == 16 * 3 + 4 ? "1" : "0") + std::string(i < 255 ? "," : "");
    writeText(dir.file("map.tmx"), R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="10" height="10" tilewidth="32" tileheight="32" infinite="1">
 <tileset firstgid="1" name="One" tilewidth="32" tileheight="32"><tile id="0"><image source="one.png"/></tile></tileset>
 <layer name="Ground" width="10" height="10"><data encoding="csv"><chunk x="-16" y="0" width="16" height="16">)" +
                                          cells + R"(</chunk></data></layer>
</map>
)");
    const test::CliRun run = test::runCli("import-tmx map.tmx level.qmp", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    OpenedLevel level;
    ASSERT_TRUE(level.doc->openLevel(dir.file("level.qmp"))) << level.prompter.last();
    const Layer& layer = level.doc->layer(SpriteLayerIndex);
    ASSERT_EQ(layer.width(), 4u); // columns 1 to 4 of the chunk
    ASSERT_EQ(layer.height(), 3u); // rows 1 to 3
    // Index 0 is the top-left used cell (1,1). Index 2*4+3 is the bottom-right cell (4,3), and
    // index 1 is the empty cell to the right of the first.
    EXPECT_EQ(layer.tiles()[0], makeTileWord(1));
    EXPECT_EQ(layer.tiles()[2 * 4 + 3], makeTileWord(1));
    EXPECT_EQ(layer.tiles()[1], 0);
}

// Where each Tiled layer lands: its layerIndex when every layer has one,
// else around the largest layer as the sprite layer, back layers first.
TEST(ForeignMapImportTest, LayersTakeTheirPlaces)
{
    // Two layers of the same width can't be told apart after the import, so each case gives every
    // layer a different width.
    struct Case {
        const char* name;
        std::vector<int> widths;      // Tiled's order, back first; a layer is known by its width
        std::vector<int> layerIndex;  // empty: none
        std::vector<int> expected;    // the game's layer index of each
    } cases[] = {
        {"largest in the middle", {2, 3, 9, 4}, {}, {5, 4, 3, 2}},
        {"a single layer", {5}, {}, {3}},
        {"more in front than fit: all move back", {2, 9, 3, 4, 5, 6}, {}, {5, 4, 3, 2, 1, 0}},
        {"more behind than fit: all move forward", {2, 3, 4, 5, 6, 9}, {}, {7, 6, 5, 4, 3, 2}},
        {"indices of the export kept", {2, 9, 3}, {7, 0, 3}, {7, 0, 3}},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, so no files are left over from the case before.
        test::TempDir dir;
        writePng(dir.file("one.png"), 32, 32, PNG_FORMAT_RGB, [](int, int) { return Blue; });
        std::string layers;
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            std::string cells;
            // Every cell uses gid 1, so a layer's width is the only thing that tells it apart.
            for (int x = 0; x < c.widths[i]; ++x)
                cells += x ? ",1" : "1";
            layers += "<layer name=\"L" + std::to_string(i) + "\" width=\"" + std::to_string(c.widths[i]) +
                      "\" height=\"1\">";
            // The layerIndex property is written only when the case gives indices, so the export
            // path and the placement path are tested separately.
            if (!c.layerIndex.empty())
                layers += "<properties><property name=\"layerIndex\" type=\"int\" value=\"" +
                          std::to_string(c.layerIndex[i]) + "\"/></properties>";
            layers += "<data encoding=\"csv\">" + cells + "</data></layer>\n";
        }
        writeText(dir.file("map.tmx"), R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="9" height="1" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="One" tilewidth="32" tileheight="32"><tile id="0"><image source="one.png"/></tile></tileset>
)" + layers + "</map>\n");
        const test::CliRun run = test::runCli("import-tmx map.tmx level.qmp", dir);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        OpenedLevel level;
        ASSERT_TRUE(level.doc->openLevel(dir.file("level.qmp"))) << level.prompter.last();
        // Each layer is looked up at its expected game index and must have the width it was
        // written with.
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(level.doc->layer(c.expected[i]).width(), std::uint32_t(c.widths[i])) << c.name << ", layer " << i;
    }
}

} // namespace
} // namespace tsl
