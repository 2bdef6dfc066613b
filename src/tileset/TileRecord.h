#pragma once
// One of the 1,024 tile slots of a level: the tileset's 32 x 32 image and
// collision mask, plus the two level fields (tile type, tile event).
#include <array>
#include <cstdint>

namespace tsl {

constexpr int TileSize = 32;
constexpr int TileSlotCount = 1024;

struct TileRecord {
    std::uint32_t slot = 0;                                // own slot number, fixed
    std::array<std::uint8_t, TileSize * TileSize> image{}; // rows top first, palette indices
    std::uint32_t opaqueRows = 0;                          // bit y: row y has no index-0 pixel
    std::array<std::uint32_t, TileSize> mask{};            // bit x of word y: pixel solid
    std::uint8_t tileType = 0;                             // level data
    std::uint32_t tileEvent = 0;                           // level data (EventWord)

    // Slot 0 is the empty tile: never filled from a file, drawn as a flat colour.
    bool present() const { return slot != 0; }

    // Empties the image and gives a present slot the 4 x 4 checkerboard mask;
    // with clearLevelData also the tile type and tile event.
    void reset(bool clearLevelData);

    void computeOpaqueRows();
};

} // namespace tsl
