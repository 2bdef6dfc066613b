#include "BenchFixtures.h"

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace tsl::bench {

// A full tileset of mixed tiles: a third wholly opaque, a third with
// scattered index-0 pixels, a third with transparent rows; every fifth tile
// of tile type 1 (translucent in the parallax view).
std::unique_ptr<Tileset> mixedTileset()
{
    auto tileset = std::make_unique<Tileset>();
    std::mt19937 random(2024);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            tileset->palette[std::size_t(4 * i + c)] = std::uint8_t(random());
    tileset->tileCount = TileSlotCount;
    for (int t = 1; t < TileSlotCount; ++t) {
        TileRecord& tile = tileset->slots[std::size_t(t)];
        for (int y = 0; y < TileSize; ++y)
            for (int x = 0; x < TileSize; ++x) {
                std::uint8_t index = std::uint8_t(16 + random() % 224);
                if (t % 3 == 1 && random() % 8 == 0)
                    index = 0;
                if (t % 3 == 2 && y % 4 == 0 && x > 20)
                    index = 0;
                tile.image[std::size_t(y * TileSize + x)] = index;
            }
        tile.computeOpaqueRows();
        tile.tileType = t % 5 == 0 ? 1 : 0;
    }
    return tileset;
}

double memcpySeconds(std::size_t bytes)
{
    std::vector<std::uint8_t> from(bytes, 1), to(bytes, 2);
    return bestSeconds([&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
}

} // namespace tsl::bench
