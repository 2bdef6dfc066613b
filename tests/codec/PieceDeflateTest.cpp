// Compressing a stream's pieces on several threads must give exactly the
// serial writer's bytes: the level and tileset files are compared byte for
// byte across saves, and their CRC-32 covers the compressed streams.
#include "codec/PieceDeflate.h"
#include "codec/StreamCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace tsl {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes serial(const Bytes& data, int level = 9)
{
    Bytes out;
    StreamCodec::writeSerial(out, data.data(), data.size(), level);
    return out;
}

Bytes onWorkers(const Bytes& data, CompressionWorkers& workers, int level = 9, std::size_t piecesPerRun = 0)
{
    Bytes out{0x5A}; // appends after what is there
    const std::size_t written = deflatePiecesOnWorkers(out, data.data(), data.size(), level, workers, {}, piecesPerRun);
    EXPECT_EQ(written + 1, out.size());
    return Bytes(out.begin() + 1, out.end());
}

// zlib's own reader, adler-32 included: the joined stream must be valid on its own.
void expectInflatesTo(const Bytes& stream, const Bytes& data)
{
    Bytes back(data.size() + 1);
    uLongf size = static_cast<uLongf>(back.size());
    ASSERT_EQ(uncompress(back.data(), &size, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    back.resize(size);
    EXPECT_TRUE(back == data);
}

void expectSameAsSerial(const Bytes& data, CompressionWorkers& workers, int level = 9, std::size_t piecesPerRun = 0)
{
    const Bytes parallel = onWorkers(data, workers, level, piecesPerRun);
    EXPECT_TRUE(parallel == serial(data, level)) << "size " << data.size() << " level " << level;
    expectInflatesTo(parallel, data);
}

enum class Kind { Random, Zero, Text, FarRepeats };

// Far repeats copy runs from 20 to 40 KiB back, so matches reach across
// piece borders to the far end of the window.
Bytes make(Kind kind, std::size_t n)
{
    Bytes data(n);
    std::mt19937 random(static_cast<unsigned>(n) * 31 + static_cast<unsigned>(kind));
    for (std::size_t i = 0; i < n; ++i) {
        switch (kind) {
        case Kind::Random: data[i] = static_cast<std::uint8_t>(random()); break;
        case Kind::Zero: break;
        case Kind::Text: data[i] = static_cast<std::uint8_t>("the tile layer of the level "[random() % 28]); break;
        case Kind::FarRepeats:
            if (i > 40000 && random() % 4 != 0) {
                const std::size_t run = std::min<std::size_t>(n - i, 50 + random() % 400);
                const std::size_t back = 20000 + random() % 12400;
                for (std::size_t k = 0; k < run; ++k, ++i)
                    data[i] = data[i - back];
                --i;
            } else {
                data[i] = static_cast<std::uint8_t>(random() % 7 == 0 ? random() : i / 300);
            }
            break;
        }
    }
    return data;
}

TEST(PieceDeflateTest, SameBytesAsSerialAtAndAroundPieceAndWindowBorders)
{
    CompressionWorkers workers(3);
    constexpr std::size_t P = StreamCodec::PieceSize;
    const std::size_t sizes[] = {0, 1, 100, P - 1, P, P + 1, 2 * P - 1, 2 * P, 2 * P + 1, 3 * P - 1, 3 * P,
                                 3 * P + 1, 4 * P, 4 * P + 2, 9 * P + 5000};
    for (Kind kind : {Kind::Random, Kind::Zero, Kind::Text, Kind::FarRepeats})
        for (std::size_t n : sizes) {
            SCOPED_TRACE(::testing::Message() << "kind " << int(kind) << " size " << n);
            expectSameAsSerial(make(kind, n), workers);
        }
}

TEST(PieceDeflateTest, SameBytesForEveryRunLength)
{
    CompressionWorkers workers(2);
    const Bytes data = make(Kind::FarRepeats, 9 * StreamCodec::PieceSize + 77);
    for (std::size_t piecesPerRun : {1u, 2u, 3u, 4u, 9u, 10u, 50u})
        expectSameAsSerial(data, workers, 9, piecesPerRun);
}

TEST(PieceDeflateTest, SameBytesAsSerialAtEveryLazyMatchingLevel)
{
    CompressionWorkers workers(2);
    const Bytes data = make(Kind::FarRepeats, 6 * StreamCodec::PieceSize + 333);
    for (int level = 4; level <= 9; ++level)
        expectSameAsSerial(data, workers, level);
}

TEST(PieceDeflateTest, SameBytesWithOneWorkerAndMoreWorkersThanPieces)
{
    const Bytes data = make(Kind::Text, 3 * StreamCodec::PieceSize + 7);
    for (std::size_t threads : {1u, 8u}) {
        CompressionWorkers workers(threads);
        expectSameAsSerial(data, workers);
    }
}

// Everything the fuzz targets ever kept: odd bytes of every sort, each
// stream also repeated to span several pieces.
TEST(PieceDeflateTest, SameBytesAsSerialOnEveryFuzzInput)
{
    CompressionWorkers workers(2);
    int files = 0;
    for (const char* folder : {"fuzz/regressions", "fuzz/seeds"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(TESSELLATE_SOURCE_DIR) / folder)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
            SCOPED_TRACE(entry.path().string());
            expectSameAsSerial(bytes, workers);
            Bytes repeated;
            while (!bytes.empty() && repeated.size() < 5 * StreamCodec::PieceSize)
                repeated.insert(repeated.end(), bytes.begin(), bytes.end());
            expectSameAsSerial(repeated, workers);
            ++files;
        }
    }
    EXPECT_GT(files, 10);
}

TEST(PieceDeflateTest, ProgressRisesToOneOnTheWaitingThread)
{
    CompressionWorkers workers(2);
    const Bytes data = make(Kind::Text, 8 * StreamCodec::PieceSize);
    std::vector<double> seen;
    const auto caller = std::this_thread::get_id();
    Bytes out;
    deflatePiecesOnWorkers(out, data.data(), data.size(), 9, workers, [&](double fraction) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        seen.push_back(fraction);
    });
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0);
    EXPECT_TRUE(out == serial(data));
}

// A Stop in the compiler's dialog throws out of the progress callback: the
// exception reaches the caller only after the workers have let go of the
// data (the caller frees it at once), and the pool goes on working.
TEST(PieceDeflateTest, AThrowingProgressStopsTheWorkersBeforeItLeaves)
{
    CompressionWorkers workers(2);
    struct Stop {};
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto data = std::make_unique<Bytes>(make(Kind::Text, 64 * StreamCodec::PieceSize));
        Bytes out;
        EXPECT_THROW(deflatePiecesOnWorkers(out, data->data(), data->size(), 9, workers,
                                            [](double) { throw Stop{}; }),
                     Stop);
        std::fill(data->begin(), data->end(), 0xEE); // what a worker still reading would see
        data.reset();
    }
    const Bytes data = make(Kind::Text, 8 * StreamCodec::PieceSize);
    Bytes out;
    deflatePiecesOnWorkers(out, data.data(), data.size(), 9, workers, {});
    EXPECT_TRUE(out == serial(data));
}

TEST(PieceDeflateTest, StreamCodecWriteGivesTheSerialBytesAtEveryLevel)
{
    // Levels 1 to 3 stay serial (their match history differs piece by piece).
    const Bytes data = make(Kind::FarRepeats, 5 * StreamCodec::PieceSize + 1);
    for (int level = 1; level <= 9; ++level) {
        Bytes out;
        StreamCodec::write(out, data.data(), data.size(), level);
        EXPECT_TRUE(out == serial(data, level)) << level;
    }
}

} // namespace
} // namespace tsl
