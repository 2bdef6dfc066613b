#pragma once
// Small tile and palette fixtures for the pixel tests.
#include "tileset/TileRecord.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tsl::test {

// A present tile (slot must not be 0 unless the empty tile is wanted) whose
// index at (x, y) is indexAt(x, y); opaqueRows computed from the image.
inline TileRecord makeTile(std::uint32_t slot, const std::function<std::uint8_t(int x, int y)>& indexAt)
{
    TileRecord tile;
    tile.slot = slot;
    tile.reset(true);
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x)
            tile.image[std::size_t(y * TileSize + x)] = indexAt(x, y);
    tile.computeOpaqueRows();
    return tile;
}

inline std::uint8_t& pixelOf(TileRecord& tile, int x, int y)
{
    return tile.image[std::size_t(y * TileSize + x)];
}

// A palette of 4 bytes per entry (R, G, B, 0) where every entry is (r, g, b).
inline std::array<std::uint8_t, 1024> flatPalette(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::array<std::uint8_t, 1024> palette{};
    for (int i = 0; i < 256; ++i) {
        palette[std::size_t(4 * i)] = r;
        palette[std::size_t(4 * i + 1)] = g;
        palette[std::size_t(4 * i + 2)] = b;
    }
    return palette;
}

inline void setEntry(std::array<std::uint8_t, 1024>& palette, int index, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b)
{
    palette[std::size_t(4 * index)] = r;
    palette[std::size_t(4 * index + 1)] = g;
    palette[std::size_t(4 * index + 2)] = b;
}

} // namespace tsl::test
