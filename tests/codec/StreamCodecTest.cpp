#include "codec/StreamCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <numeric>

namespace tsl {
namespace {

std::vector<std::uint8_t> pattern(std::size_t n)
{
    std::vector<std::uint8_t> data(n);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        data[i] = static_cast<std::uint8_t>((i % 97 < 50) ? i % 7 : state >> 24);
    }
    return data;
}

TEST(StreamCodecTest, RoundTripsAcrossPieceBoundaries)
{
    for (std::size_t n : {std::size_t(0), std::size_t(1), StreamCodec::PieceSize - 1, StreamCodec::PieceSize,
                          StreamCodec::PieceSize + 1, 3 * StreamCodec::PieceSize + 17}) {
        SCOPED_TRACE(n);
        const auto data = pattern(n);
        std::vector<std::uint8_t> out{0xAA, 0xBB}; // appends after what is there
        const std::size_t written = StreamCodec::write(out, data.data(), data.size());
        ASSERT_EQ(out.size(), 2 + written);
        EXPECT_EQ(out[0], 0xAA);
        std::vector<std::uint8_t> back(n);
        EXPECT_TRUE(StreamCodec::read(std::span(out).subspan(2), back.data(), n));
        EXPECT_EQ(back, data);
    }
}

// One zlib state for several streams: each must come out as a fresh
// compression would give it, a small stream after a large one included
// (nothing of the earlier stream's window or dictionary may leak into it).
TEST(StreamCodecTest, DeflaterWritesEachStreamAsAFreshOne)
{
    for (int level : {1, StreamCodec::FileCompressionLevel}) {
        SCOPED_TRACE(level);
        StreamCodec::Deflater deflater(level);
        for (std::size_t n : {3 * StreamCodec::PieceSize + 17, std::size_t(300), std::size_t(0),
                              StreamCodec::PieceSize}) {
            SCOPED_TRACE(n);
            const auto data = pattern(n);
            std::vector<std::uint8_t> fresh;
            StreamCodec::write(fresh, data.data(), data.size(), level);
            std::vector<std::uint8_t> reused{0xAA};
            EXPECT_EQ(deflater.write(reused, data.data(), data.size()), fresh.size());
            EXPECT_EQ(std::vector<std::uint8_t>(reused.begin() + 1, reused.end()), fresh);
        }
    }
}

// A thread keeps its last zlib state for the next stream, also one whose
// stream stopped halfway (a cancelled save): the next stream must still be
// what zlib alone makes of it.
TEST(StreamCodecTest, AStateLeftHalfwayIsNotCarriedIntoTheNextStream)
{
    struct Stop {};
    const auto large = pattern(3 * StreamCodec::PieceSize);
    std::vector<std::uint8_t> abandoned;
    EXPECT_THROW(StreamCodec::writeSerial(abandoned, large.data(), large.size(), StreamCodec::FileCompressionLevel,
                                          [](double) { throw Stop{}; }),
                 Stop);

    const auto small = pattern(5000);
    std::vector<std::uint8_t> ours;
    StreamCodec::writeSerial(ours, small.data(), small.size());
    std::vector<std::uint8_t> zlibs(compressBound(uLong(small.size())));
    uLongf zlibSize = uLongf(zlibs.size());
    ASSERT_EQ(compress2(zlibs.data(), &zlibSize, small.data(), uLong(small.size()), StreamCodec::FileCompressionLevel),
              Z_OK);
    zlibs.resize(zlibSize);
    EXPECT_EQ(ours, zlibs);
}

TEST(StreamCodecTest, ReadRefusesWrongSizeAndDamage)
{
    const auto data = pattern(5000);
    std::vector<std::uint8_t> out;
    StreamCodec::write(out, data.data(), data.size());
    std::vector<std::uint8_t> back(6000);
    EXPECT_FALSE(StreamCodec::read(out, back.data(), 4999)); // would overflow the destination
    EXPECT_FALSE(StreamCodec::read(out, back.data(), 5001)); // inflates short
    EXPECT_FALSE(StreamCodec::read(std::span(out).first(out.size() / 2), back.data(), 5000));
    std::vector<std::uint8_t> badHeader = out;
    badHeader[1] ^= 0x01; // header check bits
    EXPECT_FALSE(StreamCodec::read(badHeader, back.data(), 5000));
    std::vector<std::uint8_t> noTrailer(out.begin(), out.end() - 1);
    EXPECT_FALSE(StreamCodec::read(noTrailer, back.data(), 5000));
    // The adler-32 is left to the file's own CRC-32 over the stream bytes.
    std::vector<std::uint8_t> otherTrailer = out;
    otherTrailer.back() ^= 0xFF;
    EXPECT_TRUE(StreamCodec::read(otherTrailer, back.data(), 5000));
    EXPECT_FALSE(StreamCodec::read({}, back.data(), 0));
}

TEST(StreamCodecTest, TailCrcStartsAt262)
{
    auto file = pattern(1000);
    const std::uint32_t expected = crc32(0, file.data() + 262, 1000 - 262);
    EXPECT_EQ(StreamCodec::tailCrc(file), expected);
    file[100] ^= 1; // the head is not covered
    EXPECT_EQ(StreamCodec::tailCrc(file), expected);
    file[262] ^= 1;
    EXPECT_NE(StreamCodec::tailCrc(file), expected);
    EXPECT_EQ(StreamCodec::tailCrc(std::span(file).first(262)), 0u);
}

} // namespace
} // namespace tsl
