#include "drawing/ColourTables.h"

#include <algorithm>

namespace tsl {

ColourTables::ColourTables()
{
    build({}, 4);
}

Rgb ColourTables::colourOf(int index, std::span<const std::uint8_t> palette, int bytesPerEntry)
{
    // The game reserves the ends of the palette for its own colours, so the
    // editor shows them the same way in every tileset.
    if (index == 0)
        return {79, 48, 168};
    if (index <= 9 || (index >= 246 && index <= 254))
        return {128, 128, 128};
    if (index >= 255)
        return {255, 255, 255};
    const std::size_t at = std::size_t(index) * std::size_t(std::max(bytesPerEntry, 0));
    if (bytesPerEntry < 3 || at + 3 > palette.size())
        return {};
    return {palette[at], palette[at + 1], palette[at + 2]};
}

void ColourTables::build(std::span<const std::uint8_t> palette, int bytesPerEntry)
{
    auto threeQuarters = [](std::uint8_t c) { return std::uint32_t(std::min(3 * c >> 2, 191)); };
    for (int i = 0; i < 256; ++i) {
        const Rgb c = colourOf(i, palette, bytesPerEntry);
        direct_[i] = pixel32(c);
        averaging_[i] = {std::uint32_t(c.b) | std::uint32_t(c.g) << 16, c.r};
        threeQuarter_[i] = threeQuarters(c.r) << 16 | threeQuarters(c.g) << 8 | threeQuarters(c.b);
        logicalPalette_[i] = {c.r, c.g, c.b, 0};
    }
}

} // namespace tsl
