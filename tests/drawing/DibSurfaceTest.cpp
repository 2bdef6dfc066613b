/*
 * Tests DibSurface, a pixel buffer of 16 or 32 bits per pixel that reports a failed allocation
 * through a prompter. It covers reuse of the buffer when create is called with an unchanged size,
 * failure against a byte limit, and fill at both depths. It also covers darken, which halves each
 * component, and convertForDisplay, which turns a 32-bit buffer into 5-5-5 pixels only for a
 * 16-bit screen.
 */
#include "support/ScriptedPrompter.h"
#include "drawing/ColourTables.h"
#include "drawing/DibSurface.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

// The exact text the prompter must show on every failed create.
const char* const OutOfMemory = "Internal Error: Could not create DIB (you might be out of memory)";

TEST(DibSurfaceTest, CreateKeepsPixelsWhenNothingChanges)
{
    test::ScriptedPrompter prompter;
    DibSurface surface(prompter);
    ASSERT_TRUE(surface.create(32, 32, 32));
    // 32 pixels at four bytes give 128.
    EXPECT_EQ(surface.stride(), 128);
    surface.fill({1, 2, 3});
    const std::uint8_t* pixels = surface.bits();
    ASSERT_TRUE(surface.create(32, 32, 32));
    // The same size and depth keep the buffer pointer unchanged.
    EXPECT_EQ(surface.bits(), pixels);
    EXPECT_EQ(surface.row32(31)[31], 0x00010203u); // contents kept too

    ASSERT_TRUE(surface.create(10, 3, 16));
    EXPECT_EQ(surface.width(), 10);
    EXPECT_EQ(surface.height(), 3);
    EXPECT_EQ(surface.depth(), 16);
    EXPECT_EQ(surface.stride(), 20); // no row padding
    EXPECT_TRUE(prompter.shown.empty());
}

TEST(DibSurfaceTest, FailedCreateTellsTheUserAndLeavesNoPixels)
{
    struct Case { int width, height, depth; std::size_t limit; };
    // 32 * 32 * 4 = 4096 bytes, one over a limit of 4095; the exact case below passes with 4096.
    const Case cases[] = {
        {32, 32, 32, 4095},                           // over an injected limit by one byte
        {1 << 30, 1 << 30, 32, DibSurface::DefaultByteLimit}, // absurd: no overflow, no attempt
        {-4, 32, 32, DibSurface::DefaultByteLimit},
        {32, 0, 32, DibSurface::DefaultByteLimit},
        {32, 32, 24, DibSurface::DefaultByteLimit},    // only 16 and 32 bits exist
    };
    for (const Case& c : cases) {
        test::ScriptedPrompter prompter;
        DibSurface surface(prompter, c.limit);
        // A valid 8 x 8 buffer first, so the failure is seen to drop existing pixels.
        ASSERT_TRUE(surface.create(8, 8, 32));
        EXPECT_FALSE(surface.create(c.width, c.height, c.depth)) << c.width << "x" << c.height;
        // Exactly one prompt, with the stop icon.
        ASSERT_EQ(prompter.texts(), std::vector<std::string>{OutOfMemory});
        EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Stop);
        EXPECT_FALSE(surface.valid());
        EXPECT_EQ(surface.bits(), nullptr);
        EXPECT_EQ(surface.width(), 0);
        surface.fill({1, 2, 3}); // the caller goes on: drawing on nothing is harmless
        surface.darken();
        // A later create of a size that fits works again.
        EXPECT_TRUE(surface.create(8, 8, 32));
    }
    test::ScriptedPrompter prompter;
    DibSurface exact(prompter, 4096);
    EXPECT_TRUE(exact.create(32, 32, 32));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST(DibSurfaceTest, FillAtBothDepths)
{
    test::ScriptedPrompter prompter;
    DibSurface surface(prompter);
    ASSERT_TRUE(surface.create(3, 3, 32));
    surface.fill(EmptyTileColour);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(surface.row32(y)[x], 0x004830A8u);

    // An odd pixel count at 16 bits: the last pixel is filled too.
    ASSERT_TRUE(surface.create(3, 3, 16));
    surface.fill(EmptyTileColour);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(surface.row16(y)[x], 0x24D5) << x << "," << y;
    surface.fill({255, 255, 255});
    EXPECT_EQ(surface.row16(2)[2], 0x7FFF); // top bit stays clear
}

TEST(DibSurfaceTest, DarkenHalvesEveryComponentWithoutBorrowing)
{
    test::ScriptedPrompter prompter;
    DibSurface surface(prompter);
    ASSERT_TRUE(surface.create(4, 1, 32));
    // Each 8-bit component shifts right on its own: 0xFF gives 0x7F, 0x80 gives 0x40, and 0x01
    // gives 0, with no low bit passing into the next component.
    const std::uint32_t in[4] = {0x00FF8001, 0x00010101, 0x00FFFFFF, 0x004830A8};
    const std::uint32_t out[4] = {0x007F4000, 0x00000000, 0x007F7F7F, 0x00241854};
    for (int x = 0; x < 4; ++x)
        surface.row32(0)[x] = in[x];
    surface.darken();
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(surface.row32(0)[x], out[x]) << x;

    ASSERT_TRUE(surface.create(2, 1, 16));
    surface.row16(0)[0] = 0x7FFF;         // (31, 31, 31)
    surface.row16(0)[1] = 1 << 10 | 3;    // (1, 0, 3)
    surface.darken();
    // Each 31 becomes 15.
    EXPECT_EQ(surface.row16(0)[0], 15 << 10 | 15 << 5 | 15);
    // (1, 0, 3) becomes (0, 0, 1).
    EXPECT_EQ(surface.row16(0)[1], 1);
}

TEST(DibSurfaceTest, ConvertForDisplayOnlyOnSixteenBitScreens)
{
    test::ScriptedPrompter prompter;
    DibSurface surface(prompter);
    ASSERT_TRUE(surface.create(2, 1, 32));
    surface.row32(0)[0] = 0x00FF8040;
    surface.row32(0)[1] = 0x004830A8;

    // A 32-bit screen leaves the pixels as they are.
    surface.convertForDisplay(32);
    EXPECT_EQ(surface.depth(), 32);
    EXPECT_EQ(surface.row32(0)[0], 0x00FF8040u);

    surface.convertForDisplay(16);
    EXPECT_EQ(surface.depth(), 16);
    EXPECT_EQ(surface.width(), 2);
    // Two 16-bit pixels give a 4-byte row.
    EXPECT_EQ(surface.stride(), 4);
    // 0xFF, 0x80, 0x40 keep their top five bits: 31 << 10 | 16 << 5 | 8 = 0x7E08.
    EXPECT_EQ(surface.row16(0)[0], 0x7E08);
    EXPECT_EQ(surface.row16(0)[1], 0x24D5);

    surface.convertForDisplay(16); // already 16 bits: nothing happens
    EXPECT_EQ(surface.row16(0)[0], 0x7E08);
}

} // namespace
} // namespace tsl
