#pragma once
// How a view reaches the main frame: commands of the main menu that its
// caption buttons stand for, and help pages.
#include <QPoint>

#include <cstdint>
#include <string>

namespace tsl {

class ViewCommandSink {
public:
    virtual ~ViewCommandSink() = default;
    virtual void viewCommand(int commandId) = 0;
    virtual void showHelp(const std::string& topic) = 0;
    // The "Layers" or "Tiles" context menu at a screen position.
    enum class ContextMenu { Layers, Tiles };
    virtual void popupMenu(ContextMenu menu, const QPoint& globalPos) = 0;
    // What lies under the pointer, for the status bar: the cell (negative for
    // none), the tile type of its tile (-1 for none) and its event word
    // (all bits set for none).
    virtual void showPointerCell(int column, int row, int tileType, std::uint32_t eventWord) = 0;
    // The tiles view's tileset drop-down: entry `index` with its text was chosen.
    virtual void tilesetChosen(int index, const std::string& text) = 0;
    // Level data changed outside the undo history (tile events and types,
    // animated tiles): the views that show it and the modified mark follow.
    virtual void levelDataChanged() {}
};

} // namespace tsl
