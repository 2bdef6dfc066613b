#pragma once
// The edits of the level's animated tiles made from the two palettes: frames
// added by Control+click in the tiles view, frames and whole slots removed,
// slots copied. Slots are used from 0 without gaps, so removing one moves
// the later ones down: the cells of every layer and the brush that name a
// later slot move with it (otherwise each would show another animation), and
// cells that named the removed slot become empty. Each edit is one undo step.
#include "level/AnimTile.h"

#include <cstdint>
#include <vector>

namespace tsl {

class LevelDocument;
struct AnimCellSelection;

// A cell of some layer, with the word it held.
struct ScatteredCell {
    int layer = 0;
    std::uint32_t x = 0, y = 0;
    std::uint32_t word = 0;
};

// What removing a slot took away, so the undo can bring it back.
struct AnimSlotRemoval {
    int slot = 0;
    AnimTile tile;
    std::vector<ScatteredCell> cells; // the cells that named the slot
};

// Adds a tile as a frame of the animated tile at the selection (its row, at
// frame position max(column - 1, 0)); the new-tile row starts a new slot.
// When the frame went to the end, the selection moves on to the new append
// cell. Returns whether a frame was added (the 64-frame refusal is shown
// through the document's prompter).
bool addFrameAtSelection(LevelDocument& doc, AnimCellSelection& selection, std::uint32_t tileWord);

// The Delete key: removes the selected frame, or the whole slot when the
// preview is selected or its last frame went. Returns whether anything changed.
bool removeAtSelection(LevelDocument& doc, AnimCellSelection& selection);

// The C key: a copy of the slot whose preview is selected, behind the last used slot.
bool copySelectedSlot(LevelDocument& doc, const AnimCellSelection& selection);

// Removes a used slot (recording the undo step) and renumbers the cells and the brush.
void removeAnimSlot(LevelDocument& doc, int slot);

// Stores an animated tile's timing (the properties dialog's OK) as one undo
// step. Returns whether anything changed.
bool setAnimTiming(LevelDocument& doc, int slot, const AnimTile& edited);

// The two halves of that removal, as the undo history replays them.
AnimSlotRemoval takeAnimSlot(LevelDocument& doc, int slot);
void restoreAnimSlot(LevelDocument& doc, const AnimSlotRemoval& removal);

} // namespace tsl
