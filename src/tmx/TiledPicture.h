#pragma once
// A picture a Tiled tileset names, as 8-bit RGBA whatever the PNG held
// (paletted, grey, true colour, with or without alpha): libpng expands it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tsl::tmx {

struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // R, G, B, A per pixel, rows top first

    const std::uint8_t* at(int x, int y) const { return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; }
};

// The decoded picture, or nothing and the reason in `problem`. Pictures
// larger than 16,384 pixels a side or 4096 x 4096 pixels in all are refused
// before their pixels are held.
std::optional<RgbaPicture> decodeTiledPicture(std::span<const std::uint8_t> png, std::string& problem);

} // namespace tsl::tmx
