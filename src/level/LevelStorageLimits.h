#pragma once
// Two limits the level file puts on what it stores, shared by the level
// writer (which warns and saves anyway) and the level checker (which reports
// them before anyone saves).
#include "level/TileWord.h"
#include "tileset/TileRecord.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>

namespace tsl {

// Tiles are stored in groups of four columns, so a horizontally repeating
// layer is written with the smallest multiple of its width that 4 divides;
// nothing when that passes the widest layer (the layer is then stored
// unaligned and its repetition shows a seam).
constexpr std::optional<std::uint32_t> repeatingStoredWidth(std::uint32_t width)
{
    if (width == 0)
        return width;
    const std::uint32_t aligned = width * (4 / std::gcd(width, 4u));
    if (aligned > MaxLayerSize)
        return std::nullopt;
    return aligned;
}

// The tile slots the file keeps for plain tiles: the tileset's count, or
// more when the layers name tiles past it.
constexpr std::uint32_t plainTileSlotsInUse(std::uint32_t tileCount, std::uint32_t highestPlainTile)
{
    return std::max<std::uint32_t>(tileCount, highestPlainTile == 0 ? 0 : highestPlainTile + 1);
}

// Plain tiles and animated tiles share the 1,024 slots of a level in the
// game; a level past that is saved but cannot be played.
constexpr bool tileSlotsFit(std::uint32_t plainTiles, std::uint32_t animTiles)
{
    return plainTiles + animTiles < std::uint32_t(TileSlotCount);
}

} // namespace tsl
