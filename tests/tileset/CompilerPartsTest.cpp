/*
 * Unit tests for three building blocks of the tileset compiler. The first checks that the stepwise
 * compressor, run one 16384-byte piece per step, produces the same bytes as a single
 * StreamCodec::write at the same level. The second builds rows by hand and checks the transparency
 * record: one 32-bit word per row, then each row's run list. The third checks colour keys at
 * black, white and grey, and at corners of the key space whose colours have to be clamped.
 */
#include "codec/StreamCodec.h"
#include "tileset/ColourKey.h"
#include "tileset/StepwiseCompressor.h"
#include "tileset/TransparencyRecord.h"

#include <gtest/gtest.h>

#include <random>

namespace tsl {
namespace {

TEST(StepwiseCompressorTest, ProducesExactlyTheOnePieceBytes)
{
    std::mt19937 random(7);
    for (int level : {StreamCodec::FileCompressionLevel, 1})
    for (std::size_t size : {std::size_t(0), std::size_t(100), std::size_t(16384), std::size_t(16385),
                             std::size_t(70000)}) {
        SCOPED_TRACE(level);
        std::vector<std::uint8_t> data(size);
        for (std::size_t i = 0; i < size; ++i)
            data[i] = std::uint8_t(i % 3 == 0 ? random() : i / 50);
        std::vector<std::uint8_t> expected;
        StreamCodec::write(expected, data.data(), data.size(), level);

        StepwiseCompressor compressor;
        compressor.start(data.data(), data.size(), level);
        int steps = 1;
        while (compressor.step())
            ++steps;
        // The 0xAA byte already in out checks that finish appends to it and returns only the
        // length it appended.
        std::vector<std::uint8_t> out{0xAA};
        EXPECT_EQ(compressor.finish(out), expected.size());
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 1, out.end()), expected) << size;
        // Worked: 16385 bytes give (16385 + 16383) / 16384 = 2 steps and 70000 bytes give 5; for 0
        // bytes step() must return false at once, leaving only the counted start.
        EXPECT_EQ(steps, size == 0 ? 1 : int((size + 16383) / 16384)) << size;
    }
}

TEST(TransparencyRecordTest, RowWordsAndRunLists)
{
    std::uint8_t image[1024] = {};
    // Row 0: "..XX.X" then transparent to the end; index 1 counts as transparent.
    image[2] = 5;
    image[3] = 2;
    image[4] = 1;
    image[5] = 9;
    // Row 1: fully opaque.
    for (int x = 0; x < 32; ++x)
        image[32 + x] = 200;
    // Row 2: alternating, 16 pairs.
    for (int x = 1; x < 32; x += 2)
        image[64 + x] = 3;
    std::vector<std::uint8_t> out;
    std::size_t length = appendTransparencyRecord(image, out);
    ASSERT_EQ(length, out.size());
    // Row 0's word marks opaque pixels by bit x: bits 2, 3 and 5 give 0b101100. Index 1 at x = 4
    // stays clear.
    EXPECT_EQ(out[0], 0b101100);
    // The four bytes of the fully opaque row 1 form a little-endian word with all 32 bits set.
    EXPECT_EQ(out[4] | out[5] << 8 | out[6] << 16 | out[7] << 24, 0xFFFFFFFF);
    const std::vector<std::uint8_t> lists(out.begin() + 128, out.end());
    // Each row list is a run count followed by (skip, length) pairs. Row 0 is 2, (2, 2), (1, 1);
    // row 1 is 1, (0, 32); row 2 starts with its count of 16.
    const std::vector<std::uint8_t> head{2, 2, 2, 1, 1, 1, 0, 32, 16};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), lists.begin()));
    EXPECT_EQ(length, 128u + 5 + 3 + 33 + 29); // rows 3..31 are empty: one count byte each

    std::uint8_t checker[1024];
    for (int i = 0; i < 1024; ++i)
        checker[i] = (i % 2) ? 2 : 0;
    out.clear();
    // Every row of the checkerboard has 16 runs of one pixel, so each takes 1 + 16 * 2 = 33 bytes:
    // 32 * 33 + 128 = 1184.
    EXPECT_EQ(appendTransparencyRecord(checker, out), 1184u);
}

TEST(ColourKeyTest, KeysAndTheirColours)
{
    ColourKey white = ColourKey::of(0xFFFFFF);
    EXPECT_EQ(white.y(), 254u);
    ColourKey black = ColourKey::of(0);
    EXPECT_EQ(black.y(), 0u);
    EXPECT_EQ(black.u5(), 15u);
    EXPECT_EQ(black.v5(), 15u);
    // The bucket puts u5 above v5: 15 << 5 | 15 = 495.
    EXPECT_EQ(black.bucket(), 15u << 5 | 15u);
    // A grey comes back close to itself.
    std::uint32_t grey = ColourKey::of(0x808080).colour();
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(int((grey >> (8 * c)) & 0xFF), 128, 12) << c;
    // Corners of the key space lie outside the RGB cube: components are clamped.
    EXPECT_EQ(ColourKey::from(0, 0).colour(), 0u | 135u << 8); // R, B below 0
    std::uint32_t high = ColourKey::from(31 << 5 | 31, 255).colour();
    EXPECT_EQ(high & 0xFF, 255u);
    EXPECT_EQ((high >> 16) & 0xFF, 255u);
}

} // namespace
} // namespace tsl
