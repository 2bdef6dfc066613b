#pragma once
// Any PNG read as 8-bit RGBA through libpng, for tests that compare pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace tsl::test {

struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // empty when the file could not be read
    const std::uint8_t* at(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

RgbaPicture readPng(const std::string& path);

} // namespace tsl::test
