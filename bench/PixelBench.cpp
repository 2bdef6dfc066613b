// The pixel paths that run on every paint or tileset load: building the tile
// cache, composing a view's frame from cache squares, and the parallax
// preview's 8-layer frame. Each is measured against memcpy of the bytes it
// produces.
#include "BenchFixtures.h"
#include "Ratio.h"

#include "platform/Prompter.h"
#include "platform/StatusSink.h"
#include "drawing/TileCache.h"
#include "tileset/Tileset.h"
#include "drawing/DibSurface.h"
#include "drawing/IndexedSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace tsl::bench {
namespace {

HeadlessPrompter prompter;
NullStatusSink nullStatus;

const Tileset& sharedTileset()
{
    static const std::unique_ptr<Tileset> tileset = mixedTileset();
    return *tileset;
}

std::size_t cacheBytes(const TileCache& cache)
{
    std::size_t bytes = 0;
    for (int z = 0; z < TileCache::ZoomLevels; ++z)
        for (int k = 0; k < TileCache::StripsPerLevel; ++k)
            bytes += cache.strip(z, k).byteCount();
    return bytes;
}

// Build time over the memcpy of the cache's output bytes, at one depth.
double cacheBuildRatio(int depth)
{
    TileCache cache(prompter, depth);
    cache.buildTileCache(sharedTileset(), nullStatus); // the strips exist from here on
    const double build = bestSeconds([&] { cache.buildTileCache(sharedTileset(), nullStatus); });
    return build / memcpySeconds(cacheBytes(cache));
}

// A 1920 x 1080 frame composed at one zoom level, every cell one copyCached.
struct FrameCompose {
    explicit FrameCompose(int level) : level(level), frame(prompter), cache(prompter, 32)
    {
        frame.create(1920, 1080, 32);
        cache.buildTileCache(sharedTileset(), nullStatus);
        const int s = TileSize >> level;
        std::mt19937 random(level);
        for (int y = 0; y < 1080; y += s)
            for (int x = 0; x < 1920; x += s)
                cells.push_back({x, y, int(random() % TileSlotCount), random() % 4 == 0});
    }
    void compose()
    {
        for (const Cell& c : cells)
            cache.copyCached(c.slot, level, c.flip, frame, c.x, c.y, RasterOp::Copy);
        benchmark::DoNotOptimize(frame.bits());
        benchmark::ClobberMemory();
    }
    struct Cell {
        int x, y, slot;
        bool flip;
    };
    int level;
    DibSurface frame;
    TileCache cache;
    std::vector<Cell> cells;
};

double frameComposeRatio(int level)
{
    FrameCompose f(level);
    const double compose = bestSeconds([&] { f.compose(); });
    return compose / memcpySeconds(std::size_t(1920) * 1080 * 4);
}

// The parallax preview's frame: eight layers of full tile cover at their
// own scroll offsets, back to front, into a 1280 x 720 canvas.
struct ParallaxFrame {
    static constexpr int Width = 1280, Height = 720;
    ParallaxFrame() : canvas(prompter)
    {
        canvas.resize(Width, Height);
        std::mt19937 random(8);
        for (int layer = 0; layer < 8; ++layer) {
            const int offsetX = int(random() % 4096), offsetY = int(random() % 4096);
            Layer& l = layers[std::size_t(layer)];
            l.phase = (offsetX + offsetY) & 1;
            // The first column starts inside the left margin, so edge tiles
            // fall partly into it.
            for (int y = IndexedSurface::Margin - offsetY % 32; y < IndexedSurface::Margin + Height; y += 32)
                for (int x = IndexedSurface::Margin - offsetX % 32; x < IndexedSurface::Margin + Width; x += 32)
                    l.cells.push_back({x, y, &sharedTileset().slots[1 + random() % 1023], random() % 4 == 0});
        }
    }
    void draw()
    {
        for (const Cell& c : layers[7].cells)
            canvas.blitOpaque(*c.tile, c.x, c.y, c.flip);
        for (int layer = 6; layer >= 0; --layer) {
            const Layer& l = layers[std::size_t(layer)];
            for (const Cell& c : l.cells)
                canvas.blitLayerTile(*c.tile, c.x, c.y, c.flip, l.phase);
        }
        benchmark::DoNotOptimize(canvas.bits());
        benchmark::ClobberMemory();
    }
    struct Cell {
        int x, y;
        const TileRecord* tile;
        bool flip;
    };
    struct Layer {
        int phase = 0;
        std::vector<Cell> cells;
    };
    IndexedSurface canvas;
    std::array<Layer, 8> layers;
};

double parallaxFrameRatio()
{
    ParallaxFrame f;
    const double frame = bestSeconds([&] { f.draw(); });
    return frame / (8 * memcpySeconds(std::size_t(f.canvas.stride()) * std::size_t(f.canvas.height())));
}

// The build is measured at both strip depths; the worse ratio counts.
TSL_RATIO("tile-cache-build", 12, [] { return std::max(cacheBuildRatio(32), cacheBuildRatio(16)); });
TSL_RATIO("frame-compose-32", 4, [] { return frameComposeRatio(0); });
TSL_RATIO("frame-compose-4", 8, [] { return frameComposeRatio(3); });
TSL_RATIO("parallax-frame", 4, [] { return parallaxFrameRatio(); });

void BM_TileCacheBuild(benchmark::State& state)
{
    TileCache cache(prompter, int(state.range(0)));
    cache.buildTileCache(sharedTileset(), nullStatus);
    for (auto _ : state)
        cache.buildTileCache(sharedTileset(), nullStatus);
}
BENCHMARK(BM_TileCacheBuild)->Arg(32)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_FrameCompose(benchmark::State& state)
{
    FrameCompose f(int(state.range(0)));
    for (auto _ : state)
        f.compose();
}
BENCHMARK(BM_FrameCompose)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_ParallaxFrame(benchmark::State& state)
{
    ParallaxFrame f;
    for (auto _ : state)
        f.draw();
}
BENCHMARK(BM_ParallaxFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tsl::bench
