#pragma once
// The geometry of the pane container (PaneSplitter): two columns of two panes, a
// 343-pixel left column, 2-pixel gaps, a 1-pixel inset, and a split per column
// that a caption drag moves while keeping both panes at least one caption high.
#include "drawing/ViewFrame.h"

#include <array>
#include <optional>

namespace tsl {

class PaneGrid {
public:
    static constexpr int kColumns = 2;
    static constexpr int kRows = 2;
    static constexpr int kLeftColumnWidth = 343;
    static constexpr int kGap = 2;
    static constexpr int kInset = 1;
    static constexpr int kMinPaneHeight = ViewFrame::kCaptionHeight; // 22
    // A caption, the borders, a scrollbar and one row of full-size cells:
    // the least a pane can still be worked in.
    static constexpr int kUsablePaneHeight =
        ViewFrame::kCaptionHeight + 2 * ViewFrame::kBorder + ViewFrame::kBarThickness + 32; // 77
    // The smallest container that gives every pane a usable height, with a
    // right column of `rightColumnWidth` (wide enough for its captions' controls).
    static int minimumWidth(int rightColumnWidth) { return 2 * kInset + kLeftColumnWidth + kGap + rightColumnWidth; }
    static constexpr int kMinimumHeight = 2 * kInset + kGap + 2 * kUsablePaneHeight;
    static constexpr int kFirstPaneId = 59648;

    static int paneId(int row, int column) { return kFirstPaneId + 16 * row + column; }

    // Heights of the upper panes from the settings store. A column without a
    // stored height follows the defaults (5/8 of the height on the left, the
    // height less 280 on the right) until its split is dragged.
    void setStoredUpperHeights(std::optional<int> left, std::optional<int> right);

    void setSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    ViewRect paneRect(int row, int column) const;
    int upperHeight(int column) const;
    int lowerHeight(int column) const;

    // A caption drag of the lower pane of `column` asks for this height; the
    // upper pane gets the rest of the pair, both at least kMinPaneHeight.
    // A split the user dragged is kept down to a caption; a stored or default
    // split gives way first, so a window smaller than the one it was made for
    // still leaves the lower pane kUsablePaneHeight (the upper one keeps its
    // stored height as long as the column has room for both).
    void setLowerHeight(int column, int height);

private:
    int columnHeight() const; // both panes of a column with the gap between
    int wantedUpper(int column) const;
    int width_ = 0, height_ = 0;
    std::array<std::optional<int>, kColumns> upper_{};
    std::array<bool, kColumns> dragged_{};
};

} // namespace tsl
