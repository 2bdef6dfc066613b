#pragma once
// The picture of a TMX export's tileset: 32 x 32 tiles, 10 per row, in tile
// id order (TmxConventions.h), paletted with index 0 transparent.
#include <cstdint>
#include <vector>

namespace tsl {

class LevelDocument;

struct TilesetPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> png;
};

TilesetPicture tilesetPicture(const LevelDocument& doc, std::uint32_t tileIdCount);

} // namespace tsl
