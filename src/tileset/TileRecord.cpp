#include "tileset/TileRecord.h"

namespace tsl {

namespace {

// The 4 x 4 checkerboard of a present slot without a tileset.
constexpr std::array<std::uint32_t, TileSize> checkerboard()
{
    std::array<std::uint32_t, TileSize> rows{};
    for (int y = 0; y < TileSize; ++y)
        rows[y] = (y & 4) ? 0x0F0F0F0Fu : 0xF0F0F0F0u;
    return rows;
}

} // namespace

void TileRecord::reset(bool clearLevelData)
{
    // A tileset load resets every slot past its tiles: whole arrays at once.
    static constexpr std::array<std::uint32_t, TileSize> presentMask = checkerboard();
    opaqueRows = 0;
    image.fill(0);
    if (present())
        mask = presentMask;
    else
        mask.fill(0);
    if (clearLevelData) {
        tileType = 0;
        tileEvent = 0;
    }
}

void TileRecord::computeOpaqueRows()
{
    opaqueRows = 0xFFFFFFFFu;
    for (int y = 0; y < TileSize; ++y) {
        const std::uint8_t* row = image.data() + y * TileSize;
        for (int x = 0; x < TileSize; ++x) {
            if (row[x] == 0) {
                opaqueRows &= ~(1u << y);
                break;
            }
        }
    }
}

} // namespace tsl
