// Tileset benchmarks: loading a full tileset and compiling a full source,
// each against the zlib work it cannot avoid, measured in the same run.
#include "Ratio.h"

#include "../tests/support/ImageEncoders.h"
#include "codec/StreamCodec.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "tileset/TilesetCompiler.h"
#include "tileset/TilesetFormat.h"
#include "tileset/TilesetReader.h"
#include "tileset/TilesetWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>

namespace tsl::bench {

namespace {

struct NoFeedback : CompileFeedback {
    void pump() override {}
    void progress(int, double) override {}
};

// A scratch folder for the files the benchmarks write. A memory-backed one
// when the system has it: the ratios compare processing with zlib's work, and
// the flush of a saved file to a shared disk would only add that disk's
// latency of the moment.
struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
        std::string templ = (base / "tsl-bench-XXXXXX").string();
        if (!::mkdtemp(templ.data()))
            std::abort();
        path = templ + "/";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::string& scratchFolder()
{
    static const ScratchFolder folder;
    return folder.path;
}

// A TILE file of 1,024 distinct textured tiles, made by the compiler's writer.
const std::vector<std::uint8_t>& fullTileset()
{
    static const std::vector<std::uint8_t> file = [] {
        test::Picture picture = test::makePicture(320, 32 * 103, 3);
        CompileWork work;
        work.tileCount = 1024;
        for (std::uint32_t t = 0; t < 1024; ++t) {
            TileImage& image = work.images.emplace_back();
            TileMask& mask = work.masks.emplace_back();
            mask.fill(0);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    std::uint8_t index = picture.at(32 * (t % 10) + x, 32 * (t / 10) + y);
                    image[32 * y + x] = (x + y + t) % 11 == 0 ? 0 : index; // some transparency
                    if (image[32 * y + x] >= 2)
                        mask[y] |= 1u << x;
                }
        }
        for (int i = 0; i < 256; ++i)
            work.sourcePalette[i] = picture.palette[3 * i] | picture.palette[3 * i + 1] << 8
                | picture.palette[3 * i + 2] << 16;
        NoFeedback feedback;
        return buildTilesetFile(work, "Benchmark", false, feedback);
    }();
    return file;
}

// Best times of both sides, measured in alternating rounds so that load from
// other processes on the machine falls on both alike.
double interleavedRatio(const std::function<void()>& ours, const std::function<void()>& floor)
{
    double bestOurs = 1e9, bestFloor = 1e9;
    for (int round = 0; round < 8; ++round) {
        bestOurs = std::min(bestOurs, bestSeconds(ours, 5, 0.05));
        bestFloor = std::min(bestFloor, bestSeconds(floor, 5, 0.05));
    }
    return bestOurs / bestFloor;
}

// Inflates the four streams of a TILE file the way the floor does: plain uncompress.
void uncompressStreams(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t> (&out)[4])
{
    std::size_t at = TilesetStreamsOffset;
    for (std::size_t s = 0; s < 4; ++s) {
        const std::uint8_t* header = file.data() + FileNoteSize;
        uLong packed = readLe32(header + tileset_header::packedSize(s));
        uLongf unpacked = readLe32(header + tileset_header::unpackedSize(s));
        out[s].resize(unpacked);
        if (uncompress(out[s].data(), &unpacked, file.data() + at, packed) != Z_OK)
            std::abort();
        at += packed;
    }
}

double tilesetReadRatio()
{
    const std::string name = "full.qmt";
    writeFileSafely(scratchFolder() + name, fullTileset());
    auto tileset = std::make_unique<Tileset>();
    HeadlessPrompter prompter;
    std::vector<std::uint8_t> streams[4];
    return interleavedRatio(
        [&] {
            if (!loadTileset(*tileset, scratchFolder(), name, prompter) || tileset->tileCount != 1024)
                std::abort();
        },
        [&] { uncompressStreams(fullTileset(), streams); });
}

// 320 x 3,264 pixels: 1,020 tiles, every seventh one a copy of an earlier tile.
const std::vector<std::uint8_t>& compileSource()
{
    static const std::vector<std::uint8_t> pcx = [] {
        test::Picture picture = test::makePicture(320, 3264, 5);
        for (int t = 7; t < 1020; t += 7) {
            int from = t / 3;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    picture.pixels[std::size_t(32 * (t / 10) + y) * 320 + 32 * (t % 10) + x] =
                        picture.pixels[std::size_t(32 * (from / 10) + y) * 320 + 32 * (from % 10) + x];
        }
        return test::encodePcx(picture);
    }();
    return pcx;
}

double compileRatio()
{
    writeFileSafely(scratchFolder() + "source.pcx", compileSource());
    CompilerHost host;
    auto compile = [&] {
        TilesetEntry entry;
        entry.description = "Benchmark";
        entry.fileName = "compiled.qmt";
        entry.sourceImage = "source.pcx";
        entry.remap = true;
        TilesetCompiler compiler({entry}, host);
        compiler.setSourceFolder(scratchFolder());
        compiler.setOutputFolder(scratchFolder());
        if (!compiler.build() || compiler.successCount() != 1)
            std::abort();
    };
    compile();
    std::vector<std::uint8_t> streams[4];
    uncompressStreams(readFileBytes(scratchFolder() + "compiled.qmt"), streams);
    return interleavedRatio(compile, [&] {
        std::vector<std::uint8_t> out;
        for (const auto& stream : streams)
            StreamCodec::write(out, stream.data(), stream.size());
        benchmark::DoNotOptimize(out.data());
    });
}

} // namespace

TSL_RATIO("tileset-read", 1.5, tilesetReadRatio);
TSL_RATIO("compile", 1.25, compileRatio);

} // namespace tsl::bench
