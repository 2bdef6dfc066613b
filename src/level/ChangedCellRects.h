#pragma once
// The cells in which two grids of words differ, as rectangles in which every
// cell changed from the same old word to the same new word: a designer's
// "12 cells in (10,4)-(21,4): tile 21 -> 0" instead of twelve lines.
#include <cstdint>
#include <span>
#include <vector>

namespace tsl {

struct CellChangeRect {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0; // inclusive corners
    std::uint32_t oldWord = 0, newWord = 0;
    std::uint64_t cells() const { return std::uint64_t(x1 - x0 + 1) * (y1 - y0 + 1); }
};

// Grids of different sizes are compared over the larger extent, cells
// outside a grid counting as 0. Rectangles come ordered by top row, then
// left column. Rows equal in both grids cost one memory compare.
template <typename Word>
std::vector<CellChangeRect> changedCellRects(std::span<const Word> oldWords, std::uint32_t oldWidth,
                                             std::uint32_t oldHeight, std::span<const Word> newWords,
                                             std::uint32_t newWidth, std::uint32_t newHeight);

} // namespace tsl
