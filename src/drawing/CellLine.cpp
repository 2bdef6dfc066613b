#include "drawing/CellLine.h"

#include <cstdlib>

namespace tsl {

namespace {

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

} // namespace

std::vector<GridCell> cellsAlongLine(std::int64_t fromX, std::int64_t fromY, std::int64_t toX, std::int64_t toY,
                                     int cellSize)
{
    const std::int64_t size = cellSize > 0 ? cellSize : 1;
    GridCell cell{floorDiv(fromX, size), floorDiv(fromY, size)};
    const GridCell last{floorDiv(toX, size), floorDiv(toY, size)};
    std::vector<GridCell> cells{cell};
    // In doubled coordinates a pixel centre is odd and a cell edge even, so
    // the walk compares exact integers and never loses a cell to rounding.
    const std::int64_t startX = 2 * fromX + 1, startY = 2 * fromY + 1;
    const std::int64_t spanX = std::llabs(toX - fromX), spanY = std::llabs(toY - fromY);
    const int stepX = toX > fromX ? 1 : -1, stepY = toY > fromY ? 1 : -1;
    // At most one step per column and row between the two cells.
    const std::int64_t steps = std::llabs(last.x - cell.x) + std::llabs(last.y - cell.y);
    for (std::int64_t i = 0; i < steps && !(cell == last); ++i) {
        // The distances to the next vertical and horizontal edge, each over
        // its span: the smaller fraction is the edge the line meets first.
        const std::int64_t edgeX = 2 * size * (stepX > 0 ? cell.x + 1 : cell.x);
        const std::int64_t edgeY = 2 * size * (stepY > 0 ? cell.y + 1 : cell.y);
        const std::int64_t toEdgeX = std::llabs(edgeX - startX), toEdgeY = std::llabs(edgeY - startY);
        const bool moveX = cell.x != last.x;
        const bool moveY = cell.y != last.y;
        // toEdgeX / spanX against toEdgeY / spanY, cross-multiplied.
        const std::int64_t crossX = toEdgeX * spanY, crossY = toEdgeY * spanX;
        if (moveX && (!moveY || crossX < crossY)) {
            cell.x += stepX;
        } else if (moveY && (!moveX || crossY < crossX)) {
            cell.y += stepY;
        } else { // through the corner
            cell.x += stepX;
            cell.y += stepY;
        }
        cells.push_back(cell);
    }
    return cells;
}

} // namespace tsl
