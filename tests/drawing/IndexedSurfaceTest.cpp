/*
 * Tests IndexedSurface, an 8-bit indexed canvas with a 32-pixel margin on every side onto which 32
 * x 32 tile records are drawn. The Canvas fixture fills every byte with 77, so any pixel a draw
 * leaves alone reads as Beneath. The tests cover stride and the row table, failed resizes, and
 * opaque copies with flips. They also cover transparent copies that skip index 0 except in rows
 * marked in opaqueRows, the checkerboard used for tile type 1 with a phase, and cells that do not
 * fit wholly on the canvas.
 */
#include "support/ScriptedPrompter.h"
#include "support/TileFixtures.h"
#include "drawing/IndexedSurface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tsl {
namespace {

using test::makeTile;

class Canvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas.resize(40, 40)); // 104 x 104 with the margin
        // The fill covers the whole buffer, stride padding included.
        std::memset(canvas.bits(), Beneath, std::size_t(canvas.stride()) * std::size_t(canvas.height()));
    }
    // Reads through the row table, the same path the draws use.
    std::uint8_t at(int x, int y) const { return canvas.row(y)[x]; }

    static constexpr std::uint8_t Beneath = 77;
    static constexpr int X = 32, Y = 32; // the first visible cell
    test::ScriptedPrompter prompter;
    IndexedSurface canvas{prompter};
};

TEST(IndexedSurfaceGeometryTest, MarginStrideAndRowTable)
{
    test::ScriptedPrompter prompter;
    IndexedSurface canvas(prompter);
    struct Case { int w, h; std::ptrdiff_t stride; };
    // The last case has zero visible size, so only the 64-pixel margin remains.
    for (const Case c : {Case{100, 50, 164}, Case{101, 50, 168}, Case{1280, 720, 1344}, Case{0, 0, 64}}) {
        ASSERT_TRUE(canvas.resize(c.w, c.h));
        EXPECT_EQ(canvas.width(), c.w + 64);
        EXPECT_EQ(canvas.height(), c.h + 64);
        EXPECT_EQ(canvas.stride(), c.stride) << c.w; // (w + 67) rounded down to a multiple of 4
        // Row y starts y strides after the first byte for every row, top row first.
        for (int y = 0; y < canvas.height(); ++y)
            ASSERT_EQ(canvas.row(y), canvas.bits() + y * canvas.stride());
    }
    const std::uint8_t* pixels = canvas.bits();
    ASSERT_TRUE(canvas.resize(0, 0));
    EXPECT_EQ(canvas.bits(), pixels); // same size: not rebuilt
    EXPECT_TRUE(prompter.shown.empty());
}

TEST(IndexedSurfaceGeometryTest, FailedResizeTellsTheUser)
{
    test::ScriptedPrompter prompter;
    // A limit of 100000 bytes: 164 x 164 fits, 1064 x 1064 does not.
    IndexedSurface canvas(prompter, 100 * 1000);
    EXPECT_TRUE(canvas.resize(100, 100));
    EXPECT_FALSE(canvas.resize(1000, 1000));
    EXPECT_EQ(prompter.last(), "Internal Error: Could not create DIB (you might be out of memory)");
    EXPECT_FALSE(canvas.valid());
    canvas.blitOpaque(makeTile(1, [](int, int) { return 1; }), 32, 32, false); // harmless
    // A negative width also fails and prompts, which makes two prompts.
    EXPECT_FALSE(canvas.resize(-1, 10));
    EXPECT_EQ(prompter.shown.size(), 2u);
}

TEST_F(Canvas, BackgroundPassCopiesEveryIndexIncludingZero)
{
    // Column 3 is index 0; odd rows add 32 to the other indices.
    TileRecord tile = makeTile(1, [](int x, int y) { return std::uint8_t(x == 3 ? 0 : x + 32 * (y & 1)); });
    canvas.blitOpaque(tile, X, Y, false);
    // A flipped copy draws source column x at 31 - x.
    canvas.blitOpaque(tile, X + 32, Y, true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const std::uint8_t index = tile.image[std::size_t(y * 32 + x)];
            ASSERT_EQ(at(X + x, Y + y), index);
            ASSERT_EQ(at(X + 32 + 31 - x, Y + y), index);
        }
    // The pixels just outside the cell stay untouched.
    EXPECT_EQ(at(X - 1, Y), Beneath);
    EXPECT_EQ(at(X, Y - 1), Beneath);
    EXPECT_EQ(at(X, Y + 32), Beneath);

    // fillCell covers this cell only; the next cell keeps its tile pixel.
    canvas.fillCell(X, Y, 0);
    EXPECT_EQ(at(X + 31, Y + 31), 0);
    EXPECT_EQ(at(X + 32, Y + 31), tile.image[31 * 32 + 31]);
}

TEST_F(Canvas, TransparentPixelsShowTheLayerBeneath)
{
    // Row 4 has a single index-0 pixel: only that pixel shows what is beneath.
    TileRecord tile = makeTile(1, [](int x, int y) { return std::uint8_t(y == 4 && x == 9 ? 0 : 50 + x); });
    // Each bit of opaqueRows marks a row with no zero pixel; only row 4 is clear.
    ASSERT_EQ(tile.opaqueRows, ~(1u << 4));
    for (bool flip : {false, true}) {
        // SetUp runs again to restore a canvas full of Beneath before each flip.
        SetUp();
        canvas.blitTransparent(tile, X, Y, flip);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int column = flip ? 31 - x : x;
                const std::uint8_t expected = (y == 4 && x == 9) ? Beneath : std::uint8_t(50 + x);
                ASSERT_EQ(at(X + column, Y + y), expected) << flip << " " << x << "," << y;
            }
    }
}

TEST_F(Canvas, OpaqueRowsAreCopiedWithoutTestingPixels)
{
    // A row marked opaque is copied whole, so even an index 0 in it is
    // written; unmarked rows skip their zeros.
    TileRecord tile = makeTile(1, [](int x, int) { return std::uint8_t(x == 5 ? 0 : 60); });
    // Only row 2 is marked.
    tile.opaqueRows = 1u << 2;
    canvas.blitTransparent(tile, X, Y, false);
    EXPECT_EQ(at(X + 5, Y + 2), 0);
    EXPECT_EQ(at(X + 5, Y + 3), Beneath);
    EXPECT_EQ(at(X + 6, Y + 3), 60);
}

TEST_F(Canvas, TranslucentTilesDrawACheckerboardWithTheLayersPhase)
{
    TileRecord tile = makeTile(1, [](int x, int y) { return std::uint8_t(x == 0 && y == 0 ? 0 : 90 + x); });
    // Type 1 goes to the checkerboard draw.
    tile.tileType = 1;
    // Only the phase's low bit is used in the rule below, so phases 0 and 2 give the same pattern.
    for (int phase : {0, 1, 2, 3})
        for (bool flip : {false, true}) {
            SetUp();
            canvas.blitLayerTile(tile, X, Y, flip, phase);
            for (int y = 0; y < 32; ++y)
                for (int column = 0; column < 32; ++column) {
                    // Row y starts at cell column (y + phase) & 1 and takes every second one.
                    const bool considered = ((column + y + phase) & 1) == 0;
                    const int x = flip ? 31 - column : column;
                    const std::uint8_t index = tile.image[std::size_t(y * 32 + x)];
                    // Skipped pixels and index-0 pixels both leave Beneath.
                    const std::uint8_t expected = considered && index != 0 ? index : Beneath;
                    ASSERT_EQ(at(X + column, Y + y), expected)
                        << "phase " << phase << " flip " << flip << " at " << column << "," << y;
                }
        }
    // Tile type 1 ignores opaqueRows; other types use the transparent rule.
    SetUp();
    // Type 2 takes the transparent path: (1, 1) is drawn and the index 0 at (0, 0) is not.
    tile.tileType = 2;
    canvas.blitLayerTile(tile, X, Y, false, 0);
    EXPECT_EQ(at(X + 1, Y + 1), 91);
    EXPECT_EQ(at(X, Y), Beneath);
}

TEST_F(Canvas, CellsOutsideTheCanvasAreNotDrawn)
{
    TileRecord tile = makeTile(1, [](int, int) { return 5; });
    // A 104-pixel width gives 72.
    const int last = canvas.width() - 32; // the last origin that fits
    // Each origin leaves part of the cell off the canvas, so no draw of it touches anything, not
    // even the part inside; height - 31 would reach one row past the bottom.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {last + 1, 0}, {0, canvas.height() - 31}, {-5000, 9000}}) {
        canvas.blitOpaque(tile, x, y, false);
        canvas.blitTransparent(tile, x, y, true);
        canvas.blitCheckerboard(tile, x, y, false, 0);
        canvas.fillCell(x, y, 0);
    }
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            ASSERT_EQ(at(x, y), Beneath);
    // The extreme origins that still fit draw right up to the edges.
    canvas.blitOpaque(tile, last, canvas.height() - 32, false);
    EXPECT_EQ(at(canvas.width() - 1, canvas.height() - 1), 5);
    canvas.blitOpaque(tile, 0, 0, false);
    EXPECT_EQ(at(0, 0), 5);
}

} // namespace
} // namespace tsl
