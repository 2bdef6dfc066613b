#pragma once
// ColourKey: an 18-bit key of a colour in a luminance/colour-difference space,
// used by the compiler's palette remap to group colours into buckets.
//   bits 0..7   Y  (luminance)
//   bits 8..12  U5 (blue difference, 7.3 per step)
//   bits 13..17 V5 (red difference, 10.29 per step)
// Bits 8..17 (V5 << 5 | U5, 0..1,023) are the colour's bucket.
// Colours are R | G << 8 | B << 16 as in the compiler.
#include <cstdint>

namespace tsl {

struct ColourKey {
    std::uint32_t value = 0;

    static ColourKey of(std::uint32_t colour);
    static ColourKey from(std::uint32_t bucket, std::uint32_t y) { return {bucket << 8 | (y & 0xFF)}; }

    std::uint32_t y() const { return value & 0xFF; }
    std::uint32_t u5() const { return (value >> 8) & 0x1F; }
    std::uint32_t v5() const { return (value >> 13) & 0x1F; }
    std::uint32_t bucket() const { return (value >> 8) & 0x3FF; }

    // The colour the key stands for. The key space is larger than the RGB
    // cube, so a component can come out below 0 or above 255; each component
    // is clamped to 0..255 (the nearest colour the palette can hold).
    std::uint32_t colour() const;
};

} // namespace tsl
