#pragma once
// How a level maps onto a Tiled map, shared by the exporter and the importer.
//
// The tileset is one picture of 32 x 32 tiles, 10 per row: tile id s is tile
// slot s (0..1,023, slot 0 and slots past the tileset's end transparent),
// and tile id FirstAnimatedTileId + a is animated tile a, drawn as its first
// frame and carrying a Tiled animation. A cell's gid is 1 + tile id, with
// TMX's horizontal flip flag for a mirrored word; gid 0 is an empty cell.
#include "level/TileWord.h"

#include <cstdint>

namespace tsl::tmx {

constexpr int TilesPerRow = 10;
constexpr std::uint32_t FirstGid = 1;
constexpr std::uint32_t FirstAnimatedTileId = 1024;

constexpr std::uint32_t FlipHorizontal = 0x80000000u;
constexpr std::uint32_t FlipVertical = 0x40000000u;
constexpr std::uint32_t FlipDiagonal = 0x20000000u;
constexpr std::uint32_t FlipHexagonal = 0x10000000u;
constexpr std::uint32_t FlipFlags = FlipHorizontal | FlipVertical | FlipDiagonal | FlipHexagonal;

// The layer speeds are 16.16 fixed point; Tiled's parallax factor is the same
// ratio to the sprite layer as a real number.
constexpr double SpeedUnit = 65536.0;

// The tileset's marker: a TSX made by the exporter names the first animated
// tile id in this property. A tileset without it is not one the level model knows.
constexpr const char* FirstAnimatedTileProperty = "firstAnimatedTile";
// The name of the object layer that holds the sprite layer's events.
constexpr const char* EventLayerName = "Events";
constexpr const char* EventObjectType = "event";

constexpr std::uint32_t gidOf(TileWord word)
{
    if (word == 0)
        return 0;
    const std::uint32_t id = isAnimated(word) ? FirstAnimatedTileId + tileIndex(word) : tileIndex(word);
    return (FirstGid + id) | (isMirrored(word) ? FlipHorizontal : 0);
}

} // namespace tsl::tmx
