/*
 * Checks the functions that turn a 32 × 32 tile of palette indices into pixels. drawOpaque draws
 * at full size with an optional horizontal flip. drawReduced and drawReduced16 average 2^z × 2^z
 * blocks into 32-bit or 5-5-5 pixels, and drawReducedLevels writes all four levels, plain and
 * mirrored. blendOver, drawMask, drawGeneratorMarker and reduceInPlace work on a 32 × 32 32-bit
 * cell. ColourTables built from a palette supply a direct colour and an averaging pair per index,
 * which the reductions sum. A tile made as slot 0 draws flat whatever its image holds.
 */
#include "support/ScriptedPrompter.h"
#include "support/TileFixtures.h"
#include "drawing/DibSurface.h"
#include "drawing/TileDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tsl {
namespace {

using test::makeTile;
using test::pixelOf;

// A palette where indices 10..245 are all distinct colours.
ColourTables rampTables()
{
    auto palette = test::flatPalette(0, 0, 0);
    for (int i = 10; i < 246; ++i)
        test::setEntry(palette, i, std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7));
    // The same second argument, 4, is passed to build in every test of this file.
    ColourTables tables;
    tables.build(palette, 4);
    return tables;
}

// Straight from the definition: each output pixel sums the averaging pairs
// of its whole block and shifts both sums by 2z.
std::uint32_t referenceMean(const TileRecord& tile, const ColourTables& tables, int level, int ox, int oy)
{
    // b is the block side: 1, 2, 4 or 8. Shifting by 2z divides by the b · b pixels of the block,
    // for example >> 4 for 16 pixels at level 2.
    const int b = 1 << level;
    std::uint32_t first = 0, second = 0;
    for (int y = 0; y < b; ++y)
        for (int x = 0; x < b; ++x) {
            // The image is row-major and 32 wide: row oy · b + y, column ox · b + x.
            const AveragingPair& p = tables.averaging()[tile.image[std::size_t((oy * b + y) * 32 + ox * b + x)]];
            // blueGreen keeps blue in its low bits and green from bit 16, as the repacking at the
            // end shows. Even 64 summed bytes reach only 64 · 255 = 16320, so blue never carries
            // into green.
            first += p.blueGreen;
            second += p.red;
        }
    first >>= 2 * level;
    second >>= 2 * level;
    return (second & 0xFF) << 16 | (first >> 16 & 0xFF) << 8 | (first & 0xFF);
}

std::uint16_t to555(std::uint32_t p)
{
    return pixel16({std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
}

// A 32-bit 32 × 32 surface, with rows 128 bytes apart as the stride passed below shows.
class Cell {
public:
    Cell() : surface(prompter) { EXPECT_TRUE(surface.create(32, 32, 32)); }
    std::uint32_t& at(int x, int y) { return surface.row32(y)[x]; }
    test::ScriptedPrompter prompter;
    DibSurface surface;
};

TEST(TileDrawingTest, DrawOpaqueUsesTheDirectColourOfEveryIndex)
{
    const ColourTables tables = rampTables();
    TileRecord tile = makeTile(5, [](int x, int y) { return std::uint8_t(x * 8 + y); });
    for (bool flip : {false, true}) {
        Cell cell;
        // With flip, tile column x lands in column 31 − x.
        drawOpaque(tile, tables, cell.surface.bits(), cell.surface.stride(), flip);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(cell.at(flip ? 31 - x : x, y), tables.direct()[pixelOf(tile, x, y)]) << x << "," << y;
    }
    // Index 0 is no transparency here: it shows its fixed colour.
    Cell cell;
    drawOpaque(makeTile(5, [](int, int) { return 0; }), tables, cell.surface.bits(), 128, false);
    EXPECT_EQ(cell.at(7, 7), 0x004F30A8u);
}

TEST(TileDrawingTest, EmptyTileIsFlatAtEveryLevelAndDepth)
{
    const ColourTables tables = rampTables();
    // Slot 0 is the empty tile whatever its image holds.
    TileRecord empty = makeTile(0, [](int x, int y) { return std::uint8_t(x + y + 20); });
    // The buffers are prefilled with sentinels, so writes beyond the n × n square show. The
    // strides of 128 and 64 bytes are both 32 pixels.
    std::vector<std::uint32_t> buffer32(32 * 32, 0xDEADBEEF);
    std::vector<std::uint16_t> buffer16(32 * 32, 0xBEEF);
    drawOpaque(empty, tables, reinterpret_cast<std::uint8_t*>(buffer32.data()), 128, true);
    for (std::uint32_t p : buffer32)
        ASSERT_EQ(p, EmptyTilePixel);
    for (int level = 0; level < 4; ++level) {
        const int n = 32 >> level;
        std::fill(buffer32.begin(), buffer32.end(), 0xDEADBEEF);
        std::fill(buffer16.begin(), buffer16.end(), 0xBEEF);
        drawReduced(empty, tables, reinterpret_cast<std::uint8_t*>(buffer32.data()), 128, level);
        drawReduced16(empty, tables, reinterpret_cast<std::uint8_t*>(buffer16.data()), 64, level);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool inside = x < n && y < n;
                ASSERT_EQ(buffer32[std::size_t(y * 32 + x)], inside ? 0x004830A8u : 0xDEADBEEFu);
                ASSERT_EQ(buffer16[std::size_t(y * 32 + x)], inside ? 0x24D5 : 0xBEEF);
            }
    }
}

TEST(TileDrawingTest, ReducedPixelIsTheTruncatedBlockMean)
{
    auto palette = test::flatPalette(0, 0, 0);
    test::setEntry(palette, 10, 10, 20, 30);
    test::setEntry(palette, 11, 20, 40, 60);
    test::setEntry(palette, 12, 30, 60, 90);
    test::setEntry(palette, 13, 40, 80, 120);
    test::setEntry(palette, 14, 3, 3, 3);
    test::setEntry(palette, 15, 0, 0, 0);
    test::setEntry(palette, 16, 255, 128, 7);
    ColourTables tables;
    tables.build(palette, 4);

    // Block (0,0) of level 1 holds the four ramp colours, block (1,0) three
    // blacks and one (3, 3, 3), whose mean 0.75 truncates to 0.
    TileRecord tile = makeTile(1, [](int x, int y) {
        if (x < 2 && y < 2)
            return std::uint8_t(10 + y * 2 + x);
        if (x == 3 && y == 1)
            return std::uint8_t(14);
        return std::uint8_t(x < 4 && y < 2 ? 15 : 16);
    });
    std::uint32_t out[16 * 16];
    drawReduced(tile, tables, reinterpret_cast<std::uint8_t*>(out), 16 * 4, 1);
    EXPECT_EQ(out[0], 0x0019324Bu); // (25, 50, 75)
    EXPECT_EQ(out[1], 0u);
    EXPECT_EQ(out[2], 0x00FF8007u);

    // 5-5-5 packing of the mean: (255, 128, 7) -> (31, 16, 0).
    std::uint16_t out16[16 * 16];
    drawReduced16(tile, tables, reinterpret_cast<std::uint8_t*>(out16), 16 * 2, 1);
    // Each component drops its low 3 bits: 255 → 31, 128 → 16, 7 → 0.
    EXPECT_EQ(out16[2], 31 << 10 | 16 << 5 | 0);
    EXPECT_EQ(out16[0], (25 >> 3) << 10 | (50 >> 3) << 5 | (75 >> 3));

    // At level 3 the whole 8 x 8 block counts: one white pixel of 64 adds
    // 255 / 64 = 3 to each component.
    TileRecord dot = makeTile(1, [](int x, int y) { return std::uint8_t(x == 1 && y == 5 ? 255 : 15); });
    std::uint32_t out3[4 * 4];
    // A stride of 16 bytes holds the four level-3 pixels of a row. Block (1, 0) is index 15 only,
    // hence 0.
    drawReduced(dot, tables, reinterpret_cast<std::uint8_t*>(out3), 16, 3);
    EXPECT_EQ(out3[0], 0x00030303u);
    EXPECT_EQ(out3[1], 0u);
}

TEST(TileDrawingTest, AllLevelsMatchTheBlockSumDefinitionAtBothDepths)
{
    const ColourTables tables = rampTables();
    std::mt19937 random(7);
    TileRecord tile = makeTile(9, [&](int, int) { return std::uint8_t(random()); });
    for (int level = 0; level < 4; ++level) {
        const int n = 32 >> level;
        // Rows of 40 pixels: the pixels right of the square stay untouched.
        std::vector<std::uint32_t> out(40 * n, 0xAAAAAAAA);
        std::vector<std::uint16_t> out16(40 * n, 0xAAAA);
        drawReduced(tile, tables, reinterpret_cast<std::uint8_t*>(out.data()), 160, level);
        drawReduced16(tile, tables, reinterpret_cast<std::uint8_t*>(out16.data()), 80, level);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < 40; ++x) {
                // Pixels past the square must keep the sentinel, which shows the functions write
                // only n per row.
                if (x >= n) {
                    ASSERT_EQ(out[std::size_t(y * 40 + x)], 0xAAAAAAAAu);
                    ASSERT_EQ(out16[std::size_t(y * 40 + x)], 0xAAAA);
                    continue;
                }
                const std::uint32_t mean = referenceMean(tile, tables, level, x, y);
                ASSERT_EQ(out[std::size_t(y * 40 + x)], mean) << level << ": " << x << "," << y;
                ASSERT_EQ(out16[std::size_t(y * 40 + x)], to555(mean)) << level << ": " << x << "," << y;
            }
    }
}

TEST(TileDrawingTest, ReducedLevelsWriteMirrorImages)
{
    const ColourTables tables = rampTables();
    std::mt19937 random(3);
    TileRecord tile = makeTile(9, [&](int, int) { return std::uint8_t(random()); });
    std::uint32_t plain[4][32 * 32];
    std::uint32_t mirrored[4][32 * 32];
    ReducedTargets targets;
    for (int z = 0; z < 4; ++z) {
        targets.plain[z] = reinterpret_cast<std::uint8_t*>(plain[z]);
        targets.mirrored[z] = reinterpret_cast<std::uint8_t*>(mirrored[z]);
        // All eight targets use a 128-byte stride, even though smaller levels fill only the left
        // part of each row.
        targets.stride[z] = 128;
    }
    drawReducedLevels(tile, tables, targets);
    for (int z = 0; z < 4; ++z) {
        const int n = 32 >> z;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                ASSERT_EQ(plain[z][y * 32 + x], referenceMean(tile, tables, z, x, y));
                // A mirrored row reverses the plain one: column x goes to n − 1 − x.
                ASSERT_EQ(mirrored[z][y * 32 + (n - 1 - x)], plain[z][y * 32 + x]);
            }
    }
}

TEST(TileDrawingTest, BlendOverKeepsAQuarterOfTheCell)
{
    auto palette = test::flatPalette(0, 0, 0);
    // A quarter of the cell (0x80, 0x40, 0x20) is (32, 16, 8).
    test::setEntry(palette, 20, 100, 200, 40); // three quarters: (75, 150, 30)
    test::setEntry(palette, 21, 0, 0, 0);
    ColourTables tables;
    tables.build(palette, 4);
    TileRecord tile = makeTile(3, [](int x, int) { return std::uint8_t(x == 0 ? 20 : 21); });
    for (bool flip : {false, true}) {
        Cell cell;
        cell.surface.fill({0x80, 0x40, 0x20});
        blendOver(tile, tables, cell.surface, flip);
        const int tileColumn = flip ? 31 : 0;
        EXPECT_EQ(cell.at(tileColumn, 9), 0x006BA626u); // (32 + 75, 16 + 150, 8 + 30)
        // Index 21 is black, so only the quarter of the cell remains.
        EXPECT_EQ(cell.at(31 - tileColumn, 9), 0x00201008u);
    }
    // The empty tile halves the cell before the overlay of its (index 0) image.
    Cell cell;
    cell.surface.fill({0x80, 0x40, 0x20});
    blendOver(makeTile(0, [](int, int) { return 0; }), tables, cell.surface, false);
    // (0x40, 0x20, 0x10) / 4 + three quarters of (79, 48, 168) = (16 + 59, 8 + 36, 4 + 126)
    EXPECT_EQ(cell.at(5, 5), 0x004B2C82u);
}

TEST(TileDrawingTest, DrawMaskShowsSolidBitsBlack)
{
    // The mask has one word per row, and bit b marks column b. 0x00000001 makes (0, 0) solid, and
    // 0x80000002 makes columns 1 and 31 of row 1 solid.
    TileRecord tile = makeTile(3, [](int, int) { return 0; });
    tile.mask.fill(0);
    tile.mask[0] = 0x00000001;
    tile.mask[1] = 0x80000002;
    for (bool flip : {false, true}) {
        Cell cell;
        drawMask(tile, cell.surface, flip);
        auto column = [&](int x) { return flip ? 31 - x : x; };
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool solid = (y == 0 && x == 0) || (y == 1 && (x == 1 || x == 31));
                ASSERT_EQ(cell.at(column(x), y), solid ? 0u : 0x004830A8u) << flip << " " << x << "," << y;
            }
    }
}

TEST(TileDrawingTest, GeneratorMarkerRows)
{
    // shade is c with each byte halved: 0x90 → 0x48 and 0xD0 → 0x68.
    const std::uint32_t c = 0x009090D0;
    const std::uint32_t shade = 0x00484868;
    const std::uint32_t old = 0x00123456;
    // Per row: black columns, fill columns, shade columns; all else untouched.
    struct Row { std::vector<int> black, fill, shaded; };
    // Row 0 is black across columns 0..8. In each later row y, column 0 and column 8 − y are
    // black, with fill and then one shaded pixel between them.
    const Row rows[9] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, {}},
        {{0, 7}, {1, 2, 3, 4, 5}, {6}},
        {{0, 6}, {1, 2, 3, 4}, {5}},
        {{0, 5}, {1, 2, 3}, {4}},
        {{0, 4}, {1, 2}, {3}},
        {{0, 3}, {1}, {2}},
        {{0, 2}, {}, {1}},
        {{0, 1}, {}, {}},
        {{0}, {}, {}},
    };
    Cell cell;
    cell.surface.fill({0x12, 0x34, 0x56});
    drawGeneratorMarker(cell.surface, c);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint32_t expected = old;
            if (y < 9) {
                auto has = [x](const std::vector<int>& v) { return std::find(v.begin(), v.end(), x) != v.end(); };
                if (has(rows[y].black))
                    expected = 0;
                else if (has(rows[y].fill))
                    expected = c;
                else if (has(rows[y].shaded))
                    expected = shade;
            }
            ASSERT_EQ(cell.at(x, y), expected) << x << "," << y;
        }
}

TEST(TileDrawingTest, ReduceInPlaceByTwoFourAndEight)
{
    Cell cell;
    // Factor 2: the quarter of each of four pixels, summed per component.
    cell.surface.fill({0, 0, 0});
    // The block of columns 2..3 and rows 0..1 becomes pixel (1, 0). Each pixel is quartered before
    // summing: red 4 · 63 = 252, blue 1 + 2 + 3 + 0 = 6.
    cell.at(2, 0) = 0x00FF0004;
    cell.at(3, 0) = 0x00FF0008;
    cell.at(2, 1) = 0x00FF000C;
    cell.at(3, 1) = 0x00FF0003;
    reduceInPlace(cell.surface, 2);
    EXPECT_EQ(cell.at(1, 0), 0x00FC0006u); // 4 * 63, 1 + 2 + 3 + 0
    EXPECT_EQ(cell.at(0, 0), 0u);

    // Factor 4: a sixteenth of each of 16 pixels.
    cell.surface.fill({0x20, 0x40, 0xF0});
    reduceInPlace(cell.surface, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(cell.at(x, y), 0x002040F0u);

    // Factor 8 samples block columns 0 and 4 only: a bright pixel in column
    // 1 of a block leaves no trace, one in column 4 does.
    cell.surface.fill({0, 0, 0});
    cell.at(1, 3) = 0x00FFFFFF;
    cell.at(8 + 4, 6) = 0x00FFFFFF;
    reduceInPlace(cell.surface, 8);
    EXPECT_EQ(cell.at(0, 0), 0u);
    EXPECT_EQ(cell.at(1, 0), 0x000F0F0Fu);
    EXPECT_EQ(cell.at(2, 0), 0u);
}

TEST(TileDrawingTest, OtherFactorsAndUnfitSurfacesAreLeftAlone)
{
    Cell cell;
    std::mt19937 random(1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            cell.at(x, y) = random() & 0xFFFFFF;
    const std::vector<std::uint8_t> before(cell.surface.bits(), cell.surface.bits() + 4096);
    // Only factors 2, 4 and 8 reduce. The 4096 bytes are the whole 32 × 32 × 4 surface, and they
    // must be unchanged.
    for (int factor : {0, 1, 3, 16, -2})
        reduceInPlace(cell.surface, factor);
    EXPECT_EQ(std::vector<std::uint8_t>(cell.surface.bits(), cell.surface.bits() + 4096), before);

    // A 16-bit or too small surface is not a composing cell.
    test::ScriptedPrompter prompter;
    DibSurface small(prompter);
    ASSERT_TRUE(small.create(16, 16, 32));
    small.fill({1, 1, 1});
    TileRecord tile = makeTile(3, [](int, int) { return 200; });
    // Even default, unbuilt tables are passed. The 16 × 16 surface's corners must keep (1, 1, 1)
    // after all three calls.
    blendOver(tile, ColourTables(), small, false);
    drawMask(tile, small, false);
    reduceInPlace(small, 2);
    EXPECT_EQ(small.row32(15)[15], 0x00010101u);
    EXPECT_EQ(small.row32(0)[0], 0x00010101u);
}

} // namespace
} // namespace tsl
