// The parallax preview's full repaint: all eight layers of the large level
// composed by the view's own picture (offsets, tiling, animated tiles,
// transparent and checkerboard blits, the viewport frame) into a 1280 x 720
// client, against memcpy of the client's bytes once per layer.
#include "BenchFixtures.h"
#include "Ratio.h"

#include "level/ParallaxPicture.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <benchmark/benchmark.h>

namespace tsl::bench {
namespace {

struct ParallaxRepaint {
    static constexpr int Width = 1280, Height = 720;

    ParallaxRepaint() : doc(largeLevel()), picture(prompter)
    {
        // The large level names slots 1..299; give them pictures.
        const std::unique_ptr<Tileset> tiles = mixedTileset();
        for (std::uint32_t slot = 1; slot < doc->tileset.tileCount; ++slot)
            doc->tileset.slots[slot] = tiles->slots[slot];
        picture.resize(Width, Height);
        // Every layer repeats, so at the sprite layer's middle each one shows
        // its own part of the level rather than the empty space past its edge
        // (the nearest layers move up to 3.4 times as far as the sprite layer).
        for (int i = 0; i < LayerCount; ++i)
            doc->layer(i).tileWidth = doc->layer(i).tileHeight = true;
        // A camera off the cell grid.
        offsets = parallaxOffsets(*doc, SpriteLayerIndex, (std::int64_t(16001) << 16) + 777,
                                  (std::int64_t(15003) << 16) + 123);
    }
    void repaint()
    {
        picture.invalidate();
        picture.update(*doc, offsets, {640, 480}, tick += 16);
        benchmark::DoNotOptimize(picture.canvas().bits());
        benchmark::ClobberMemory();
    }

    HeadlessPrompter prompter;
    NullStatusSink status;
    std::unique_ptr<LevelDocument> doc;
    ParallaxPicture picture;
    ParallaxOffsets offsets{};
    std::uint32_t tick = 0;
};

double parallaxRepaintRatio()
{
    ParallaxRepaint r;
    const double repaint = bestSeconds([&] { r.repaint(); });
    return repaint / (8 * memcpySeconds(std::size_t(r.picture.canvas().stride()) * std::size_t(r.picture.canvas().height())));
}

TSL_RATIO("parallax-repaint", 6, [] { return parallaxRepaintRatio(); });

void BM_ParallaxRepaint(benchmark::State& state)
{
    ParallaxRepaint r;
    for (auto _ : state)
        r.repaint();
}
BENCHMARK(BM_ParallaxRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tsl::bench
