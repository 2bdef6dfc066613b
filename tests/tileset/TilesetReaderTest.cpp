/*
 * Tests for reading a TILE file and loading one from a folder. threeTiles builds a valid
 * three-tile file. The other cases change it through the builder, or change its bytes and
 * optionally reseal them, so that one chosen check fails while the earlier checks still pass. The
 * tests pin down which slots a read fills, resets or keeps, the order of the failure messages, the
 * messages loadTileset shows, and how a level's tileset folder is chosen.
 */
#include "TilesetFileBuilder.h"

#include "support/HostileFiles.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "tileset/TilesetFormat.h"
#include "tileset/TilesetReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace tsl {
namespace {

using test::TilesetFileBuilder;

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Three tiles: tile 0 (never read), tiles 1 and 2 with their own image and mask.
TilesetFileBuilder threeTiles()
{
    TilesetFileBuilder b;
    b.setCount(3);
    // Palette entries take four bytes each, so entry 5 lands at palette bytes 20 to 22.
    b.setPaletteEntry(5, 10, 20, 30);
    b.setImageOffset(0, b.addImage(0));
    b.setImageOffset(1, b.addImage(7));
    b.setImageOffset(2, b.addImage(9));
    // Clearing the last pixel makes row 31 transparent, so bit 31 of opaqueRows is cleared:
    // 0x7FFFFFFF.
    b.images[b.images.size() - 1] = 0; // tile 2: bottom row has a transparent pixel
    b.setMaskOffset(0, b.addMask(0));
    b.setMaskOffset(1, b.addMask(0x100));
    b.setMaskOffset(2, b.addMask(0x200));
    return b;
}

TEST(TilesetReaderTest, FillsSlotsOfTheCountAndResetsTheRest)
{
    Tileset tileset;
    // Slot 0 keeps this value because the reader fills slots starting at 1.
    tileset.slots[0].image.fill(42); // slot 0 is never filled from a file
    for (int i : {2, 3, 700}) {
        tileset.slots[i].tileType = 4;
        tileset.slots[i].tileEvent = 0x1234;
        tileset.slots[i].image.fill(99);
    }
    // filledSlots tells the reader how far slots were filled before, so slots 3 to 700 are reset.
    tileset.filledSlots = 701; // as an earlier load of 701 tiles leaves them
    ASSERT_EQ(readTileset(tileset, threeTiles().build()), "");

    EXPECT_EQ(tileset.tileCount, 3u);
    EXPECT_EQ(tileset.description, "Test tiles");
    // Entry 5 * 4 = 20 holds red and 22 holds blue, as set in threeTiles.
    EXPECT_EQ(tileset.palette[20], 10);
    EXPECT_EQ(tileset.palette[22], 30);
    EXPECT_EQ(tileset.slots[0].image[0], 42);

    EXPECT_EQ(tileset.slots[1].image[0], 7);
    EXPECT_EQ(tileset.slots[1].mask[0], 0x100u);
    EXPECT_EQ(tileset.slots[1].mask[31], 0x100u + 31);
    EXPECT_EQ(tileset.slots[1].opaqueRows, 0xFFFFFFFFu);
    EXPECT_EQ(tileset.slots[2].image[5], 9);
    EXPECT_EQ(tileset.slots[2].mask[3], 0x203u);
    // Every row of tile 1 is opaque, so all 32 bits are set; tile 2 lacks only row 31.
    EXPECT_EQ(tileset.slots[2].opaqueRows, 0x7FFFFFFFu);
    // Level data stays with the slot; the image goes.
    EXPECT_EQ(tileset.slots[2].tileType, 4);

    for (int i : {3, 700}) {
        const TileRecord& rest = tileset.slots[i];
        EXPECT_EQ(rest.image[0], 0) << i;
        // Reset slots get an image of zeros, a mask pattern that alternates by row (rows 0 and 4
        // shown) and opaqueRows 0, while their type and event stay.
        EXPECT_EQ(rest.mask[0], 0xF0F0F0F0u) << i;
        EXPECT_EQ(rest.mask[4], 0x0F0F0F0Fu) << i;
        EXPECT_EQ(rest.tileType, 4) << i;
        EXPECT_EQ(rest.tileEvent, 0x1234u) << i;
    }
}

TEST(TilesetReaderTest, ASmallerTilesetAfterALargerOneLeavesNoOldTiles)
{
    TilesetFileBuilder five = threeTiles();
    five.setCount(5);
    five.setImageOffset(3, five.addImage(11));
    five.setImageOffset(4, five.addImage(12));
    five.setMaskOffset(3, five.addMask(0x300));
    five.setMaskOffset(4, five.addMask(0x400));
    Tileset tileset;
    ASSERT_EQ(readTileset(tileset, five.build()), "");
    ASSERT_EQ(tileset.slots[4].image[0], 12);

    ASSERT_EQ(readTileset(tileset, threeTiles().build()), "");
    for (int i : {3, 4}) {
        EXPECT_EQ(tileset.slots[i].image[0], 0) << i;
        EXPECT_EQ(tileset.slots[i].mask[0], 0xF0F0F0F0u) << i;
        // Slots 3 and 4 are reset because the earlier five-tile read raised filledSlots.
        EXPECT_EQ(tileset.slots[i].opaqueRows, 0u) << i;
    }
    // And the larger one again fills them.
    ASSERT_EQ(readTileset(tileset, five.build()), "");
    EXPECT_EQ(tileset.slots[3].image[0], 11);
}

TEST(TilesetReaderTest, TilesSharingAnOffsetShowTheSameImage)
{
    TilesetFileBuilder b = threeTiles();
    // 1024 is where tile 1's image starts, since each image is 1024 bytes; two tiles may point to
    // the same bytes.
    b.setImageOffset(2, 1024);
    Tileset tileset;
    ASSERT_EQ(readTileset(tileset, b.build()), "");
    EXPECT_EQ(tileset.slots[1].image, tileset.slots[2].image);
}

TEST(TilesetReaderTest, DescriptionIsCutToThirtyTwoCharacters)
{
    const std::string exact32(32, 'd');
    for (const std::string& given : {exact32, exact32 + "longer"}) {
        TilesetFileBuilder b = threeTiles();
        b.description = given;
        Tileset tileset;
        ASSERT_EQ(readTileset(tileset, b.build()), "");
        EXPECT_EQ(tileset.description, exact32);
    }
}

TEST(TilesetReaderTest, DescriptionOutsideTheCrcMayChange)
{
    auto file = threeTiles().build();
    // The description lies before TilesetStreamsOffset, where the CRC starts, so changing it still
    // passes.
    file[FileNoteSize + tileset_header::Description] = 'X';
    Tileset tileset;
    EXPECT_EQ(readTileset(tileset, file), "");
    EXPECT_EQ(tileset.description, "Xest tiles");
}

struct BadFile {
    const char* what;
    std::function<std::vector<std::uint8_t>()> make;
    const char* failure;
};

std::vector<std::uint8_t> withBuilder(const std::function<void(TilesetFileBuilder&)>& change)
{
    TilesetFileBuilder b = threeTiles();
    change(b);
    return b.build();
}

// With reseal, the file size and CRC are recomputed, so the changed bytes reach the later checks;
// without it, the size or CRC check is the one that fails.
std::vector<std::uint8_t> withBytes(const std::function<void(std::vector<std::uint8_t>&)>& change,
                                    bool reseal)
{
    auto file = threeTiles().build();
    change(file);
    if (reseal)
        TilesetFileBuilder::seal(file);
    return file;
}

// Header fields are counted from the end of the note, the same way the builder counts them.
void setHeaderField(std::vector<std::uint8_t>& f, std::size_t field, std::uint32_t v)
{
    writeLe32(f.data() + FileNoteSize + field, v);
}

TEST(TilesetReaderTest, RefusesBadFilesWithTheirMessageAndKeepsTheSlots)
{
    using namespace tileset_failure;
    // The cases run in the reader's order of checks: header, file size, CRC, stream data, count,
    // offsets. Each case fails only at its own check.
    const BadFile cases[] = {
        {"empty", [] { return std::vector<std::uint8_t>{}; }, HeaderCorrupt},
        {"shorter than 262", [] { return withBytes([](auto& f) { f.resize(261); }, false); },
         HeaderCorrupt},
        {"note byte 0x1A", [] { return withBytes([](auto& f) { f[158] = 0x1B; }, true); },
         HeaderCorrupt},
        {"note padding", [] { return withBytes([](auto& f) { f[179] = 1; }, true); }, HeaderCorrupt},
        {"signature", [] { return withBytes([](auto& f) { f[FileNoteSize + 7] = 0; }, true); },
         HeaderCorrupt},
        {"one byte longer", [] { return withBytes([](auto& f) { f.push_back(0); }, false); },
         FileSizeIncorrect},
        {"truncated", [] { return withBytes([](auto& f) { f.pop_back(); }, false); },
         FileSizeIncorrect},
        {"byte after the header",
         [] { return withBytes([](auto& f) { f[TilesetStreamsOffset + 3] ^= 1; }, false); },
         CrcError},
        {"packed size past the end",
         [] {
             // Stream 3's packed size is made far larger than the file, and the file is resealed
             // so the CRC still passes.
             return withBytes([](auto& f) { setHeaderField(f, tileset_header::packedSize(3), 100000); },
                              true);
         },
         DataCorrupt},
        {"packed size 0xFFFFFFFF",
         [] {
             // A 0xFFFFFFFF packed size must be refused without overflowing when it is added to a
             // position.
             return withBytes(
                 [](auto& f) { setHeaderField(f, tileset_header::packedSize(0), 0xFFFFFFFFu); }, true);
         },
         DataCorrupt},
        {"stream inflates short", [] { return withBuilder([](auto& b) { b.declaredUnpacked[1] = 4096; }); },
         DataCorrupt},
        {"stream inflates long", [] { return withBuilder([](auto& b) { b.declaredUnpacked[3] = 128; }); },
         DataCorrupt},
        {"impossible unpacked size",
         [] { return withBuilder([](auto& b) { b.declaredUnpacked[1] = 0x7FFFFFFF; }); }, DataCorrupt},
        {"stream 1 too short", [] { return withBuilder([](auto& b) { b.info.pop_back(); }); }, DataCorrupt},
        {"garbage stream",
         [] {
             // Damages the second byte of the first packed stream after the header.
             return withBytes([](auto& f) { f[TilesetStreamsOffset + 1] = 0xFF; }, true);
         },
         DataCorrupt},
        {"count 1025", [] { return withBuilder([](auto& b) { b.setCount(1025); }); }, CountOutOfRange},
        {"count 0xFFFFFFFF", [] { return withBuilder([](auto& b) { b.setCount(0xFFFFFFFFu); }); },
         CountOutOfRange},
        {"image offset past the stream",
         [] { return withBuilder([](auto& b) { b.setImageOffset(2, 2049); }); }, OffsetsOutOfRange},
        {"image offset wrapping",
         [] { return withBuilder([](auto& b) { b.setImageOffset(1, 0xFFFFFF00u); }); }, OffsetsOutOfRange},
        {"mask offset past the stream",
         [] { return withBuilder([](auto& b) { b.setMaskOffset(1, 3 * 128 - 127); }); }, OffsetsOutOfRange},
        {"image offset at the stream's end",
         [] { return withBuilder([](auto& b) { b.setImageOffset(1, 3072); }); }, OffsetsOutOfRange},
    };
    // Every case starts from a good read, so the test can show what a failure leaves behind.
    for (const BadFile& bad : cases) {
        Tileset tileset;
        ASSERT_EQ(readTileset(tileset, threeTiles().build()), "");
        Tileset before = tileset;
        EXPECT_EQ(readTileset(tileset, bad.make()), bad.failure) << bad.what;
        // A failure sets tileCount to 0, but the palette and slot images stay as they were.
        EXPECT_EQ(tileset.tileCount, 0u) << bad.what;
        EXPECT_EQ(tileset.palette, before.palette) << bad.what;
        for (int i : {1, 2, 3})
            EXPECT_EQ(tileset.slots[i].image, before.slots[i].image) << bad.what;
    }
}

TEST(TilesetReaderTest, SlotZeroOffsetsAreNeverFollowed)
{
    TilesetFileBuilder b = threeTiles();
    // Offsets that are far out of range are accepted for slot 0, because the reader never reads
    // that slot from the file.
    b.setImageOffset(0, 0xFFFFFFF0u);
    b.setMaskOffset(0, 0xFFFFFFF0u);
    Tileset tileset;
    EXPECT_EQ(readTileset(tileset, b.build()), "");
    EXPECT_EQ(tileset.tileCount, 3u);
}

TEST(TilesetReaderTest, DescriptionIsTakenOnceTheCrcHasPassed)
{
    TilesetFileBuilder b = threeTiles();
    b.description = "Broken";
    // 2000 is above the 1024 limit, so the read fails at the count, which is after the CRC.
    b.setCount(2000);
    Tileset tileset;
    tileset.description = "Old";
    // The description is taken once the CRC passes, so it is updated even though the read fails.
    EXPECT_NE(readTileset(tileset, b.build()), "");
    EXPECT_EQ(tileset.description, "Broken");

    auto file = threeTiles().build();
    // Flipping the last byte breaks the CRC, so the read stops before the description is taken.
    file.back() ^= 1;
    tileset.description = "Old";
    EXPECT_EQ(readTileset(tileset, file), tileset_failure::CrcError);
    EXPECT_EQ(tileset.description, "Old");
}

TEST(LoadTilesetTest, MessagesForFileErrorsAndFailedChecks)
{
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    Tileset tileset;

    // A missing file is reported with a Stop icon and the reason in parentheses.
    EXPECT_FALSE(loadTileset(tileset, dir.path(), "missing.qmt", prompter));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.last(), "Couldn't load tileset " + dir.file("missing.qmt") + " (File not found)");
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Stop);

    // One extra byte fails the size check; the file's message puts the reason after a blank line.
    auto bad = threeTiles().build();
    bad.push_back(0);
    writeFile(dir.file("bad.qmt"), bad);
    EXPECT_FALSE(loadTileset(tileset, dir.path(), "bad.qmt", prompter));
    EXPECT_EQ(prompter.last(), "Couldn't load tilset " + dir.file("bad.qmt") + "\n\nFile size incorrect");
    EXPECT_EQ(prompter.shown.back().icon, PromptIcon::Stop);
    EXPECT_EQ(tileset.tileCount, 0u);
}

// A tileset longer than any TILE file, or a FIFO, is refused before it is
// read (in a child with 64 MiB of headroom and an alarm, so a regression
// fails instead of exhausting memory or hanging).
TEST(LoadTilesetTest, FilesThatCannotBeATilesetAreRefusedBeforeTheyAreRead)
{
    test::TempDir dir;
    // Sparse files are large on disk while holding a valid tileset at the start, so only the size
    // check can refuse them.
    test::makeSparseFile(dir.file("huge.qmt"), std::uint64_t{1} << 30, threeTiles().build());
    test::makeSparseFile(dir.file("justover.qmt"), MaxTilesetFileSize + 1, threeTiles().build());
    test::makeFifo(dir.file("pipe.qmt"));
    struct Case { const char* name; const char* reason; };
    for (const Case& c : {Case{"huge.qmt", "File too large"}, Case{"justover.qmt", "File too large"},
                          Case{"pipe.qmt", "Not a regular file"}}) {
        // The lambda runs in a child with a 64 MiB limit: 64 << 20 bytes.
        EXPECT_TRUE(test::passesWithinLimits(
            [&] {
                test::ScriptedPrompter prompter;
                Tileset tileset;
                // A nonzero start shows that a refusal resets the count.
                tileset.tileCount = 3;
                return !loadTileset(tileset, dir.path(), c.name, prompter) && tileset.tileCount == 0
                       && prompter.texts()
                              == std::vector<std::string>{"Couldn't load tileset " + dir.file(c.name) + " ("
                                                          + c.reason + ")"};
            },
            std::uint64_t{64} << 20))
            << c.name;
    }
}

TEST(LoadTilesetTest, NoNameLoadsNothingWithoutAMessage)
{
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    Tileset tileset;
    tileset.tileCount = 5;
    // An empty name clears the count and shows no message.
    EXPECT_FALSE(loadTileset(tileset, dir.path(), "", prompter));
    EXPECT_EQ(tileset.tileCount, 0u);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST(LoadTilesetTest, FindsTheFileIgnoringCase)
{
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    // The name on disk differs in case from the requested name, yet the file is still found and
    // loaded.
    writeFile(dir.file("Castle.QMT"), threeTiles().build());
    Tileset tileset;
    EXPECT_TRUE(loadTileset(tileset, dir.path(), "castle.qmt", prompter));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(tileset.tileCount, 3u);
}

// A level's own tileset (beside it) comes before the program folder's.
TEST(LevelTilesetFolderTest, LevelFolderFirstThenProgramFolder)
{
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("levels"));
    std::filesystem::create_directories(dir.file("program"));
    std::ofstream(dir.file("levels/Own.qmt")) << "x";
    std::ofstream(dir.file("program/Shared.qmt")) << "x";
    const std::string program = dir.file("program/");
    const std::string level = dir.file("levels/castle.qmp");
    struct Case {
        std::string levelPath, tileset, folder;
    } cases[] = {
        {level, "Own.qmt", dir.file("levels/")},
        {level, "OWN.QMT", dir.file("levels/")}, // a name matches ignoring case
        {level, "Shared.qmt", program},
        {level, "Missing.qmt", program},          // the program folder's message names it
        {"", "Own.qmt", program},                 // a level not saved yet has no folder
    };
    // The level's folder wins only when the tileset exists there, matched ignoring case;
    // otherwise, or with no level path, the program folder is used.
    for (const Case& c : cases)
        EXPECT_EQ(levelTilesetFolder(c.levelPath, program, c.tileset), c.folder) << c.levelPath << " " << c.tileset;
}

} // namespace
} // namespace tsl
