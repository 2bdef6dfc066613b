#pragma once
// The tileset fields of a level document: the 1,024 tile slots, the palette
// and what the loaded TILE file said about itself. The document owns one.
#include "tileset/TileRecord.h"

#include <array>
#include <cstdint>
#include <string>

namespace tsl {

struct Tileset {
    Tileset()
    {
        for (std::uint32_t i = 0; i < TileSlotCount; ++i) {
            slots[i].slot = i;
            slots[i].reset(true);
        }
    }

    std::string description;                   // header description, at most 32 characters
    std::uint32_t tileCount = 0;               // 0 when no tileset is loaded or loading failed
    std::array<std::uint8_t, 256 * 4> palette{}; // R, G, B, 0 per entry
    std::array<TileRecord, TileSlotCount> slots;
    // Slots from this one on hold the empty image and mask of reset(): a
    // tileset load fills the slots below its tile count and resets only
    // those an earlier load filled, not the whole megabyte every time.
    std::uint32_t filledSlots = 0;
};

} // namespace tsl
