#include "drawing/PaneGrid.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

TEST(PaneGrid, FirstStartWithoutStoredLayout)
{
    PaneGrid grid;
    grid.setSize(1024, 700);
    EXPECT_EQ(grid.paneRect(0, 0), (ViewRect{1, 1, 344, 1 + 437}));      // 5/8 of 700 = 437
    EXPECT_EQ(grid.paneRect(1, 0).top, 1 + 437 + 2);
    EXPECT_EQ(grid.paneRect(1, 0).bottom, 699);                          // 1-pixel inset
    EXPECT_EQ(grid.paneRect(0, 1), (ViewRect{346, 1, 1023, 1 + 420}));   // 700 - 280
    EXPECT_EQ(grid.lowerHeight(1), 276);                                 // the parallax preview
    EXPECT_EQ(grid.paneRect(1, 1).bottom, 699);
}

TEST(PaneGrid, DefaultsFollowTheHeightUntilDragged)
{
    PaneGrid grid;
    grid.setSize(1000, 800);
    EXPECT_EQ(grid.upperHeight(0), 500);
    grid.setSize(1000, 640);
    EXPECT_EQ(grid.upperHeight(0), 400);
    EXPECT_EQ(grid.upperHeight(1), 360);
    grid.setLowerHeight(1, 100);
    grid.setSize(1000, 800);
    EXPECT_EQ(grid.upperHeight(1), 640 - 4 - 100); // the split keeps its place
}

TEST(PaneGrid, StoredHeightsAreUsedAndResizeKeepsTheSplit)
{
    PaneGrid grid;
    grid.setStoredUpperHeights(300, 200);
    grid.setSize(1000, 800);
    EXPECT_EQ(grid.upperHeight(0), 300);
    EXPECT_EQ(grid.upperHeight(1), 200);
    grid.setSize(1000, 600);
    EXPECT_EQ(grid.upperHeight(0), 300);
    EXPECT_EQ(grid.lowerHeight(0), 600 - 2 - 2 - 300);
    // A window too low for the stored split still leaves the lower pane a
    // row of cells under its caption, and the upper one too.
    grid.setSize(1000, 200);
    EXPECT_EQ(grid.lowerHeight(0), PaneGrid::kUsablePaneHeight);
    EXPECT_EQ(grid.lowerHeight(1), PaneGrid::kUsablePaneHeight);
    EXPECT_GE(grid.upperHeight(1), PaneGrid::kUsablePaneHeight);
    grid.setSize(1000, PaneGrid::kMinimumHeight);
    EXPECT_EQ(grid.upperHeight(0), PaneGrid::kUsablePaneHeight);
    EXPECT_EQ(grid.lowerHeight(0), PaneGrid::kUsablePaneHeight);
    grid.setSize(1000, 800);
    EXPECT_EQ(grid.upperHeight(0), 300);
    // A split dragged in a low window is the user's choice: down to a caption.
    grid.setSize(1000, 200);
    grid.setLowerHeight(0, 0);
    EXPECT_EQ(grid.lowerHeight(0), PaneGrid::kMinPaneHeight);
    // A stored upper pane of a caption stays so.
    grid.setStoredUpperHeights(22, 200);
    EXPECT_EQ(grid.upperHeight(0), PaneGrid::kMinPaneHeight);
}

TEST(PaneGrid, CaptionDragKeepsBothPanesACaptionHigh)
{
    struct Case { int asked, lower, upper; };
    // Column height 800 - 2 = 798, pair 796.
    const Case cases[] = {
        {300, 300, 496},
        {5000, 796 - 22, 22}, // dragged to the very top
        {-40, 22, 796 - 22},  // dragged to the bottom
    };
    for (const Case& c : cases) {
        PaneGrid grid;
        grid.setSize(1000, 800);
        grid.setLowerHeight(1, c.asked);
        EXPECT_EQ(grid.lowerHeight(1), c.lower) << c.asked;
        EXPECT_EQ(grid.upperHeight(1), c.upper) << c.asked;
        EXPECT_EQ(grid.paneRect(1, 1).bottom, 799);
        EXPECT_EQ(grid.upperHeight(0), 500); // the other column stays
    }
}

TEST(PaneGrid, PaneIds)
{
    EXPECT_EQ(PaneGrid::paneId(0, 0), 59648);
    EXPECT_EQ(PaneGrid::paneId(0, 1), 59649);
    EXPECT_EQ(PaneGrid::paneId(1, 0), 59664);
    EXPECT_EQ(PaneGrid::paneId(1, 1), 59665);
}

} // namespace
} // namespace tsl
