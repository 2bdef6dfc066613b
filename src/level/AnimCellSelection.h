#pragma once
// The cell marked in the animated tiles view: column 0 is a row's preview,
// column c (1..frame count) its frame c - 1, the column after the last frame
// its append cell; the row after the last used slot is the new-tile row. The
// tiles view reads it to know which animated tile Control+click extends.
namespace tsl {

struct AnimCellSelection {
    bool set = false; // the animated tiles view owns a selection
    int column = 0;
    int row = 0;
};

} // namespace tsl
