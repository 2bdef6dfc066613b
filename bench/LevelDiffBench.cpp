// The level diff on the largest level: reading two levels and comparing them
// against reading the two levels alone. The comparison must cost little
// beside the reads, which every diff pays anyway.
#include "BenchLevel.h"
#include "Ratio.h"

#include "level/LevelDiff.h"
#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tsl::bench {
namespace {

// The large level and a version of it after an afternoon's work: a block
// painted over, a row erased, events moved, a property and a layer speed.
struct LevelPair {
    std::vector<std::uint8_t> before, after;
};

const LevelPair& levelPair()
{
    static const LevelPair pair = [] {
        auto doc = largeLevel();
        LevelPair p;
        p.before = *LevelSerializer::write(*doc);
        Layer& sprite = doc->layer(SpriteLayerIndex);
        for (std::uint32_t y = 400; y < 440; ++y)
            for (std::uint32_t x = 200; x < 300; ++x)
                sprite.setTile(x, y, makeTileWord(1 + (x + y) % 7));
        for (std::uint32_t x = 0; x < 1023; ++x)
            doc->layer(5).setTile(x, 700, 0);
        for (std::uint32_t x = 10; x < 60; ++x)
            sprite.setEvent(x, 90, sprite.event(x, 91));
        doc->properties.nextLevel = "next.qmp";
        doc->layer(4).speedX += 1000;
        p.after = *LevelSerializer::write(*doc);
        return p;
    }();
    return pair;
}

// The best time of `work` after the two documents were emptied outside the
// timing: emptying belongs to opening a level, not to reading or comparing.
double bestSecondsFromEmpty(LevelDocument& a, LevelDocument& b, const std::function<void()>& work)
{
    using clock = std::chrono::steady_clock;
    double best = 1e9, total = 0;
    for (int run = 0; run < 3 || total < 0.3; ++run) {
        a.deleteContents();
        b.deleteContents();
        const auto start = clock::now();
        work();
        const double seconds = std::chrono::duration<double>(clock::now() - start).count();
        best = std::min(best, seconds);
        total += seconds;
    }
    return best;
}

void readInto(LevelDocument& doc, const std::vector<std::uint8_t>& file)
{
    if (!LevelSerializer::read(doc, file, "bench.qmp"))
        std::abort();
}

double levelDiffRatio()
{
    const LevelPair& files = levelPair();
    auto a = std::make_unique<LevelDocument>(quietPrompter(), quietStatus());
    auto b = std::make_unique<LevelDocument>(quietPrompter(), quietStatus());
    a->setDrawsTiles(false);
    b->setDrawsTiles(false);
    std::size_t lines = 0;
    const auto [ours, floor] = bestOfRounds(
        [&] {
            return bestSecondsFromEmpty(*a, *b, [&] {
                readInto(*a, files.before);
                readInto(*b, files.after);
                const std::vector<std::string> diff = levelDifferences(*a, *b);
                lines = diff.size();
                benchmark::DoNotOptimize(diff.data());
            });
        },
        [&] {
            return bestSecondsFromEmpty(*a, *b, [&] {
                readInto(*a, files.before);
                readInto(*b, files.after);
            });
        });
    std::printf("level-diff: two reads and the comparison %.2f ms, two reads %.2f ms (%zu lines of difference)\n",
                ours * 1e3, floor * 1e3, lines);
    return ours / floor;
}

} // namespace

TSL_RATIO("level-diff", 1.5, levelDiffRatio);

} // namespace tsl::bench
