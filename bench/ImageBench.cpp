// Decoding speed of the image readers on a tall tileset source picture
// (320 × 32,768 pixels, drawn like tile art: sprites on the transparent
// index, flat and shaded cells, speckled textures; see makeTilesetPicture):
// the picture as PCX, as RLE8 BMP (an end of line closing every row, as
// ImageMagick writes it) and as a 64-frame FLC of 320 × 512 frames (a byte-run
// first frame, word deltas after it), each against a memcpy of the decoded
// pixels.
#include "Ratio.h"
#include "../tests/support/ImageEncoders.h"

#include "image/BmpImageReader.h"
#include "image/FlicImageReader.h"
#include "image/PcxImageReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <ostream>

namespace tsl::bench {
namespace {

constexpr int pictureWidth = 320;
constexpr int pictureHeight = 32768;
constexpr int flcFrames = 64;
constexpr int frameHeight = pictureHeight / flcFrames;

struct Inputs {
    test::Picture picture = test::makeTilesetPicture(pictureWidth, pictureHeight);
    test::Bytes pcx = test::encodePcx(picture);
    test::Bytes bmp = test::encodeBmp(picture, test::BmpKind::Rle8EolOnEveryRow);
    test::Bytes flc = makeFlc();

    test::Bytes makeFlc() const
    {
        std::vector<test::Bytes> frames;
        const std::size_t frameBytes = static_cast<std::size_t>(pictureWidth) * frameHeight;
        for (int i = 0; i < flcFrames; ++i)
            frames.emplace_back(picture.pixels.begin() + static_cast<std::ptrdiff_t>(i * frameBytes),
                                picture.pixels.begin() + static_cast<std::ptrdiff_t>((i + 1) * frameBytes));
        return test::encodeFlc(frames, pictureWidth, frameHeight, picture.palette);
    }
};

const Inputs& inputs()
{
    static const Inputs made;
    return made;
}

std::ostream& noMessages()
{
    static std::ostream discard(nullptr);
    return discard;
}

// Each decode must succeed, or the ratio would time a failure. The reader
// takes the file's bytes as its open would after reading the file.
void decodePcx(test::Bytes file)
{
    PcxImageReader reader(noMessages());
    if (!reader.openBytes("bench.pcx", std::move(file)))
        std::abort();
    benchmark::DoNotOptimize(reader.pixels.data());
}

void decodeBmp(test::Bytes file)
{
    BmpImageReader reader(noMessages());
    if (!reader.openBytes("bench.bmp", std::move(file)))
        std::abort();
    benchmark::DoNotOptimize(reader.pixels.data());
}

void decodeFlc(test::Bytes file)
{
    FlicImageReader reader(noMessages());
    if (!reader.openBytes("bench.flc", std::move(file)))
        std::abort();
    for (int frame = 0; frame < flcFrames; ++frame) {
        reader.nextFrame();
        if (reader.frameCorrupt())
            std::abort();
        benchmark::DoNotOptimize(reader.pixels.data());
    }
}

// Both sides of a ratio read warm input and make a new picture:
// - the decoder reads the file's bytes just after they were copied, outside
//   the timing, as `open` decodes bytes it has just read from the file
//   (copies all made ahead would be cold by their turn, while the floor
//   reads the same warm pixels each time);
// - the floor copies the pixels into a new buffer allocated as the reader
//   allocates its pixels, since each decode makes a new reader whose
//   pixels it allocates and frees.
constexpr int decodeRuns = 60;

double decodeSeconds(const test::Bytes& file, void (*decode)(test::Bytes))
{
    using clock = std::chrono::steady_clock;
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < decodeRuns; ++run) {
        test::Bytes copy = file;
        benchmark::DoNotOptimize(copy.data());
        const auto start = clock::now();
        decode(std::move(copy));
        best = std::min(best, std::chrono::duration<double>(clock::now() - start).count());
    }
    return best;
}

// The floor: copying the decoded pixels once into a new picture.
double memcpySeconds()
{
    const test::Bytes& source = inputs().picture.pixels;
    return bestSeconds([&] {
        PixelBuffer target(source.size());
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    });
}

void BM_PcxDecode(benchmark::State& state)
{
    for (auto _ : state)
        decodePcx(inputs().pcx);
}
BENCHMARK(BM_PcxDecode)->Unit(benchmark::kMillisecond);

void BM_BmpRle8Decode(benchmark::State& state)
{
    for (auto _ : state)
        decodeBmp(inputs().bmp);
}
BENCHMARK(BM_BmpRle8Decode)->Unit(benchmark::kMillisecond);

void BM_FlcDecode(benchmark::State& state)
{
    for (auto _ : state)
        decodeFlc(inputs().flc);
}
BENCHMARK(BM_FlcDecode)->Unit(benchmark::kMillisecond);

TSL_RATIO("pcx-decode", 6, [] { return decodeSeconds(inputs().pcx, decodePcx) / memcpySeconds(); });
TSL_RATIO("bmp-rle8-decode", 6, [] { return decodeSeconds(inputs().bmp, decodeBmp) / memcpySeconds(); });
TSL_RATIO("flc-decode", 6, [] { return decodeSeconds(inputs().flc, decodeFlc) / memcpySeconds(); });

} // namespace
} // namespace tsl::bench
