/*
 * End-to-end tests of TilesetCompiler. Each test puts in-memory pictures on a PictureShelf under
 * "src/" paths and runs build() through the fixture into a temporary output folder. It then checks
 * the log lines the RecordingHost collected, the file taken apart by CompiledFile, or the tileset
 * read back through loadTileset. RecordingHost counts message pumps, so a test can throw
 * CompileAborted at a chosen pump, as if Stop had been pressed mid-build. The cases cover tile
 * counts, stored-once duplicates, mask images, palette remapping, colour 1 warnings, write
 * failures, Stop, and progress values.
 */
#include "FakeImage.h"

#include "codec/StreamCodec.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "tileset/TilesetCompiler.h"
#include "tileset/TilesetFormat.h"
#include "tileset/TilesetReader.h"

#include <gtest/gtest.h>

#include <regex>

namespace tsl {
namespace {

using test::Picture;

// pumpMessages is where the compiler hands control to the host, so throwing from it is how a test
// stops a build part-way through.
struct RecordingHost : CompilerHost {
    std::vector<std::string> lines;
    std::vector<int> steps;
    int pumps = 0;
    // pumps starts at 0 and only rises, so the default of -1 never matches and Stop is never
    // pressed.
    int stopAtPump = -1; // Stop pressed at this pump
    void pumpMessages() override
    {
        if (++pumps == stopAtPump)
            throw TilesetCompiler::CompileAborted{};
    }
    void progressChanged(const CompilerProgress& p) override { steps.push_back(p.step); }
    void logLineAdded(const std::string& line, const std::string&) override { lines.push_back(line); }
};

// A compiled file taken apart: header fields and the inflated streams.
struct CompiledFile {
    // bytes is the whole file; the other four vectors are the inflated streams, in the order they
    // follow one another in the file.
    std::vector<std::uint8_t> bytes, info, images, transparency, masks;

    explicit CompiledFile(const std::string& path) : bytes(readFileBytes(path))
    {
        // The streams start at TilesetStreamsOffset and lie back to back, so each one begins where
        // the previous packed size ends.
        std::vector<std::uint8_t>* streams[4] = {&info, &images, &transparency, &masks};
        std::size_t at = TilesetStreamsOffset;
        for (std::size_t s = 0; s < 4; ++s) {
            std::uint32_t packed = header(tileset_header::packedSize(s));
            // Each buffer is sized from the header's unpacked size, and read must fill exactly
            // that much.
            streams[s]->resize(header(tileset_header::unpackedSize(s)));
            EXPECT_TRUE(StreamCodec::read({bytes.data() + at, packed}, streams[s]->data(), streams[s]->size()));
            at += packed;
        }
    }
    // Header fields count from the end of the FileNoteSize-byte note that opens the file, and each
    // is a little-endian 32-bit word.
    std::uint32_t header(std::size_t field) const { return readLe32(bytes.data() + FileNoteSize + field); }
    // Per-tile tables in the info stream hold one 32-bit word per tile: tile t's word is at field
    // + 4 * t.
    std::uint32_t infoWord(std::size_t field, int tile) const { return readLe32(info.data() + field + 4 * tile); }
    std::uint32_t count() const { return readLe32(info.data() + tileset_info::TileCount); }
    std::uint32_t paletteColour(int i) const
    {
        // Palette entries take 4 bytes each at the start of info. The result packs R, G and B into
        // the low three bytes and ignores the fourth.
        return info[4 * i] | info[4 * i + 1] << 8 | info[4 * i + 2] << 16;
    }
    std::uint8_t pixel(int tile, int x, int y) const
    {
        // A tile's image is 32 rows of 32 one-byte indices, so (x, y) lies 32 * y + x bytes past
        // the tile's image offset.
        return images[infoWord(tileset_info::ImageOffsets, tile) + 32 * y + x];
    }
};

class CompilerTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::PictureShelf shelf;
    RecordingHost host;

    TilesetEntry entry(const std::string& source, const std::string& masks = {}, bool remap = false,
                       const std::string& file = "out.qmt")
    {
        TilesetEntry e;
        e.description = "Castle";
        e.fileName = file;
        e.sourceImage = source;
        e.sourceMasks = masks;
        e.remap = remap;
        e.hasSources = true;
        return e;
    }

    // The compiler joins "src/" to each entry's source name, which is why the shelf keys carry
    // that prefix.
    TilesetCompiler compiler(std::vector<TilesetEntry> entries)
    {
        TilesetCompiler c(std::move(entries), host);
        c.setSourceFolder("src/");
        c.setOutputFolder(dir.path());
        c.setImageOpener(shelf.opener());
        return c;
    }

    // Entry errors still return true (see TooManyTilesWidthAndOpenFailures); only the Stop test
    // sees false.
    bool run(std::vector<TilesetEntry> entries)
    {
        TilesetCompiler c = compiler(std::move(entries));
        bool finished = c.build();
        // The log text is copied out before the compiler goes out of scope.
        log = c.logText();
        return finished;
    }
    std::string log;
};

TEST_F(CompilerTest, CompiledTilesReadBackThroughTheTilesetReader)
{
    // 320 x 64 pixels are two bands of ten 32 x 32 tiles, which gives the 20 tiles in the OK line.
    Picture p(320, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 320; ++x)
            p.at(x, y) = std::uint8_t(100 + (x * 7 + y * 3) % 100);
    // Pixel (40, 3) lies in tile 1 at local (8, 3), where the pixel and mask checks below look.
    p.at(40, 3) = 1; // index 1 is transparent in sources: becomes 0
    shelf.pictures.emplace("src/castle.pcx", p);

    ASSERT_TRUE(run({entry("castle.pcx")}));
    ASSERT_EQ(host.lines.size(), 3u);
    EXPECT_EQ(host.lines[0], "Warning! 1 pixel(s) of colour 1 in \"castle.pcx\" (the first in tile 1) become "
                             "transparent: colours 0 and 1 are both transparent");
    EXPECT_TRUE(std::regex_match(host.lines[1], std::regex("OK: 'Castle', 20 Tiles \\([0-9]+ Kb\\)")))
        << host.lines[1];
    EXPECT_EQ(host.lines[2], "Done - 1 successfull build(s), 0 error(s)");
    // logText ends each line with "\r\r\n", in the same order the host received the lines.
    EXPECT_EQ(log, host.lines[0] + "\r\r\n" + host.lines[1] + "\r\r\n" + host.lines[2] + "\r\r\n");

    Tileset tileset;
    test::ScriptedPrompter prompter;
    ASSERT_TRUE(loadTileset(tileset, dir.path(), "out.qmt", prompter));
    EXPECT_EQ(tileset.tileCount, 20u);
    EXPECT_EQ(tileset.description, "Castle");
    // Indices 100..199 keep their place (free slots of their own, remap off).
    for (int t = 1; t < 20; ++t)
        for (int y = 0; y < 32; y += 5)
            for (int x = 0; x < 32; x += 3) {
                std::uint8_t expected = p.at(32 * (t % 10) + x, 32 * (t / 10) + y);
                // Source index 1 must come back as 0; every other index is kept as is.
                ASSERT_EQ(tileset.slots[t].image[32 * y + x], expected == 1 ? 0 : expected) << t;
            }
    EXPECT_EQ(tileset.slots[1].image[32 * 3 + 8], 0);
    // A mask row has bit x set for each solid pixel: bit 8 is cleared by the colour 1 pixel, while
    // its neighbour at bit 9 stays set.
    EXPECT_EQ(tileset.slots[1].mask[3] & (1u << 8), 0u);
    EXPECT_EQ(tileset.slots[1].mask[3] & (1u << 9), 1u << 9);
    // The loaded palette has 4 bytes per entry, and the default grey ramp puts 150 in entry 150's
    // red byte.
    EXPECT_EQ(tileset.palette[4 * 150], 150);

    CompiledFile file(dir.file("out.qmt"));
    // Tile 0 is empty whatever the source's first block holds.
    EXPECT_EQ(file.pixel(0, 5, 5), 0);
    // Only the low 16 bits of the version word are compared.
    EXPECT_EQ(file.header(tileset_header::Version) & 0xFFFF, 0x0200u);
    EXPECT_EQ(file.header(tileset_header::unpackedSize(0)), 27652u);
}

// A lower zlib level (the fuzz target's) writes the same streams in other
// bytes; by default the files are compressed at level 9.
TEST_F(CompilerTest, CompressionLevelChangesOnlyTheCompressedBytes)
{
    Picture p(320, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 320; ++x)
            p.at(x, y) = std::uint8_t(100 + (x * 7 + y * 3) % 100);
    shelf.pictures.emplace("src/castle.pcx", p);

    // Remap is on for both builds, so the remapped path is compressed at both levels.
    TilesetCompiler atNine = compiler({entry("castle.pcx", {}, true, "nine.qmt")});
    ASSERT_TRUE(atNine.build());
    TilesetCompiler atOne = compiler({entry("castle.pcx", {}, true, "one.qmt")});
    atOne.setCompressionLevel(1);
    ASSERT_TRUE(atOne.build());

    const CompiledFile nine(dir.file("nine.qmt")), one(dir.file("one.qmt"));
    EXPECT_EQ(one.info, nine.info);
    EXPECT_EQ(one.images, nine.images);
    EXPECT_EQ(one.transparency, nine.transparency);
    EXPECT_EQ(one.masks, nine.masks);
    // The streams match but the whole files differ, because only the compressed bytes change with
    // the level.
    EXPECT_NE(one.bytes, nine.bytes);

    std::vector<std::uint8_t> atLevelNine;
    StreamCodec::write(atLevelNine, nine.images.data(), nine.images.size(), 9);
    // The images stream follows the info stream, so it starts packedSize(0) bytes after
    // TilesetStreamsOffset. A fresh level-9 write found there shows that the default build used
    // level 9.
    const std::size_t imagesAt = TilesetStreamsOffset + nine.header(tileset_header::packedSize(0));
    EXPECT_TRUE(std::equal(atLevelNine.begin(), atLevelNine.end(), nine.bytes.begin() + imagesAt));
}

TEST_F(CompilerTest, TileCountFollowsWholeRowsAndFrames)
{
    struct Row { int height, frames; std::uint32_t tiles; };
    // Tiles come in bands of ten per 32 whole rows, per frame. For example, 40 rows give 1 band
    // and 10 tiles, 31 rows give none, and 32 rows with 3 frames give 30.
    for (Row row : {Row{40, 1, 10}, Row{64, 1, 20}, Row{31, 1, 0}, Row{32, 3, 30}}) {
        shelf.pictures.clear();
        shelf.pictures.emplace("src/s.bmp", Picture(320, row.height, row.frames));
        host.lines.clear();
        ASSERT_TRUE(run({entry("s.bmp")}));
        EXPECT_EQ(CompiledFile(dir.file("out.qmt")).count(), row.tiles) << row.height;
    }
}

TEST_F(CompilerTest, DuplicateImagesRecordsAndMasksAreStoredOnce)
{
    Picture p(320, 32);
    // Tiles 1 and 2 stay identical solid 120; tiles 3 and 4 are changed below.
    for (int t : {1, 2, 3, 4})
        p.fillTile(t, 120);
    // Tile 3: the left half transparent; tile 4 its mirror image.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            p.at(32 * 3 + x, y) = 0;
            p.at(32 * 4 + 16 + x, y) = 0;
        }
    shelf.pictures.emplace("src/d.pcx", p);
    ASSERT_TRUE(run({entry("d.pcx")}));
    CompiledFile f(dir.file("out.qmt"));
    using namespace tileset_info;
    // Identical tiles share one stored image and one transparency record, so their offsets are
    // equal.
    EXPECT_EQ(f.infoWord(ImageOffsets, 1), f.infoWord(ImageOffsets, 2));
    EXPECT_EQ(f.infoWord(TransparencyOffsets, 1), f.infoWord(TransparencyOffsets, 2));
    EXPECT_NE(f.infoWord(ImageOffsets, 3), f.infoWord(ImageOffsets, 4));
    // Tile 4's mirrored mask is tile 3's mask and the other way round.
    EXPECT_EQ(f.infoWord(MirroredMaskOffsets, 4), f.infoWord(MaskOffsets, 3));
    EXPECT_EQ(f.infoWord(MirroredMaskOffsets, 3), f.infoWord(MaskOffsets, 4));
    // Distinct: empty (tiles 0, 5..9), full (1, 2), tile 3, tile 4.
    EXPECT_EQ(f.images.size(), 4u * 1024);
    EXPECT_EQ(f.masks.size(), 4u * 128);
    EXPECT_EQ(f.header(tileset_header::FileSize), f.bytes.size());
    // The stored CRC must equal tailCrc taken over the file's bytes from offset 262.
    EXPECT_EQ(f.header(tileset_header::Crc), StreamCodec::tailCrc(f.bytes, 262));
    // Range flags: 1 only for tiles whose every pixel is 16..239.
    EXPECT_EQ(f.info[RangeFlags + 1], 1);
    EXPECT_EQ(f.info[RangeFlags + 3], 0);
    EXPECT_EQ(f.info[RangeFlags + 0], 0);
}

TEST_F(CompilerTest, TooManyTilesWidthAndOpenFailures)
{
    // 103 bands make 1030 tiles, over the limit of 1024; 102 bands make 1020, which fits.
    shelf.pictures.emplace("src/big.pcx", Picture(320, 32 * 103));
    shelf.pictures.emplace("src/max.pcx", Picture(320, 32 * 102));
    shelf.pictures.emplace("src/narrow.pcx", Picture(319, 64));
    ASSERT_TRUE(run({entry("big.pcx", {}, false, "big.qmt"), entry("narrow.pcx", {}, false, "narrow.qmt"),
                     entry("gone.pcx", {}, false, "gone.qmt"), entry("max.pcx", {}, false, "max.qmt")}));
    // The failing entries log one line each in entry order, then come max's OK line and the
    // summary.
    ASSERT_EQ(host.lines.size(), 5u);
    EXPECT_EQ(host.lines[0], "Error! Too much tiles in file \"big.pcx\" (MAX=1024)");
    EXPECT_EQ(host.lines[1], "Error! Width of image file \"narrow.pcx\" is 319 (should be 320)");
    // The reader's reason is part of the line the dialog shows.
    EXPECT_EQ(host.lines[2],
              "Error! Can't open file \"src/gone.pcx\": The Fake file \"src/gone.pcx\" couldn't be opened - File not found");
    EXPECT_TRUE(host.lines[3].starts_with("OK: 'Castle', 1020 Tiles (")) << host.lines[3];
    EXPECT_EQ(host.lines[4], "Done - 1 successfull build(s), 3 error(s)");
    // A failing entry leaves no output file behind.
    EXPECT_FALSE(fileExists(dir.file("big.qmt")));
    EXPECT_FALSE(fileExists(dir.file("narrow.qmt")));
    EXPECT_TRUE(fileExists(dir.file("max.qmt")));
}

TEST_F(CompilerTest, MaskImageReplacesAutomaticMasksOrFailsWithTheAmountWarning)
{
    Picture tiles(320, 32);
    tiles.fillTile(1, 120);
    Picture masks(320, 32);
    // In tile 1 at local (5, 7), index 2 is a solid pixel.
    masks.at(32 + 5, 7) = 2; // tile 1: one solid pixel
    masks.at(32 + 6, 7) = 1; // index 1 is not solid in a mask
    shelf.pictures.emplace("src/t.pcx", tiles);
    shelf.pictures.emplace("src/m.pcx", masks);
    // Two frames give 20 masks against t.pcx's 10 tiles, so the second entry must fail.
    shelf.pictures.emplace("src/m2.pcx", Picture(320, 32, 2));
    ASSERT_TRUE(run({entry("t.pcx", "m.pcx"), entry("t.pcx", "m2.pcx", false, "other.qmt")}));
    // lines[0] is the first entry's OK line, so the mismatch warning comes second.
    EXPECT_EQ(host.lines[1],
              "Warning! Amount of Tiles not equal to amount of Masks (20 masks in \"m2.pcx\", 10 tiles in "
              "\"t.pcx\")");
    EXPECT_EQ(host.lines[2], "Done - 1 successfull build(s), 1 error(s)");
    EXPECT_FALSE(fileExists(dir.file("other.qmt")));

    Tileset tileset;
    test::ScriptedPrompter prompter;
    ASSERT_TRUE(loadTileset(tileset, dir.path(), "out.qmt", prompter));
    // Row 7 has only bit 5 set, which shows that the mask image replaced the fully solid automatic
    // mask of a tile filled with 120.
    EXPECT_EQ(tileset.slots[1].mask[7], 1u << 5);
    EXPECT_EQ(tileset.slots[1].mask[8], 0u);
}

// Builds a one-tile source whose tile 1 uses the given source index, and
// returns the compiled file.
class RemapTest : public CompilerTest {
protected:
    // Clearing the shelf and the lines lets a loop call this repeatedly; each call overwrites
    // out.qmt.
    CompiledFile compileIndex(const Picture& p, bool remap)
    {
        shelf.pictures.clear();
        shelf.pictures.emplace("src/r.pcx", p);
        host.lines.clear();
        EXPECT_TRUE(run({entry("r.pcx", {}, remap)}));
        return CompiledFile(dir.file("out.qmt"));
    }
    // Only entry index is recoloured; every other entry keeps the grey ramp.
    static Picture withTile(int index, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        Picture p(320, 32);
        p.fillTile(1, std::uint8_t(index));
        p.setColour(index, r, g, b);
        return p;
    }
};

TEST_F(RemapTest, FixedRangeMovesOnlyWhenRemapIsOn)
{
    // Index 20 is fixed to (43, 131, 0); the source has another colour there.
    Picture p = withTile(20, 200, 10, 150);
    CompiledFile off = compileIndex(p, false);
    // With remap off, the pixel keeps index 20 and entry 20 keeps the source's colour.
    EXPECT_EQ(off.pixel(1, 0, 0), 20);
    EXPECT_EQ(off.paletteColour(20), 200u | 10u << 8 | 150u << 16);

    CompiledFile on = compileIndex(p, true);
    std::uint8_t moved = on.pixel(1, 0, 0);
    EXPECT_NE(moved, 20);
    // With remap on, entry 20 holds its fixed colour and the tile's pixel moves to another entry.
    EXPECT_EQ(on.paletteColour(20), 43u | 131u << 8);
    // The mask 0xFCFCFC keeps the top six bits of each channel, so the moved entry must match the
    // source colour in those bits.
    EXPECT_EQ((on.paletteColour(moved) ^ (200u | 10u << 8 | 150u << 16)) & 0xFCFCFC, 0u);
}

TEST_F(RemapTest, ReservedIndicesMapToTheFirstSimilarUsedSlot)
{
    struct Row { int index; std::uint8_t r, g, b; bool remap; int expected; };
    const Row rows[] = {
        {5, 0, 0, 0, false, 0},        // black on a reserved index: the first black slot
        {250, 2, 1, 3, false, 0},      // within six bits of black
        {16, 199, 255, 0, true, 16},   // equals its own fixed colour
        {150, 1, 2, 3, false, 150},    // a free own index keeps even a near-black colour
        {250, 255, 255, 255, true, 15}, // white: fixed index 15 comes first
    };
    for (const Row& row : rows) {
        CompiledFile f = compileIndex(withTile(row.index, row.r, row.g, row.b), row.remap);
        EXPECT_EQ(f.pixel(1, 3, 3), row.expected) << row.index;
    }
}

TEST_F(RemapTest, TransparentPixelsStayIndexZeroWhateverColourEntryZeroHas)
{
    Picture p = withTile(150, 1, 200, 3);
    p.setColour(0, 255, 0, 255);
    // Row 9 of tile 1 becomes index 0 while entry 0 is given magenta in the source.
    for (int x = 0; x < 32; ++x)
        p.at(32 + x, 9) = 0;
    CompiledFile f = compileIndex(p, false);
    EXPECT_EQ(f.pixel(1, 4, 9), 0);
    EXPECT_EQ(f.pixel(0, 0, 0), 0);
    // Entry 0 is written as black even though the source palette has magenta there.
    EXPECT_EQ(f.paletteColour(0), 0u);
}

TEST_F(RemapTest, FillingEndsForSourcesWithoutTiles)
{
    // No tile at all: no colour is used, the filling loop works from the
    // first bucket alone and must still end.
    CompiledFile none = compileIndex(Picture(320, 16), true);
    EXPECT_EQ(none.count(), 0u);
    // Only empty tiles.
    CompiledFile empty = compileIndex(Picture(320, 32), false);
    // One band of index-0 pixels still counts as 10 tiles, all of them empty.
    EXPECT_EQ(empty.count(), 10u);
}

TEST_F(RemapTest, ColoursWithoutASlotAreCountedAndBecomeIndexZero)
{
    // 26 bands give 260 tiles; the loop fills tiles 1 to 254 with indices 2 to 255, one index per
    // tile.
    Picture p(320, 32 * 26);
    for (int i = 2; i < 256; ++i) {
        // 254 colours that differ in their top six bits from each other.
        p.setColour(i, std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t((i % 4) * 64 + 32));
        p.fillTile(i - 1, std::uint8_t(i));
    }
    CompiledFile f = compileIndex(p, true);
    ASSERT_GE(host.lines.size(), 3u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(host.lines[0], m,
                                 std::regex("Warning! Could not remap ([0-9]+) colors to palette entries "
                                            "\\(too much colors in palette\\)")))
        << host.lines[0];
    int unremapped = std::stoi(m[1]);
    EXPECT_GT(unremapped, 0);
    // The colours without a slot still build, and the tile count stays 260.
    EXPECT_TRUE(host.lines[1].starts_with("OK: 'Castle', 260 Tiles"));
    // Exactly the unremapped colours' tiles turned transparent.
    int zeroTiles = 0;
    // Tile t holds index t + 1, so its first pixel shows whether that colour fell back to 0.
    for (int t = 1; t < 255; ++t)
        zeroTiles += f.pixel(t, 0, 0) == 0;
    EXPECT_EQ(zeroTiles, unremapped);
}

// Colour 1 is transparent like colour 0; the log says so when the picture
// shows it as a colour of its own, and only for the tiles the game uses.
TEST_F(CompilerTest, VisiblePixelsOfColourOneGetAWarning)
{
    struct Case {
        const char* what;
        void (*paint)(Picture&);
        // When a warning is expected it is the first of three lines; otherwise only the OK line
        // and the summary appear.
        const char* warning; // nullptr: none
    };
    const Case cases[] = {
        {"three pixels in tiles 12 and 13",
         [](Picture& p) { p.at(32 * 2 + 1, 32 + 1) = p.at(32 * 2 + 2, 32 + 1) = p.at(32 * 3, 32 + 5) = 1; },
         "Warning! 3 pixel(s) of colour 1 in \"t.pcx\" (the first in tile 12) become transparent: colours 0 and 1 "
         "are both transparent"},
        {"only in tile 0, which is never used", [](Picture& p) { p.at(3, 3) = 1; }, nullptr},
        {"colour 1 drawn as colour 0",
         [](Picture& p) {
             p.at(40, 3) = 1;
             // Entry 1 gets black, the colour the grey ramp gives entry 0, so colour 1 does not
             // look like a colour of its own.
             p.setColour(1, 0, 0, 0);
         },
         nullptr},
        {"no colour 1", [](Picture&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture p(320, 64);
        p.fillTile(5, 120);
        c.paint(p);
        // emplace does not replace an existing key, so the previous case's picture is erased
        // first.
        shelf.pictures.erase("src/t.pcx");
        shelf.pictures.emplace("src/t.pcx", p);
        host.lines.clear();
        ASSERT_TRUE(run({entry("t.pcx")}));
        ASSERT_EQ(host.lines.size(), c.warning ? 3u : 2u);
        if (c.warning)
            EXPECT_EQ(host.lines[0], c.warning);
        EXPECT_EQ(host.lines.back(), "Done - 1 successfull build(s), 0 error(s)");
    }
}

TEST_F(CompilerTest, ASourceWithoutAWholeTileGetsAWarning)
{
    shelf.pictures.emplace("src/strip.pcx", Picture(320, 31));
    ASSERT_TRUE(run({entry("strip.pcx")}));
    ASSERT_EQ(host.lines.size(), 3u);
    // The warning gives the height and the frame count, and the entry still builds with 0 tiles.
    EXPECT_EQ(host.lines[0], "Warning! No tiles in file \"strip.pcx\" (31 pixels high, 1 frame(s); a tile needs 32 rows)");
    EXPECT_TRUE(host.lines[1].starts_with("OK: 'Castle', 0 Tiles (")) << host.lines[1];
}

TEST_F(CompilerTest, FailedWriteKeepsThePreviousTileset)
{
    Picture p(320, 32);
    p.fillTile(1, 120);
    shelf.pictures.emplace("src/t.pcx", p);
    ASSERT_TRUE(run({entry("t.pcx")}));
    // These are the bytes of the last good build, which the failed write must leave untouched.
    auto good = readFileBytes(dir.file("out.qmt"));

    p.fillTile(2, 130);
    shelf.pictures.at("src/t.pcx") = p;
    // The hook is global and makes every safe write throw Disk full; it is reset right after the
    // run so other tests write normally.
    setSafeWriteFaultHook([](const std::string&) { throw FileError(FileErrorDiskFull, "x"); });
    host.lines.clear();
    run({entry("t.pcx"), entry("t.pcx", {}, false, "missing/out.qmt")});
    setSafeWriteFaultHook(nullptr);
    ASSERT_EQ(host.lines.size(), 3u);
    // The second entry's line, lines[1], is not checked here; only the summary counts both entries
    // as errors.
    EXPECT_EQ(host.lines[0], "Error! File error on file " + dir.file("out.qmt") + " (Disk full)");
    EXPECT_EQ(host.lines[2], "Done - 0 successfull build(s), 2 error(s)");
    // The failed write left the earlier out.qmt byte for byte as it was.
    EXPECT_EQ(readFileBytes(dir.file("out.qmt")), good);
}

TEST_F(CompilerTest, MissingOutputFolderIsAFileError)
{
    shelf.pictures.emplace("src/t.pcx", Picture(320, 32));
    run({entry("t.pcx", {}, false, "missing/out.qmt")});
    // A missing output folder shows up in the log as File not found.
    EXPECT_EQ(host.lines[0], "Error! File error on file " + dir.file("missing/out.qmt") + " (File not found)");
}

TEST_F(CompilerTest, StopEndsTheRunAndKeepsEarlierFiles)
{
    Picture p(320, 64);
    p.fillTile(3, 140);
    shelf.pictures.emplace("src/t.pcx", p);
    ASSERT_TRUE(run({entry("t.pcx", {}, false, "first.qmt")}));
    // This is the number of pumps one build of this source takes, used to aim Stop at the middle
    // of the second entry.
    const int pumpsPerEntry = host.pumps;
    auto before = readFileBytes(dir.file("first.qmt"));

    // The host is replaced as a whole, so the pump count starts again from 0.
    host = RecordingHost{};
    // Both entries build the same source, so 1.5 times the per-entry pumps falls inside the second
    // entry.
    host.stopAtPump = pumpsPerEntry + pumpsPerEntry / 2; // during the second entry
    EXPECT_FALSE(run({entry("t.pcx", {}, false, "a.qmt"), entry("t.pcx", {}, false, "first.qmt")}));
    // a.qmt was finished before Stop, while first.qmt, whose build was stopped, keeps its earlier
    // bytes.
    EXPECT_TRUE(fileExists(dir.file("a.qmt")));
    EXPECT_EQ(readFileBytes(dir.file("first.qmt")), before);
    // The single line is a.qmt's OK line; no summary line follows it.
    ASSERT_EQ(host.lines.size(), 1u); // Stop writes no log line
}

TEST_F(CompilerTest, ProgressRunsThroughTheStepsInOrder)
{
    shelf.pictures.emplace("src/t.pcx", Picture(320, 32 * 20));
    ASSERT_TRUE(run({entry("t.pcx")}));
    // The steps never go backwards, and repeated reports of the same step are allowed.
    EXPECT_TRUE(std::is_sorted(host.steps.begin(), host.steps.end()));
    for (int step : {1, 2, 3, 4, 5, 10, 11})
        EXPECT_NE(std::find(host.steps.begin(), host.steps.end(), step), host.steps.end()) << step;
    // This build never reports step 6.
    EXPECT_EQ(std::find(host.steps.begin(), host.steps.end(), 6), host.steps.end());
}

TEST(CompilerProgressTest, BarValuesAndTexts)
{
    CompilerProgress p;
    p.entryCount = 4;
    p.entryIndex = 1;
    EXPECT_EQ(p.tilesetText(), "-");
    p.description = "Castle";
    p.step = CompilerProgress::CompressingImages;
    p.fraction = 0.5;
    // base sums the six fixed shares that tilesetValue adds before the current step; the current
    // step then contributes its own share times fraction.
    double base = 0.056633342 + 0.023852831 + 0.04275693 + 0.023799201 + 0.029309545 + 0.042823967;
    EXPECT_NEAR(p.tilesetValue(), base + 0.68524152 * 0.5, 1e-9);
    // The total counts finished entries plus the current one's share, over entryCount: (1 + value)
    // / 4 here.
    EXPECT_NEAR(p.totalValue(), (1 + p.tilesetValue()) / 4, 1e-9);
    EXPECT_EQ(p.tilesetText(), "Castle");
    // entryIndex counts from 0, so index 1 of 4 is shown as [2/4].
    EXPECT_EQ(p.totalText(), "Compiling tileset [2/4]");
    p.step = CompilerProgress::CompressingMasks;
    p.fraction = 1;
    // The last step at fraction 1 brings the value to 1, within rounding.
    EXPECT_NEAR(p.tilesetValue(), 1.0, 1e-6);
    p.fraction = 3; // values past 1 show as 1
    EXPECT_EQ(p.tilesetValue(), 1.0);
    p.step = CompilerProgress::Done;
    EXPECT_EQ(p.tilesetText(), "Done");
    EXPECT_EQ(p.totalText(), "Done");
    // Done reports 0 for both bars rather than 1.
    EXPECT_EQ(p.tilesetValue(), 0.0);
    EXPECT_EQ(p.totalValue(), 0.0);
}

TEST_F(CompilerTest, RangeFlagsMarkTilesWhollyInsideSixteenTo239)
{
    Picture p(320, 32);
    struct Row { int tile; std::uint8_t fill, odd; int flag; };
    // A tile gets flag 1 only when both its fill index and its last pixel lie within 16 to 239.
    // For example, tile 3 has 15 in its last pixel, so its flag is 0.
    const Row rows[] = {{1, 16, 16, 1}, {2, 239, 239, 1}, {3, 100, 15, 0}, {4, 100, 240, 0}, {5, 100, 0, 0}};
    for (const Row& row : rows) {
        p.fillTile(row.tile, row.fill);
        // (31, 31) is the tile's last pixel, so a single index outside the range in that corner
        // must clear the flag.
        p.at(32 * row.tile + 31, 31) = row.odd; // the last pixel of the tile
    }
    shelf.pictures.emplace("src/r.pcx", p);
    ASSERT_TRUE(run({entry("r.pcx")}));
    CompiledFile f(dir.file("out.qmt"));
    for (const Row& row : rows)
        EXPECT_EQ(f.info[tileset_info::RangeFlags + row.tile], row.flag) << row.tile;
}

} // namespace
} // namespace tsl
