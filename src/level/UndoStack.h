#pragma once
// The document's undo and redo: up to 128 recorded rectangles of layer cells,
// newest on top. Undoing an entry keeps the cells it replaces on the redo
// side, so it can be redone until a new change is recorded.
//
// The stack also knows which point of this history matches the level file
// on disk (the last load or save), so undo and redo can tell whether the
// document is modified: it is not exactly when the history is back at that
// point and nothing outside the history (an unrecorded change) has touched
// the level since.
#include "level/AnimTileEdits.h"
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
    // At 128 entries the oldest one is dropped. Empties the redo side.
    void record(const LevelDocument& doc, int layer, std::int32_t x, std::int32_t y, std::uint32_t width,
                std::uint32_t height);
    // Records a whole layer with its size before the layer is resized:
    // undoing it brings back the old size and every cell, also those a
    // shrink cut off.
    void recordLayer(const LevelDocument& doc, int layer);
    // Records the cells of several whole layers as one step: one undo puts
    // all of them back (an operation that changes the whole level).
    void recordLayers(const LevelDocument& doc, const std::vector<int>& layers);

    // Removes an animated-tile slot (renumbering the cells that name later
    // slots) as one step that puts the slot and its cells back.
    void recordAnimSlotRemoval(LevelDocument& doc, int slot);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t size() const { return undo_.size(); }
    std::size_t redoSize() const { return redo_.size(); }
    // Undoable changes recorded since the stack was made (never reset), for
    // autosave's rule of a copy every so many changes.
    std::uint64_t recordCount() const { return recordCount_; }
    // Both sides emptied; the present state counts as the one on disk.
    void clear();

    // Puts the newest entry's cells back (those still inside the layer) and
    // keeps the cells it overwrote for redo; asks the views to repaint the
    // rectangle. Returns false (nothing happens) when there is nothing to undo.
    bool undo(LevelDocument& doc);
    // The reverse of the last undo.
    bool redo(LevelDocument& doc);

    // The present state is the one on disk (a load or a save).
    void markSaved();
    // The document was marked modified. Right after a record this is that
    // recorded change; otherwise it is a change the history cannot take
    // back, and no point of the history matches the file any more.
    void noteModified();
    // Whether the present point of the history is the one on disk.
    bool atSavedState() const { return savedState_ == state_; }

private:
    // Only the part of the rectangle that lay inside the layer is kept: the
    // cells outside it are the ones that would be recorded as "none".
    // What applying an entry does to the animated tiles, besides its cells.
    enum class SlotStep { None, PutBack, TakeAgain };
    struct Entry {
        SlotStep slotStep = SlotStep::None;
        AnimSlotRemoval removal;       // the slot and the cells that named it
        int layer = 0;
        CellRect requested;            // as recorded, for the repaint
        CellRect inside;               // the part inside the layer when recorded
        std::vector<TileWord> tiles;   // inside, row-major
        std::vector<EventWord> events; // inside, row-major; sprite layer only
        bool wholeLayer = false;       // `inside` is the whole layer and its size comes back too
        bool joinsPrevious = false;    // undone and redone together with the entry recorded before it
        std::uint64_t before = 0;      // history points: the entry's cells are those of `before`,
        std::uint64_t after = 0;       // the layer's (when it is on top) those of `after`
    };
    static constexpr std::uint64_t NoState = ~std::uint64_t(0);

    static void capture(const LevelDocument& doc, Entry& entry);
    // Captures the entry's cells and puts it on top of the history.
    void push(const LevelDocument& doc, Entry entry);
    // Writes the entry's cells back after keeping the present ones in `swapped`.
    static void exchange(LevelDocument& doc, Entry& entry, Entry& swapped);
    // Writes an entry's cells back and returns the entry that restores the
    // cells they replaced, with the same state marks (undo and redo alike).
    Entry apply(LevelDocument& doc, Entry& entry);
    // Every step starts by dropping the oldest entry when full and the redo
    // history, and ends by taking the next state mark.
    void beginStep();
    void finishStep(Entry entry);
    // Undoes or redoes one entry: moves it from `from` to `to` as the entry
    // that reverses it.
    template <typename From, typename To>
    void step(LevelDocument& doc, From& from, To& to, bool undoing);

    std::deque<Entry> undo_;
    std::vector<Entry> redo_;
    std::uint64_t state_ = 0;      // the present point of the history
    std::uint64_t nextState_ = 1;
    std::uint64_t savedState_ = 0; // the point that matches the file, NoState for none
    std::uint64_t recordCount_ = 0;
    bool changePending_ = false;   // a record whose change has not marked the document yet
};

} // namespace tsl
