#pragma once
// TransparencyRecord: per tile, 32 row words of opaque pixels and a run list
// per row (count byte, then (skip, run) pairs), as the game draws tiles.
// A pixel is opaque when its palette index is 2 or above.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsl {

// Bit x set when pixel x of a 32-pixel row is opaque (index 2 or above);
// the same test makes the automatic collision masks.
std::uint32_t opaqueBits(const std::uint8_t* row);

// Appends the record of a 32 x 32 tile image to `out`; returns its length
// (128 to 1,184 bytes).
std::size_t appendTransparencyRecord(const std::uint8_t* image, std::vector<std::uint8_t>& out);

} // namespace tsl
