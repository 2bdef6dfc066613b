#pragma once
// The tileset of a level made from a Tiled map: the map's tiles (slot 0 stays
// empty) laid out 10 to a 320-pixel row, reduced to the game's 8-bit palette
// by libimagequant around the game's fixed colours, and compiled into the
// bytes of a TILE file by the tileset compiler's writer.
#include "tileset/TileRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tsl::tmx {

using RgbaTile = std::array<std::uint8_t, TileSize * TileSize * 4>; // R, G, B, A, rows top first

struct BuiltTileset {
    std::vector<std::uint8_t> file;
    std::uint32_t tileCount = 0;   // slots in the file, slot 0 included
    std::uint32_t colourCount = 0; // opaque colours the tiles use after the reduction
    std::uint32_t unremappedCount = 0;
};

// `tiles` are slots 1, 2, ...; at most 1,023 of them. A pixel with alpha
// below one half is transparent (index 0), every other pixel is opaque.
BuiltTileset buildLevelTileset(const std::vector<RgbaTile>& tiles, const std::string& description,
                               int compressionLevel);

} // namespace tsl::tmx
