#include "tileset/TileRecord.h"

namespace tsl {

void TileRecord::reset(bool clearLevelData)
{
    opaqueRows = 0;
    image.fill(0);
    for (int y = 0; y < TileSize; ++y)
        mask[y] = present() ? ((y & 4) ? 0x0F0F0F0Fu : 0xF0F0F0F0u) : 0u;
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
