#pragma once
// The document's undo: up to 128 recorded rectangles of layer cells, newest
// on top, each with the modified flag of the moment it was recorded. There
// is no redo.
#include "level/DocumentListener.h"
#include "level/TileWord.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace tsl {

class LevelDocument;

class UndoStack {
public:
    static constexpr std::size_t Capacity = 128;

    // Records the cells of a rectangle before an operation changes them. The
    // rectangle may reach outside the layer: those cells are not restored.
    // At 128 entries the oldest one is dropped.
    void record(const LevelDocument& doc, int layer, std::int32_t x, std::int32_t y, std::uint32_t width,
                std::uint32_t height);

    bool canUndo() const { return !entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    // Puts the newest entry's cells back (those still inside the layer), asks
    // the views to repaint them and restores the document's modified flag of
    // that moment. Nothing happens on an empty stack.
    void undo(LevelDocument& doc);

private:
    // Only the part of the rectangle that lay inside the layer is kept: the
    // cells outside it are the ones that would be recorded as "none".
    struct Entry {
        bool modified = false;
        int layer = 0;
        CellRect requested;     // as recorded, for the repaint
        CellRect inside;        // the part inside the layer when recorded
        std::vector<TileWord> tiles;   // inside, row-major
        std::vector<EventWord> events; // inside, row-major; sprite layer only
    };

    std::deque<Entry> entries_;
    Entry spare_; // the storage of the last undone entry, reused by the next record
};

} // namespace tsl
