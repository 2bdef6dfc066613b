/*
 * Edits a level's animated slots. Each edit opens one EditStep and records the slot's old value.
 * Removing a slot goes through recordAnimSlotRemoval. takeAnimSlot and restoreAnimSlot shift the
 * slots down or back up and renumber every layer cell and brush cell through renumberCells. The
 * AnimSlotRemoval carries the removed tile and the cells it emptied, so the restore can put them
 * back.
 */
#include "level/AnimTileEdits.h"

#include "level/AnimCellSelection.h"
#include "level/LevelDocument.h"

#include <algorithm>

namespace tsl {

namespace {

// The marker renumbered returns for a word that named the removed slot, telling renumberCells to
// empty that cell.
constexpr std::uint32_t NamedSlotRemoved = NoCellWord;

// What a word that may name an animated slot becomes when slot `slot` is
// removed (the later slots move down; the removed one's cells are told by
// NamedSlotRemoved) or put back (the later slots move up again).
std::uint32_t renumbered(std::uint32_t word, int slot, bool removed)
{
    // Words without the animated flag are plain tiles and never change.
    if (!(word & TileAnimated) || word == NoCellWord)
        return word;
    const int named = int(word & TileIndexMask);
    // Example, removing slot 2: a word naming 2 gives the marker, 5 becomes 4 and 1 stays. Since
    // named > slot ≥ 0, subtracting 1 only lowers the index bits. Indices at or past AnimTileCount
    // are left alone.
    if (removed)
        return named == slot ? NamedSlotRemoved : named > slot && named < AnimTileCount ? word - 1 : word;
    // Example, putting slot 2 back: 2 becomes 3 and 4 becomes 5. A word naming the last slot
    // stays, because there is no slot above it.
    return named >= slot && named + 1 < AnimTileCount ? word + 1 : word;
}

// Every cell of every layer and of the brush follows the slots.
void renumberCells(LevelDocument& doc, int slot, bool removed, std::vector<ScatteredCell>* emptied)
{
    for (int index = 0; index < LayerCount; ++index) {
        Layer& layer = doc.layer(index);
        for (std::uint32_t y = 0; y < layer.height(); ++y)
            for (std::uint32_t x = 0; x < layer.width(); ++x) {
                const std::uint32_t word = layer.tile(x, y);
                const std::uint32_t now = renumbered(word, slot, removed);
                if (now == NamedSlotRemoved) {
                    // The old word is kept so restoreAnimSlot can write it back.
                    emptied->push_back({index, x, y, word});
                    layer.setTile(x, y, 0);
                } else if (now != word) {
                    layer.setTile(x, y, TileWord(now));
                }
            }
    }
    TileBrush& brush = doc.brush;
    // A brush that is not valid has no cells to renumber.
    if (!brush.valid())
        return;
    for (int row = 0; row < brush.height(); ++row)
        for (int column = 0; column < brush.width(); ++column) {
            // A brush cell of the removed slot paints nothing rather than another animation.
            const std::uint32_t now = renumbered(brush.tile(column, row), slot, removed);
            brush.setTile(column, row, now == NamedSlotRemoved ? TileBrush::Hole : now);
        }
}

} // namespace

bool addFrameAtSelection(LevelDocument& doc, AnimCellSelection& selection, std::uint32_t tileWord)
{
    const int used = doc.animTileCount();
    // The row may equal the used count (the new-tile row) but not go beyond it. For example, with
    // 3 used slots, rows 0..3 are accepted.
    if (!selection.set || selection.row < 0 || selection.row > used || selection.row >= AnimTileCount)
        return false;
    AnimTile& anim = doc.animTile(selection.row);
    const int count = anim.frameCount();
    // The preview (column 0) and frame column 1 both insert at position 0.
    const int position = std::max(selection.column - 1, 0);
    // Columns past the append cell add nothing.
    if (position > count)
        return false;
    // The copy is taken before inserting, so the undo record holds the state before the edit.
    // Inserting first means a 64-frame refusal opens no undo step.
    const AnimTile before = anim;
    if (!anim.insertFrame(position, tileWord, doc.prompter()))
        return false;
    const int row = selection.row;
    // A slot that was free before the insert has just become a new animated tile.
    LevelDocument::EditStep step(doc, before.inUse ? "Add Frame" : "New Animated Tile");
    doc.recordOldValue([row](LevelDocument& d) -> AnimTile& { return d.animTile(row); }, before);
    if (position == count) // the new append cell
        selection.column = selection.column == 0 ? 2 : selection.column + 1;
    doc.setModified(true);
    return true;
}

bool removeAtSelection(LevelDocument& doc, AnimCellSelection& selection)
{
    if (!selection.set || selection.row < 0 || selection.row >= AnimTileCount)
        return false;
    AnimTile& anim = doc.animTile(selection.row);
    // A free slot, or the append cell, has nothing to remove.
    if (!anim.inUse || selection.column > anim.frameCount())
        return false;
    if (selection.column >= 1 && anim.frameCount() > 1) {
        const int row = selection.row;
        LevelDocument::EditStep step(doc, "Delete Frame");
        // The old value is recorded before removeFrame changes it.
        doc.recordField([row](LevelDocument& d) -> AnimTile& { return d.animTile(row); });
        anim.removeFrame(selection.column - 1);
        doc.setModified(true);
        return true;
    }
    // The preview, or the last frame: the whole slot goes.
    removeAnimSlot(doc, selection.row);
    // The row's frame columns no longer apply, so the selection returns to the preview.
    selection.column = 0;
    return true;
}

bool copySelectedSlot(LevelDocument& doc, const AnimCellSelection& selection)
{
    const int used = doc.animTileCount();
    // Only the preview of a used slot can be copied, and only while a free slot remains. Because
    // the slots are packed, index used is the first free one.
    if (!selection.set || selection.column != 0 || selection.row < 0 || selection.row >= used ||
        used >= AnimTileCount)
        return false;
    LevelDocument::EditStep step(doc, "Copy Animated Tile");
    doc.recordField([used](LevelDocument& d) -> AnimTile& { return d.animTile(used); });
    doc.animTile(used).copyFrom(doc.animTile(selection.row));
    doc.setModified(true);
    return true;
}

bool setAnimTiming(LevelDocument& doc, int slot, const AnimTile& edited)
{
    if (slot < 0 || slot >= AnimTileCount)
        return false;
    const AnimTile& anim = doc.animTile(slot);
    // Only the five timing fields are compared and copied; the edited tile's frames and inUse are
    // ignored. No change means no undo step.
    if (edited.speed == anim.speed && edited.pingPong == anim.pingPong && edited.wait == anim.wait
        && edited.randomAdder == anim.randomAdder && edited.pingPongWait == anim.pingPongWait)
        return false;
    LevelDocument::EditStep step(doc, "Animation Properties");
    doc.recordField([slot](LevelDocument& d) -> AnimTile& { return d.animTile(slot); });
    AnimTile& stored = doc.animTile(slot);
    stored.speed = edited.speed;
    stored.pingPong = edited.pingPong;
    stored.wait = edited.wait;
    stored.randomAdder = edited.randomAdder;
    stored.pingPongWait = edited.pingPongWait;
    doc.setModified(true);
    return true;
}

void removeAnimSlot(LevelDocument& doc, int slot)
{
    // Out-of-range and free slots are ignored.
    if (slot < 0 || slot >= AnimTileCount || !doc.animTile(slot).inUse)
        return;
    doc.recordAnimSlotRemoval(slot);
}

AnimSlotRemoval takeAnimSlot(LevelDocument& doc, int slot)
{
    AnimSlotRemoval removal;
    removal.slot = slot;
    removal.tile = doc.animTile(slot);
    // Each later slot moves down one. The last slot is cleared because its contents now sit one
    // below.
    for (int i = slot; i + 1 < AnimTileCount; ++i)
        doc.animTile(i) = doc.animTile(i + 1);
    doc.animTile(AnimTileCount - 1).clear();
    renumberCells(doc, slot, true, &removal.cells);
    return removal;
}

void restoreAnimSlot(LevelDocument& doc, const AnimSlotRemoval& removal)
{
    const int slot = removal.slot;
    // Moving from the top down means no slot is overwritten before it is copied. The contents of
    // the last slot drop off.
    for (int i = AnimTileCount - 1; i > slot; --i)
        doc.animTile(i) = doc.animTile(i - 1);
    doc.animTile(slot) = removal.tile;
    renumberCells(doc, slot, false, nullptr);
    // The cells emptied by the removal get their animation back, unless
    // something was painted there since.
    for (const ScatteredCell& cell : removal.cells) {
        Layer& layer = doc.layer(cell.layer);
        // The layer may have been resized since, and a cell painted since the removal keeps its
        // new tile.
        if (cell.x < layer.width() && cell.y < layer.height() && layer.tile(cell.x, cell.y) == 0)
            layer.setTile(cell.x, cell.y, TileWord(cell.word));
    }
}

} // namespace tsl
