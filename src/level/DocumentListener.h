#pragma once
// The one channel through which the level document tells the editor's views
// what changed. The main frame implements it; tests record the calls.
#include <cstdint>

namespace tsl {

// A rectangle of layer cells: columns x .. x + width - 1, rows y .. y + height - 1.
struct CellRect {
    std::int32_t x = 0, y = 0;
    std::int32_t width = 0, height = 0;
    bool operator==(const CellRect&) const = default;
};

class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    // Everything may have changed (new level, level read, tileset changed).
    virtual void refreshAllViews() = 0;
    // The level file brought the layer view's scroll position.
    virtual void scrollLayerViewTo(std::uint32_t x, std::uint32_t y) = 0;
    // Cells of one layer changed.
    virtual void repaintLayerCells(int layer, const CellRect& cells) = 0;
};

// For a document nobody looks at (convert mode, the CLI, most tests).
class NullDocumentListener : public DocumentListener {
public:
    void refreshAllViews() override {}
    void scrollLayerViewTo(std::uint32_t, std::uint32_t) override {}
    void repaintLayerCells(int, const CellRect&) override {}
};

} // namespace tsl
