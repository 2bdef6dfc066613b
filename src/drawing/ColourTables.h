#pragma once
// The colour tables every view and the tile cache draw with, derived from the
// tileset palette. Built once per palette, so the pixel loops only look up.
#include "drawing/DibSurface.h"

#include <array>
#include <cstdint>
#include <span>

namespace tsl {

// One palette index prepared for box filtering: B in bits 0-7 and G in bits
// 16-23 of the first word, R in the second. Up to 256 of these add up
// without one component carrying into the next.
struct AveragingPair {
    std::uint32_t blueGreen = 0;
    std::uint32_t red = 0;
};

struct PaletteEntry {
    std::uint8_t r = 0, g = 0, b = 0, flags = 0;
};

// Colours the drawing operations use whatever the palette says.
constexpr Rgb EmptyTileColour{72, 48, 168};
constexpr std::uint32_t EmptyTilePixel = pixel32(EmptyTileColour);  // 0x004830A8
constexpr std::uint16_t EmptyTilePixel16 = pixel16(EmptyTileColour); // 0x24D5
constexpr Rgb OutsideLayerColour{32, 24, 80};
constexpr Rgb GeneratorMarkerColour{144, 144, 208};

class ColourTables {
public:
    // Tables of an all-zero palette (the fixed colours still apply).
    ColourTables();

    // Index 0, 1-9, 246-254 and 255 get fixed colours; 10-245 come from the
    // palette, read as R, G, B at bytesPerEntry bytes per index. Entries the
    // palette is too short for read as black.
    void build(std::span<const std::uint8_t> palette, int bytesPerEntry);

    // The colour index i shows as.
    static Rgb colourOf(int index, std::span<const std::uint8_t> palette, int bytesPerEntry);

    const std::array<std::uint32_t, 256>& direct() const { return direct_; }
    const std::array<std::uint32_t, 256>& threeQuarter() const { return threeQuarter_; }
    const std::array<AveragingPair, 256>& averaging() const { return averaging_; }
    const std::array<PaletteEntry, 256>& logicalPalette() const { return logicalPalette_; }

private:
    std::array<std::uint32_t, 256> direct_{};
    std::array<std::uint32_t, 256> threeQuarter_{};
    std::array<AveragingPair, 256> averaging_{};
    std::array<PaletteEntry, 256> logicalPalette_{};
};

} // namespace tsl
