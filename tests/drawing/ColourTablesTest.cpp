/*
 * Checks ColourTables::build, which reads 256 palette entries at a given number of bytes per entry
 * and fills the direct-pixel, logical-palette, three-quarter and averaging tables. Indices 0, 1 to
 * 9, 246 to 254 and 255 take fixed colours whatever the palette holds, while 10 to 245 take the
 * palette's own. Further cases cover entries of three bytes and a palette that ends early.
 */
#include "support/TileFixtures.h"
#include "drawing/ColourTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace tsl {
namespace {

using test::flatPalette;

TEST(ColourTablesTest, FixedColoursWhateverThePaletteHolds)
{
    ColourTables tables;
    // Every entry is (200, 10, 20), four bytes each; packed as 0x00RRGGBB, this is the 0x00C80A14
    // the middle range expects.
    tables.build(flatPalette(200, 10, 20), 4);
    struct Row { int first, last; std::uint32_t pixel; };
    const Row rows[] = {
        {0, 0, 0x004F30A8},     // (79, 48, 168)
        {1, 9, 0x00808080},     // mid grey
        {10, 245, 0x00C80A14},  // the palette
        {246, 254, 0x00808080}, // mid grey
        {255, 255, 0x00FFFFFF}, // white
    };
    for (const Row& row : rows)
        for (int i = row.first; i <= row.last; ++i) {
            EXPECT_EQ(tables.direct()[i], row.pixel) << "index " << i;
            const PaletteEntry& e = tables.logicalPalette()[i];
            EXPECT_EQ(pixel32({e.r, e.g, e.b}), row.pixel) << "index " << i;
            // All 256 logical entries carry zero flags.
            EXPECT_EQ(e.flags, 0) << "index " << i;
        }
}

TEST(ColourTablesTest, ThreeQuarterAndAveragingEntries)
{
    auto palette = flatPalette(0, 0, 0);
    test::setEntry(palette, 10, 100, 4, 1);
    test::setEntry(palette, 11, 0x12, 0x34, 0x56);
    ColourTables tables;
    tables.build(palette, 4);

    EXPECT_EQ(tables.threeQuarter()[10], 0x004B0300u); // (75, 3, 0): (3c) >> 2
    EXPECT_EQ(tables.threeQuarter()[255], 0x00BFBFBFu); // white at most 191
    // blueGreen holds green at bit 16 and blue in the low byte; red is kept apart.
    EXPECT_EQ(tables.averaging()[11].blueGreen, 0x00340056u);
    EXPECT_EQ(tables.averaging()[11].red, 0x12u);
    // Fixed index 0 is split the same way.
    EXPECT_EQ(tables.averaging()[0].blueGreen, 168u | 48u << 16);
    EXPECT_EQ(tables.averaging()[0].red, 79u);
}

TEST(ColourTablesTest, PaletteAdvancesByBytesPerEntryForEveryIndex)
{
    // Three bytes per entry: index i starts at byte 3i, fixed indices included.
    std::vector<std::uint8_t> palette(256 * 3, 0);
    // Entry 10 starts at byte 30; its bytes 1, 2, 3 become red, green and blue.
    palette[3 * 10] = 1;
    palette[3 * 10 + 1] = 2;
    palette[3 * 10 + 2] = 3;
    // Byte 737 is the third byte of entry 245, so it lands in the blue byte.
    palette[3 * 245 + 2] = 9;
    ColourTables tables;
    tables.build(palette, 3);
    EXPECT_EQ(tables.direct()[10], 0x00010203u);
    EXPECT_EQ(tables.direct()[245], 0x00000009u);
}

TEST(ColourTablesTest, ShortPaletteReadsAsBlackInsteadOfOverrunning)
{
    // 44 bytes cover entries 0 to 10 at four bytes each.
    std::vector<std::uint8_t> palette(4 * 11, 0xEE); // entries 0..10 only
    ColourTables tables;
    tables.build(palette, 4);
    EXPECT_EQ(tables.direct()[10], 0x00EEEEEEu);
    // Entry 11 lies past the data and reads as black.
    EXPECT_EQ(tables.direct()[11], 0u);
    // Index 255 is fixed white even with no data behind it.
    EXPECT_EQ(tables.direct()[255], 0x00FFFFFFu);
}

} // namespace
} // namespace tsl
