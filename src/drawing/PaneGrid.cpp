#include "drawing/PaneGrid.h"

#include <algorithm>

namespace tsl {

void PaneGrid::setStoredUpperHeights(std::optional<int> left, std::optional<int> right)
{
    upper_ = {left, right};
    dragged_ = {};
}

int PaneGrid::columnHeight() const
{
    return std::max(height_ - 2 * kInset, 0);
}

void PaneGrid::setSize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

int PaneGrid::wantedUpper(int column) const
{
    // The defaults count from the whole client height.
    if (upper_[column])
        return *upper_[column];
    return column == 0 ? height_ * 5 / 8 : height_ - 280;
}

int PaneGrid::upperHeight(int column) const
{
    // The split stays as the user left it; a window too low for it shows
    // the upper pane smaller, leaving the lower one its minimum.
    // The upper pane is as stored (a caption at the least); the lower one
    // keeps a row of cells unless the user dragged it smaller here.
    const int lowerLeast = dragged_[std::size_t(column)]
                               ? kMinPaneHeight
                               : std::max(std::min(kUsablePaneHeight, columnHeight() - kGap - kUsablePaneHeight),
                                          kMinPaneHeight);
    const int room = columnHeight() - kGap - lowerLeast;
    return std::max(std::min(wantedUpper(column), room), kMinPaneHeight);
}

int PaneGrid::lowerHeight(int column) const
{
    return std::max(columnHeight() - kGap - upperHeight(column), 0);
}

ViewRect PaneGrid::paneRect(int row, int column) const
{
    const int left = column == 0 ? kInset : kInset + kLeftColumnWidth + kGap;
    const int right = column == 0 ? kInset + kLeftColumnWidth : std::max(width_ - kInset, left);
    const int upper = upperHeight(column);
    if (row == 0)
        return {left, kInset, right, kInset + upper};
    const int top = kInset + upper + kGap;
    return {left, top, right, top + lowerHeight(column)};
}

void PaneGrid::setLowerHeight(int column, int height)
{
    const int pair = upperHeight(column) + lowerHeight(column);
    const int lower = std::clamp(height, kMinPaneHeight, std::max(pair - kMinPaneHeight, kMinPaneHeight));
    upper_[column] = pair - lower;
    dragged_[std::size_t(column)] = true;
}

} // namespace tsl
