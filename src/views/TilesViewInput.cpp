// Input of the tile palette: picking a tile or a block as the brush with the
// mouse or B, Control+click adding frames to the animated tile being edited,
// and the keys that edit a tile's default event and type.
#include "level/AnimTileEdits.h"
#include "level/LevelDocument.h"
#include "views/TilesView.h"
#include "views/ViewCommandSink.h"

#include <QKeyEvent>

#include <algorithm>

namespace tsl {

QPoint TilesView::cellAt(int x, int y) const
{
    // The scroll offset turns client pixels into content pixels; negatives clamp to 0, so a
    // pointer above or left of the palette maps to row or column 0. With scroll (0, 40), point
    // (70, 10) gives cell (2, 1).
    const ScrollModel::Point pos = scroll().position();
    return QPoint(std::max(x + pos.x, 0) / 32, std::max(y + pos.y, 0) / 32);
}

int TilesView::slotUnderCursor() const
{
    // Slot numbers run row by row: cursor (3, 2) is slot 23. Columns 10 and up are the strip right
    // of the palette and hold no tile.
    const int slot = cursor_.x() + kColumns * cursor_.y();
    if (!document_ || cursor_.x() >= kColumns || slot >= shownTiles())
        return -1;
    return slot;
}

QRect TilesView::selectionCells() const
{
    // Both corners are inclusive: anchor (2, 1) and end (0, 3) give a 3 x 3 block at (0, 1).
    return QRect(QPoint(std::min(anchor_.x(), end_.x()), std::min(anchor_.y(), end_.y())),
                 QPoint(std::max(anchor_.x(), end_.x()), std::max(anchor_.y(), end_.y())));
}

void TilesView::invalidateCells(const QRect& cells)
{
    const QRect client = clientRect();
    const ScrollModel::Point pos = scroll().position();
    // Cells become client pixels less the scroll, clipped to the client, so only on-screen cells
    // repaint.
    update(QRect(client.left() + cells.left() * 32 - pos.x, client.top() + cells.top() * 32 - pos.y,
                 cells.width() * 32, cells.height() * 32)
               .intersected(client));
}

void TilesView::feedStatus()
{
    if (!sink_)
        return;
    const int slot = slotUnderCursor();
    if (slot < 0) {
        sink_->showPointerCell(-1, -1, -1, NoCellWord);
        return;
    }
    // The cursor cell, and the tile's own type and default event.
    const TileRecord& tile = document_->tileset.slots[std::size_t(slot)];
    sink_->showPointerCell(cursor_.x(), cursor_.y(), tile.tileType, tile.tileEvent);
}

void TilesView::canvasMouseMove(int x, int y, Qt::MouseButtons)
{
    const QPoint cell = cellAt(x, y);
    // The old block is repainted before end_ moves and the new one after, so inverted tiles follow
    // the drag without leftovers.
    if (selecting_ && cell != cursor_) {
        invalidateCells(selectionCells());
        // The end is held to column 9 and to row tileCount_ / 10; with 25 tiles, row 2 at most.
        end_ = QPoint(std::min(cell.x(), kColumns - 1), std::min(cell.y(), tileCount_ / kColumns));
        invalidateCells(selectionCells());
    }
    cursor_ = cell;
    feedStatus();
}

void TilesView::canvasLeftButtonDown(int x, int y, Qt::KeyboardModifiers flags)
{
    if (!document_)
        return;
    cursor_ = cellAt(x, y);
    // Control+click only adds a frame and starts no selection.
    if (controlDown() || (flags & Qt::ControlModifier)) {
        // A frame for the animated tile open in the animated tiles view.
        const int slot = slotUnderCursor();
        // The sink hears of a change only when a frame was really added.
        if (slot >= 0 && addFrameAtSelection(*document_, document_->animSelection, std::uint32_t(slot)) && sink_)
            sink_->levelDataChanged();
        return;
    }
    if (cursor_.x() >= kColumns)
        return; // the strip right of the palette
    anchor_ = end_ = cursor_;
    selecting_ = true;
    invalidateCells(selectionCells());
}

void TilesView::canvasLeftButtonUp(int x, int y, Qt::KeyboardModifiers)
{
    if (selecting_)
        finishSelecting(cellAt(x, y));
}

void TilesView::finishSelecting(QPoint end)
{
    invalidateCells(selectionCells());
    // Only the column is clamped here; the block is then normalised so anchor_ is its top left.
    end_ = QPoint(std::min(end.x(), kColumns - 1), end.y());
    selecting_ = false;
    const QRect block = selectionCells();
    anchor_ = block.topLeft();
    end_ = block.bottomRight();
    if (document_)
        document_->brush.fromTileRange(block.width(), block.height(),
                                       std::uint32_t(block.left() + kColumns * block.top()), document_->tileset);
    invalidateCells(block);
    // Moves the brush frame to the new block, repainting the old and the new frame.
    followBrush();
}

void TilesView::pickSingle(std::uint32_t word)
{
    // Expects a document; both callers check for one first.
    document_->brush.fromTileRange(1, 1, word, document_->tileset);
    followBrush();
}

void TilesView::canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers)
{
    if (sink_)
        sink_->popupMenu(ViewCommandSink::ContextMenu::Tiles, mapToGlobal(clientRect().topLeft() + QPoint(x, y)));
}

void TilesView::changeTile(int slot, std::uint8_t type, std::uint32_t event, const char* stepName)
{
    // When the document reports no change, nothing repaints and the sink is not told.
    if (!document_->setTileData(std::uint32_t(slot), type, event, stepName))
        return;
    // Repaints the one cell of the slot: slot 23 is column 3, row 2.
    invalidateCells(QRect(slot % kColumns, slot / kColumns, 1, 1));
    feedStatus();
    if (sink_)
        sink_->levelDataChanged();
}

void TilesView::canvasKeyDown(QKeyEvent* event)
{
    if (!document_)
        return;
    const int slot = slotUnderCursor();
    // Null when no tile lies under the pointer; keys that edit a tile then do nothing.
    TileRecord* tile = slot >= 0 ? &document_->tileset.slots[std::size_t(slot)] : nullptr;
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Works wherever the pointer is, since it needs no tile.
        pickSingle(0); // an eraser
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (tile)
            pickSingle(std::uint32_t(slot));
        break;
    case Qt::Key_B:
        // A first B anchors a block at the pointer; a second B ends it there, like the mouse.
        if (!selecting_) {
            anchor_ = end_ = cursor_;
            selecting_ = true;
            invalidateCells(selectionCells());
        } else {
            finishSelecting(cursor_);
        }
        break;
    case Qt::Key_E:
        if (!tile)
            break;
        // Shift+E puts the current event on the tile, Control+E makes the tile's event current,
        // and plain E asks the chooser, whose answer also becomes current.
        if (shiftDown()) {
            if (currentEvent_ != NoCellWord)
                changeTile(slot, tile->tileType, currentEvent_, "Tile Event");
        } else if (controlDown()) {
            currentEvent_ = tile->tileEvent;
        } else if (chooseEvent_) {
            const std::uint32_t chosen = chooseEvent_(tile->tileEvent);
            if (chosen != NoCellWord) {
                currentEvent_ = chosen;
                changeTile(slot, tile->tileType, chosen, "Tile Event");
            }
        }
        break;
    case Qt::Key_F:
        document_->brush.flipHorizontal();
        break;
    case Qt::Key_I:
        if (tile) {
            changeTile(slot, tile->tileType, tile->tileEvent ^ EventIlluminate, "Illuminate Tile");
        }
        break;
    case Qt::Key_T:
        if (!tile)
            break;
        if (shiftDown()) {
            changeTile(slot, 1, tile->tileEvent, "Tile Type");
        } else if (chooseTileType_) {
            const int chosen = chooseTileType_(tile->tileType);
            // Answers out of 0..127 (such as -1) keep the tile's type.
            if (chosen >= 0 && chosen <= 127)
                changeTile(slot, std::uint8_t(chosen), tile->tileEvent, "Tile Type");
        }
        break;
    default:
        break;
    }
}

void TilesView::viewDeactivated()
{
    // A selection left open is dropped without changing the brush, and the status bar is cleared.
    if (selecting_) {
        invalidateCells(selectionCells());
        selecting_ = false;
    }
    if (sink_)
        sink_->showPointerCell(-1, -1, -1, NoCellWord);
}

} // namespace tsl
