#include "drawing/CellLine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tsl {
namespace {

using Cells = std::vector<GridCell>;

struct LineCase {
    const char* name;
    std::int64_t fromX, fromY, toX, toY;
    int cellSize;
    Cells expected;
};

TEST(CellLine, CrossedCellsInOrder)
{
    const LineCase cases[] = {
        {"one cell", 5, 5, 30, 20, 32, {{0, 0}}},
        {"six cells in one jump", 16, 16, 5 * 32 + 16, 16, 32, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {"backwards", 5 * 32 + 16, 48, 16, 48, 32, {{5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {"downwards at zoom 4", 1, 1, 1, 17, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        // A shallow slope crosses the row edge once, still in column 1.
        {"shallow", 16, 16, 3 * 32 + 16, 48, 32, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}}},
        // Corner to corner through the cells' corners: the diagonal neighbours.
        {"through corners", 15, 15, 80, 80, 32, {{0, 0}, {1, 1}, {2, 2}}},
        // Just off the diagonal: a side neighbour at every step.
        {"near the diagonal", 16, 10, 80, 80, 32, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}},
        {"negative pixels", -1, 0, 32, 0, 32, {{-1, 0}, {0, 0}, {1, 0}}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(cellsAlongLine(c.fromX, c.fromY, c.toX, c.toY, c.cellSize), c.expected) << c.name;
}

TEST(CellLine, EveryStepGoesToANeighbourAndTheLineEndsInTheLastCell)
{
    // Long lines in all directions over a layer at the smallest zoom.
    const std::int64_t ends[][4] = {{0, 0, 4091, 13}, {4091, 4091, 3, 7}, {100, 4000, 3900, 250}, {7, 9, 7, 4000}};
    for (const auto& e : ends) {
        const Cells cells = cellsAlongLine(e[0], e[1], e[2], e[3], 4);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front(), (GridCell{e[0] / 4, e[1] / 4}));
        EXPECT_EQ(cells.back(), (GridCell{e[2] / 4, e[3] / 4}));
        for (std::size_t i = 1; i < cells.size(); ++i) {
            const std::int64_t dx = std::llabs(cells[i].x - cells[i - 1].x), dy = std::llabs(cells[i].y - cells[i - 1].y);
            EXPECT_TRUE(dx <= 1 && dy <= 1 && dx + dy >= 1) << "step " << i;
        }
    }
}

} // namespace
} // namespace tsl
