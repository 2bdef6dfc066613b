#pragma once
// The cells of a grid that a straight line between two points crosses, in
// the order the line meets them. A brush stroke uses it so that a pointer
// moving faster than one cell per message still paints every cell between
// its two positions.
#include <cstdint>
#include <vector>

namespace tsl {

struct GridCell {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const GridCell&) const = default;
};

// Points are pixels (non-negative or not) of a grid of `cellSize` pixels per
// cell; the line runs between the pixels' centres. The first cell is the one
// holding `from`, the last the one holding `to`; consecutive cells share a
// side, except where the line passes exactly through a corner, where the
// diagonal neighbour follows.
std::vector<GridCell> cellsAlongLine(std::int64_t fromX, std::int64_t fromY, std::int64_t toX, std::int64_t toY,
                                     int cellSize);

} // namespace tsl
