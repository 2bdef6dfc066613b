#include "BenchFixtures.h"

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace tsl::bench {

// All eight layers 1023 x 1023 with about 40 % of the cells used: backdrop
// bands, platforms and walls drawn from ~300 tiles in repeating patterns,
// some mirrored, some animated, and events along the sprite layer's platforms.
std::unique_ptr<LevelDocument> largeLevel(Prompter& prompter, StatusSink& status)
{
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    doc->tileset.tileCount = 300;
    for (int a = 0; a < 8; ++a)
        for (int f = 0; f < 4; ++f)
            doc->animTile(a).insertFrame(f, makeTileWord(240u + 4u * a + f), prompter);
    for (int i = 0; i < LayerCount; ++i) {
        Layer& layer = doc->layer(i);
        layer.resize(MaxLayerSize, MaxLayerSize);
        for (std::uint32_t y = 0; y < MaxLayerSize; ++y) {
            TileWord* row = layer.tileRow(y);
            const bool backdrop = (y / 40 + i) % 4 == 0;
            const bool platform = y % 12 == 5;
            for (std::uint32_t x = 0; x < MaxLayerSize; ++x) {
                TileWord w = 0;
                if (backdrop)
                    w = makeTileWord(1 + ((x + 3 * i) % 16) + 16 * (y % 8), (x / 16) % 2 == 1);
                else if (platform && (x + 7 * i) % 48 < 30)
                    w = (x % 50 == 7) ? makeTileWord(x % 8, x % 100 == 7, true)
                                      : makeTileWord(130 + (x % 4) + 4 * (i % 3), (x % 48) == 29);
                else if ((x + 5 * i) % 64 < 3)
                    w = makeTileWord(200 + (y % 6) + 6 * ((x + 5 * i) % 64), (x + 5 * i) % 64 == 2);
                row[x] = w;
            }
        }
    }
    Layer& sprite = doc->layer(SpriteLayerIndex);
    for (std::uint32_t y = 4; y < MaxLayerSize; y += 12)
        for (std::uint32_t x = 0; x < MaxLayerSize; x += 10)
            sprite.setEvent(x, y, 1 + (x / 10) % 50 + (((x / 10) % 3) << 12));
    return doc;
}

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
