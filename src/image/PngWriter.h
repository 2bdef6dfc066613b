#pragma once
// PNG pictures through libpng, written into memory so the caller saves them
// the safe way (platform/Files.h). Two kinds: a paletted picture whose index
// 0 is transparent (the tileset picture of a TMX export), and 8-bit RGBA (a
// rendered level), which is fed row by row so a large picture is never held
// twice.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tsl {

// `indices`: height rows of width palette indices; `palette`: 256 x (R, G, B, x).
// Index 0 is written fully transparent, every other index opaque.
std::vector<std::uint8_t> writeIndexedPng(int width, int height, std::span<const std::uint8_t> indices,
                                          std::span<const std::uint8_t, 256 * 4> palette);

// Fills one row of width x 4 bytes (R, G, B, A) for row y; rows are asked
// for top first, each exactly once.
using RgbaRowSource = std::function<void(int y, std::uint8_t* row)>;

// An 8-bit RGBA picture. Compression level 6 for small pictures; a large
// picture (a whole layer at 4 pixels) uses a faster level.
std::vector<std::uint8_t> writeRgbaPng(int width, int height, const RgbaRowSource& rows);

} // namespace tsl
