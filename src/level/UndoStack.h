#pragma once
// The document's undo and redo. Each step is one gesture of the user (a
// stroke from button down to button up, a paste, a Clear, OK in a
// properties dialog, a key that changes a cell or a tile) and carries its
// name for the Edit menu ("Undo Paint"). A step is made of parts, each
// keeping only what it changed: the cells of a rectangle, the scattered
// cells a stroke touched, a whole layer with its size, an animated-tile
// slot that was removed, or the old value of some field.
//
// The history is kept by memory, not by count: it holds at least the 128
// newest steps, and older ones while the whole history stays under its
// memory budget.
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
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tsl {

class LevelDocument;

class UndoStack {
public:
    // The history always keeps this many of the newest steps...
    static constexpr std::size_t Capacity = 128;
    // ...and older ones while all of it holds no more than this many bytes.
    static constexpr std::size_t MemoryBudget = std::size_t(64) << 20;
    // Rectangles up to this many cells recorded inside an open step are
    // kept cell by cell, so a stroke's overlapping brush prints keep each
    // cell once; larger ones (a Clear) are kept as rectangles.
    static constexpr std::size_t ScatteredLimit = 4096;

    // Opens a step: every record until the matching close belongs to it.
    // Steps opened inside an open one join it (the outer name stays).
    void open(std::string name);
    // Closes the innermost open step. Returns true when the outermost one
    // closed and changed nothing after all (a stroke that painted cells
    // back as they were): it has been dropped from the history.
    bool close(const LevelDocument& doc);
    bool isOpen() const { return openDepth_ > 0; }
    // Closes every open step (before an undo, a save or a load).
    bool closeAll(const LevelDocument& doc);

    // Records the cells of a rectangle before an operation changes them. The
    // rectangle may reach outside the layer: those cells are not restored.
    // Empties the redo side. Outside an open step the record is a step of
    // its own, named "Edit".
    void record(const LevelDocument& doc, int layer, std::int32_t x, std::int32_t y, std::uint32_t width,
                std::uint32_t height);
    // Records a whole layer with its size before the layer is resized:
    // undoing it brings back the old size and every cell, also those a
    // shrink cut off.
    void recordLayer(const LevelDocument& doc, int layer);
    // Removes an animated-tile slot (renumbering the cells that name later
    // slots) as a part that puts the slot and its cells back.
    void recordAnimSlotRemoval(LevelDocument& doc, int slot);
    // Records a field's old value: `swap` exchanges the value it holds with
    // the level's (undo and redo alike) and `bytes` is what it holds.
    void recordSwap(const LevelDocument& doc, std::function<void(LevelDocument&)> swap, std::size_t bytes);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t size() const { return undo_.size(); }
    std::size_t redoSize() const { return redo_.size(); }
    // The names of the steps the next undo and redo take ("" for none).
    std::string undoName() const { return undo_.empty() ? std::string() : undo_.back().name; }
    std::string redoName() const { return redo_.empty() ? std::string() : redo_.back().name; }
    // Steps beyond the newest 128 go while the history holds more than this
    // (MemoryBudget unless a test sets another).
    void setMemoryBudget(std::size_t bytes) { budget_ = bytes; trim(); }
    // The bytes the history holds (both sides).
    std::size_t memoryBytes() const { return bytes_; }
    // Undoable steps recorded since the stack was made (never reset), for
    // autosave's rule of a copy every so many changes.
    std::uint64_t recordCount() const { return recordCount_; }
    // Both sides emptied; the present state counts as the one on disk.
    void clear();

    // Puts the newest step's parts back and keeps what they overwrote for
    // redo; asks the views to repaint. Returns false (nothing happens) when
    // there is nothing to undo.
    bool undo(LevelDocument& doc);
    // The reverse of the last undo.
    bool redo(LevelDocument& doc);

    // The present state is the one on disk (a load or a save).
    void markSaved();
    // The document was marked modified. Right after a record, or inside an
    // open step, this is that recorded change; otherwise it is a change the
    // history cannot take back, and no point of the history matches the
    // file any more.
    void noteModified();
    // Whether the present point of the history is the one on disk.
    bool atSavedState() const { return savedState_ == state_; }

private:
    enum class Kind { Cells, WholeLayer, Scattered, SlotPutBack, SlotTakeAgain, Swap };
    struct Part {
        Kind kind = Kind::Cells;
        int layer = 0;
        CellRect requested;            // as recorded, for the repaint
        CellRect inside;               // the part inside the layer when recorded
        std::vector<TileWord> tiles;   // Cells/WholeLayer: inside, row-major; Scattered: per cell
        std::vector<EventWord> events; // the same for the sprite layer's events
        // Scattered: the cells' indices in the layer, ascending, as runs of
        // equal differences (variable-length numbers); `tiles` holds a word
        // per cell, `events` one per cell marked in `eventCells` (a bit per
        // cell), the cells whose event the step changed.
        std::vector<std::uint8_t> positions;
        std::vector<std::uint8_t> eventCells;
        std::uint32_t layerWidth = 0, layerHeight = 0; // Scattered: the layer's size when recorded
        std::unique_ptr<AnimSlotRemoval> removal;     // SlotPutBack, SlotTakeAgain: the slot (and the cells that named it)
        std::function<void(LevelDocument&)> swap;     // Swap
        std::size_t swapBytes = 0;
    };
    struct Step {
        std::string name;
        std::vector<Part> parts; // applied newest first; reversed after each application
        std::size_t bytes = 0;
        std::uint64_t before = 0; // history points: undoing leads to `before`,
        std::uint64_t after = 0;  // redoing to `after`
    };
    static constexpr std::uint64_t NoState = ~std::uint64_t(0);

    static void capture(const LevelDocument& doc, Part& part);
    static void exchange(LevelDocument& doc, Part& part, Part& swapped);
    static void exchangeScattered(LevelDocument& doc, Part& part);
    // Applies a part and turns it into the part that reverses it.
    static void apply(LevelDocument& doc, Part& part);
    static std::size_t bytesOf(const Part& part);
    // The step that takes the next part: the open one on top, or a new one.
    Step& stepForPart();
    void addPart(const LevelDocument& doc, Part part);
    void recordScattered(const LevelDocument& doc, int layer, const CellRect& inside);
    // Turns the collected cells of the open scattered part into its compact
    // form, dropping the cells that hold their old words again.
    void finishScattered(const LevelDocument& doc);
    void trim();
    void applyStep(LevelDocument& doc, Step& step);

    std::deque<Step> undo_;
    std::vector<Step> redo_;
    std::size_t bytes_ = 0;
    std::size_t budget_ = MemoryBudget;
    int openDepth_ = 0;
    std::string openName_;
    bool openOnTop_ = false;          // the newest undo step is the open one
    bool scatteredOpen_ = false;      // its last part is a scattered part still collecting cells
    std::vector<std::size_t> scatteredCells_;               // the collected cells' indices
    std::unordered_map<std::size_t, std::size_t> scatteredSeen_; // index -> position in scatteredCells_
    std::uint64_t state_ = 0;      // the present point of the history
    std::uint64_t nextState_ = 1;
    std::uint64_t savedState_ = 0; // the point that matches the file, NoState for none
    std::uint64_t recordCount_ = 0;
    bool changePending_ = false;   // a record whose change has not marked the document yet
    bool applying_ = false;        // an undo or redo is writing the level
};

} // namespace tsl
