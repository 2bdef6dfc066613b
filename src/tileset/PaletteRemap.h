#pragma once
// The compiler's palette remap: rearranges a source palette around the game's
// fixed colours, keeps every used source colour (exactly, or within the top
// six bits of each component), and fills the slots left over with colours
// spread over the most used regions of the colour space.
#include <array>
#include <cstdint>

namespace tsl {

using Palette32 = std::array<std::uint32_t, 256>; // R | G << 8 | B << 16 per entry

struct PaletteRemapResult {
    Palette32 palette{};                  // the new palette
    std::array<std::uint8_t, 256> table{}; // source index -> new index
    std::uint32_t unremappedCount = 0;    // used source colours that found no slot (they map to 0)
};

// The colour of fixed palette index i, or -1 when i has none.
std::int64_t fixedPaletteColour(int index);

// source: the source image's palette; usage: pixel count per source index
// over the distinct tile images; remapFixed: "Remap tile set palette" (off:
// indices 16..95 keep the source's colours).
//
// Index 0 is the transparent index of tile images: it always maps to 0, so
// transparent pixels stay transparent whatever colour the source palette
// gives entry 0.
PaletteRemapResult remapPalette(const Palette32& source, const std::array<std::uint32_t, 256>& usage,
                                bool remapFixed);

} // namespace tsl
