#include "level/AnimTileEdits.h"

#include "level/AnimCellSelection.h"
#include "level/LevelDocument.h"

#include <algorithm>

namespace tsl {

namespace {

bool namesAnimSlot(std::uint32_t word)
{
    return (word & TileAnimated) && word != NoCellWord;
}

int slotOf(std::uint32_t word)
{
    return int(word & TileIndexMask);
}

// Every cell of every layer that names an animated slot.
template <typename Visit>
void forEachAnimatedCell(LevelDocument& doc, Visit visit)
{
    for (int index = 0; index < LayerCount; ++index) {
        Layer& layer = doc.layer(index);
        for (std::uint32_t y = 0; y < layer.height(); ++y)
            for (std::uint32_t x = 0; x < layer.width(); ++x) {
                const std::uint32_t word = layer.tile(x, y);
                if (word & TileAnimated)
                    visit(index, layer, x, y, word);
            }
    }
}

} // namespace

bool addFrameAtSelection(LevelDocument& doc, AnimCellSelection& selection, std::uint32_t tileWord)
{
    const int used = doc.animTileCount();
    if (!selection.set || selection.row < 0 || selection.row > used || selection.row >= AnimTileCount)
        return false;
    AnimTile& anim = doc.animTile(selection.row);
    const int count = anim.frameCount();
    const int position = std::max(selection.column - 1, 0);
    if (position > count)
        return false;
    if (!anim.insertFrame(position, tileWord, doc.prompter()))
        return false;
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
    if (!anim.inUse || selection.column > anim.frameCount())
        return false;
    if (selection.column >= 1 && anim.frameCount() > 1) {
        anim.removeFrame(selection.column - 1);
        doc.setModified(true);
        return true;
    }
    // The preview, or the last frame: the whole slot goes.
    removeAnimSlot(doc, selection.row);
    selection.column = 0;
    return true;
}

bool copySelectedSlot(LevelDocument& doc, const AnimCellSelection& selection)
{
    const int used = doc.animTileCount();
    if (!selection.set || selection.column != 0 || selection.row < 0 || selection.row >= used ||
        used >= AnimTileCount)
        return false;
    doc.animTile(used).copyFrom(doc.animTile(selection.row));
    doc.setModified(true);
    return true;
}

void removeAnimSlot(LevelDocument& doc, int slot)
{
    if (slot < 0 || slot >= AnimTileCount || !doc.animTile(slot).inUse)
        return;
    doc.recordAnimSlotRemoval(slot);
}

AnimSlotRemoval takeAnimSlot(LevelDocument& doc, int slot)
{
    AnimSlotRemoval removal;
    removal.slot = slot;
    removal.tile = doc.animTile(slot);
    for (int i = slot; i + 1 < AnimTileCount; ++i)
        doc.animTile(i) = doc.animTile(i + 1);
    doc.animTile(AnimTileCount - 1).clear();
    forEachAnimatedCell(doc, [&](int index, Layer& layer, std::uint32_t x, std::uint32_t y, std::uint32_t word) {
        const int named = slotOf(word);
        if (named == slot) {
            removal.cells.push_back({index, x, y, word});
            layer.setTile(x, y, 0);
        } else if (named > slot && named < AnimTileCount) {
            layer.setTile(x, y, TileWord(word - 1));
        }
    });
    renumberBrushAfterRemoval(doc.brush, slot);
    return removal;
}

void restoreAnimSlot(LevelDocument& doc, const AnimSlotRemoval& removal)
{
    const int slot = removal.slot;
    for (int i = AnimTileCount - 1; i > slot; --i)
        doc.animTile(i) = doc.animTile(i - 1);
    doc.animTile(slot) = removal.tile;
    forEachAnimatedCell(doc, [&](int, Layer& layer, std::uint32_t x, std::uint32_t y, std::uint32_t word) {
        const int named = slotOf(word);
        if (named >= slot && named + 1 < AnimTileCount)
            layer.setTile(x, y, TileWord(word + 1));
    });
    // The cells emptied by the removal get their animation back, unless
    // something was painted there since.
    for (const ScatteredCell& cell : removal.cells) {
        Layer& layer = doc.layer(cell.layer);
        if (cell.x < layer.width() && cell.y < layer.height() && layer.tile(cell.x, cell.y) == 0)
            layer.setTile(cell.x, cell.y, TileWord(cell.word));
    }
    TileBrush& brush = doc.brush;
    if (!brush.valid())
        return;
    for (int row = 0; row < brush.height(); ++row)
        for (int column = 0; column < brush.width(); ++column) {
            const std::uint32_t word = brush.tile(column, row);
            if (namesAnimSlot(word) && slotOf(word) >= slot && slotOf(word) + 1 < AnimTileCount)
                brush.setTile(column, row, word + 1);
        }
}

void renumberBrushAfterRemoval(TileBrush& brush, int slot)
{
    if (!brush.valid())
        return;
    for (int row = 0; row < brush.height(); ++row)
        for (int column = 0; column < brush.width(); ++column) {
            const std::uint32_t word = brush.tile(column, row);
            if (!namesAnimSlot(word))
                continue;
            if (slotOf(word) == slot)
                brush.setTile(column, row, TileBrush::Hole); // paints nothing rather than another animation
            else if (slotOf(word) > slot && slotOf(word) < AnimTileCount)
                brush.setTile(column, row, word - 1);
        }
}

} // namespace tsl
