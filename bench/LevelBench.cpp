// Level file read and write against zlib doing only its own part of the job:
// inflating the four streams (read) and deflating the same four blocks at
// level 9 (write). The quad dictionary must not search linearly, and the
// reader must not spend much beyond inflating.
#include "BenchLevel.h"
#include "Ratio.h"

#include "level/LevelDocument.h"
#include "platform/ByteView.h"
#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "codec/StreamCodec.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

namespace tsl::bench {
namespace {

Prompter& prompter()
{
    return quietPrompter();
}
StatusSink& status()
{
    return quietStatus();
}

const std::vector<std::uint8_t>& largeFile()
{
    static const std::vector<std::uint8_t> bytes = *LevelSerializer::write(*largeLevel());
    return bytes;
}

const std::vector<std::uint8_t>& emptyFile()
{
    static const std::vector<std::uint8_t> bytes = [] {
        LevelDocument doc(prompter(), status());
        return *LevelSerializer::write(doc);
    }();
    return bytes;
}

// The four streams of a file: compressed slices and their inflated sizes.
struct Streams {
    std::array<std::span<const std::uint8_t>, 4> compressed;
    std::array<std::size_t, 4> size{};
};

Streams streamsOf(const std::vector<std::uint8_t>& file)
{
    using namespace levelfile;
    const ByteView view(file);
    Streams s;
    std::size_t at = StreamsOffset;
    for (int n = 0; n < 4; ++n) {
        const std::uint32_t c = view.readU32(HeaderOffset + header::Streams + 8 * n);
        s.size[n] = view.readU32(HeaderOffset + header::Streams + 8 * n + 4);
        s.compressed[n] = view.slice(at, c);
        at += c;
    }
    return s;
}

std::array<std::vector<std::uint8_t>, 4> inflatedBlocks(const std::vector<std::uint8_t>& file)
{
    const Streams s = streamsOf(file);
    std::array<std::vector<std::uint8_t>, 4> blocks;
    for (int n = 0; n < 4; ++n) {
        blocks[n].resize(s.size[n]);
        StreamCodec::read(s.compressed[n], blocks[n].data(), s.size[n]);
    }
    return blocks;
}

void readLevel(LevelDocument& doc, const std::vector<std::uint8_t>& file)
{
    doc.deleteContents();
    if (!LevelSerializer::read(doc, file, "bench.qmp"))
        std::abort();
}

// zlib alone: the four streams inflated into buffers that already exist.
void inflateOnly(const Streams& s, std::array<std::vector<std::uint8_t>, 4>& into)
{
    for (int n = 0; n < 4; ++n) {
        uLongf size = static_cast<uLongf>(s.size[n]);
        if (uncompress(into[n].data(), &size, s.compressed[n].data(), static_cast<uLong>(s.compressed[n].size())) != Z_OK)
            std::abort();
    }
}

// zlib alone: the four blocks deflated at level 9.
void deflateOnly(const std::array<std::vector<std::uint8_t>, 4>& blocks, std::vector<std::uint8_t>& out)
{
    for (const auto& block : blocks) {
        uLongf size = static_cast<uLongf>(out.size());
        if (compress2(out.data(), &size, block.data(), static_cast<uLong>(block.size()), 9) != Z_OK)
            std::abort();
    }
}

// The best time of the level reader alone. Each read starts from the
// emptied document, emptied outside the timing: that belongs to opening a
// level, not to reading its file.
double bestReadSeconds(LevelDocument& doc, const std::vector<std::uint8_t>& file, int minRuns, double minSeconds)
{
    using clock = std::chrono::steady_clock;
    double best = 1e9, total = 0;
    for (int run = 0; run < minRuns || total < minSeconds; ++run) {
        doc.deleteContents();
        const auto start = clock::now();
        if (!LevelSerializer::read(doc, file, "bench.qmp"))
            std::abort();
        const double seconds = std::chrono::duration<double>(clock::now() - start).count();
        best = std::min(best, seconds);
        total += seconds;
    }
    return best;
}

double readRatio()
{
    const auto& file = largeFile();
    auto doc = std::make_unique<LevelDocument>(prompter(), status());
    const Streams s = streamsOf(file);
    std::array<std::vector<std::uint8_t>, 4> into;
    for (int n = 0; n < 4; ++n)
        into[n].resize(s.size[n]);
    const auto [ours, floor] = bestOfRounds([&] { return bestReadSeconds(*doc, file, 5, 0.2); },
                                            [&] { return bestSeconds([&] { inflateOnly(s, into); }, 5, 0.2); });
    std::printf("level-read: ours %.2f ms, zlib uncompress %.2f ms (file %zu bytes)\n", ours * 1e3, floor * 1e3,
                file.size());
    return ours / floor;
}

// The level writer on one core, as before the workers.
double writeRatio()
{
    StreamCodec::setWorkersAllowed(false);
    auto doc = largeLevel();
    const auto blocks = inflatedBlocks(largeFile());
    std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(blocks[3].size() + blocks[1].size())) + 65536);
    const auto [ours, floor] = bestOfRounds(
        [&] { return bestSeconds([&] { benchmark::DoNotOptimize(LevelSerializer::write(*doc)); }, 2, 0.3); },
        [&] { return bestSeconds([&] { deflateOnly(blocks, out); }, 2, 0.3); });
    std::printf("level-write: ours %.2f ms, zlib level-9 compress %.2f ms (%zu dictionary entries)\n", ours * 1e3,
                floor * 1e3, blocks[2].size() / 8);
    StreamCodec::setWorkersAllowed(true);
    return ours / floor;
}

// The level writer as saves run it, on every core, against the same streams
// deflated at level 9 on one thread.
double writeParallelRatio()
{
    auto doc = largeLevel();
    const auto blocks = inflatedBlocks(largeFile());
    std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(blocks[3].size() + blocks[1].size())) + 65536);
    const auto [ours, floor] = bestOfRounds(
        [&] { return bestSeconds([&] { benchmark::DoNotOptimize(LevelSerializer::write(*doc)); }, 2, 0.3); },
        [&] { return bestSeconds([&] { deflateOnly(blocks, out); }, 2, 0.3); });
    std::printf("level-write-parallel: ours %.2f ms on %u cores, zlib level-9 compress on one thread %.2f ms\n",
                ours * 1e3, std::thread::hardware_concurrency(), floor * 1e3);
    return ours / floor;
}

// The longest time a save of the large level keeps the window from drawing:
// the longest stretch between two progress reports (where the editor
// handles its waiting events), from the start of the save to its end.
class StallClock : public StatusSink {
public:
    using clock = std::chrono::steady_clock;
    void start() { last_ = clock::now(), longest_ = 0; }
    void setStatus(const std::string&) override { tick(); }
    void setProgress(const std::string&, double) override { tick(); }
    double longestMs()
    {
        tick();
        return longest_ * 1e3;
    }

private:
    void tick()
    {
        const auto now = clock::now();
        longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
        last_ = now;
    }
    clock::time_point last_;
    double longest_ = 0;
};

double saveStallMs()
{
    StallClock stalls;
    auto doc = largeLevel(stalls);
    const std::string path = std::filesystem::temp_directory_path() / "tessellate-bench-stall.qmp";
    double longest = 1e9;
    for (int run = 0; run < 3; ++run) {
        stalls.start();
        if (!doc->saveLevel(path))
            std::abort();
        longest = std::min(longest, stalls.longestMs());
    }
    std::filesystem::remove(path);
    std::printf("save-stall-ms: the longest time the save of the large level keeps the window from drawing, "
                "in ms (best of 3 saves)\n");
    return longest;
}

TSL_RATIO("level-read", 1.5, readRatio);
TSL_RATIO("level-write", 1.3, writeRatio);
TSL_RATIO("level-write-parallel", 0.65, writeParallelRatio);
TSL_RATIO("save-stall-ms", 100, saveStallMs);

void BM_ReadEmptyLevel(benchmark::State& state)
{
    auto doc = std::make_unique<LevelDocument>(prompter(), status());
    for (auto _ : state)
        readLevel(*doc, emptyFile());
}
BENCHMARK(BM_ReadEmptyLevel)->Unit(benchmark::kMillisecond);

void BM_WriteEmptyLevel(benchmark::State& state)
{
    auto doc = std::make_unique<LevelDocument>(prompter(), status());
    for (auto _ : state)
        benchmark::DoNotOptimize(LevelSerializer::write(*doc));
}
BENCHMARK(BM_WriteEmptyLevel)->Unit(benchmark::kMillisecond);

void BM_ReadLargeLevel(benchmark::State& state)
{
    auto doc = std::make_unique<LevelDocument>(prompter(), status());
    for (auto _ : state)
        readLevel(*doc, largeFile());
}
BENCHMARK(BM_ReadLargeLevel)->Unit(benchmark::kMillisecond);

void BM_WriteLargeLevel(benchmark::State& state)
{
    auto doc = largeLevel();
    for (auto _ : state)
        benchmark::DoNotOptimize(LevelSerializer::write(*doc));
}
BENCHMARK(BM_WriteLargeLevel)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tsl::bench
