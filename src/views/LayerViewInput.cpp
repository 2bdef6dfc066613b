// Editing in the layer view: the cursor and the brush preview, painting with
// the left button, Tab-drag panning, the selection and the keys, and the
// event commands of the Layers menu.
#include "commands/CommandIds.h"
#include "drawing/CellLine.h"
#include "level/LevelDocument.h"
#include "views/LayerView.h"
#include "views/ViewCommandSink.h"

#include <QKeyEvent>

#include <algorithm>

namespace tsl {

// True only when a document is set and the current layer has nonzero width and height. The clamps
// to width - 1 and height - 1 further down depend on this.
bool LayerView::hasLayer() const
{
    return document_ && document_->layer(layerIndex_).width() > 0 && document_->layer(layerIndex_).height() > 0;
}

QPoint LayerView::cursorCell() const
{
    // cursor_ holds content pixels that moveCursor keeps non-negative, so integer division gives
    // the cell. For example, at tile size 16, x = 40 is column 2.
    return QPoint(cursor_.x() / tileSize_, cursor_.y() / tileSize_);
}

bool LayerView::cursorInsideLayer() const
{
    if (!document_)
        return false;
    const Layer& layer = document_->layer(layerIndex_);
    const QPoint cell = cursorCell();
    // The unsigned casts are reached only after both non-negative checks pass, so the comparison
    // with the layer size is exact.
    return cell.x() >= 0 && cell.y() >= 0 && std::uint32_t(cell.x()) < layer.width() &&
           std::uint32_t(cell.y()) < layer.height();
}

QRect LayerView::selectionCells() const
{
    // Orders the anchor and end into one rectangle that includes both corners, whatever way the
    // block was dragged. Anchor (5,2) with end (3,4) gives columns 3..5 and rows 2..4.
    return QRect(QPoint(std::min(anchor_.x(), end_.x()), std::min(anchor_.y(), end_.y())),
                 QPoint(std::max(anchor_.x(), end_.x()), std::max(anchor_.y(), end_.y())));
}

QRect LayerView::previewCells() const
{
    // While a block is being selected, the preview is that block. Otherwise it is the brush's
    // footprint at the cursor cell, or a single cell when there is no usable brush.
    if (selecting_)
        return selectionCells();
    const TileBrush* brush = document_ ? &document_->brush : nullptr;
    if (brush && brush->valid() && brush->width() > 0 && brush->height() > 0)
        return QRect(cursorCell(), QSize(brush->width(), brush->height()));
    return QRect(cursorCell(), QSize(1, 1));
}

void LayerView::invalidateCells(const QRect& cells)
{
    if (cells.isEmpty())
        return;
    const QRect client = clientRect();
    const ScrollModel::Point pos = scroll().position();
    const std::int64_t size = tileSize_;
    // In 64 bits: a brush or an undo rectangle may reach far past the view.
    const std::int64_t left = client.left() + cells.left() * size - pos.x;
    const std::int64_t top = client.top() + cells.top() * size - pos.y;
    const std::int64_t right = left + std::int64_t(cells.width()) * size;
    const std::int64_t bottom = top + std::int64_t(cells.height()) * size;
    // Each edge is clamped to the client area, up to one past its last pixel, before narrowing to
    // int. Right and bottom then step back by one because QRect corners are inclusive, so a block
    // wholly outside the view becomes empty and is skipped.
    const QRect area(QPoint(int(std::clamp<std::int64_t>(left, client.left(), client.right() + 1)),
                            int(std::clamp<std::int64_t>(top, client.top(), client.bottom() + 1))),
                     QPoint(int(std::clamp<std::int64_t>(right, client.left(), client.right() + 1)) - 1,
                            int(std::clamp<std::int64_t>(bottom, client.top(), client.bottom() + 1)) - 1));
    if (!area.isEmpty())
        update(area);
}

bool LayerView::staleMessage() const
{
    // A message from before the last level was read belongs to the level
    // that was shown then (the click that opened the file).
    return document_ && pointerMessageTime() < document_->loadMessageTime();
}

void LayerView::feedStatus()
{
    if (!sink_)
        return;
    const QPoint cell = cursorCell();
    // Outside the layer the status gets -1 for the cell and the tile type, and NoCellWord for the
    // event.
    if (!cursorInsideLayer()) {
        sink_->showPointerCell(-1, -1, -1, NoCellWord);
        return;
    }
    const Layer& layer = document_->layer(layerIndex_);
    const TileWord word = layer.tile(std::uint32_t(cell.x()), std::uint32_t(cell.y()));
    // An animated cell has no single tileset slot, so it reports tile type 0.
    const int tileType = (word & TileAnimated) ? 0 : document_->tileset.slots[tileIndex(word)].tileType;
    const std::uint32_t event =
        layer.isSpriteLayer() ? layer.event(std::uint32_t(cell.x()), std::uint32_t(cell.y())) : NoCellWord;
    sink_->showPointerCell(cell.x(), cell.y(), tileType, event);
}

void LayerView::moveCursor(int contentX, int contentY)
{
    // The old cell and the old preview are read before cursor_ changes, so the old preview can be
    // repainted away. Moving within one cell while the preview is already shown returns early with
    // no repaint.
    const QPoint oldCell = cursorCell();
    const QRect oldPreview = previewCells();
    const bool wasShown = preview_;
    cursor_ = QPoint(std::max(contentX, 0), std::max(contentY, 0));
    preview_ = true;
    if (cursorCell() == oldCell && wasShown)
        return;
    invalidateCells(oldPreview);
    if (selecting_ && hasLayer()) {
        const Layer& layer = document_->layer(layerIndex_);
        invalidateCells(selectionCells());
        // The selection end stays inside the layer even when the pointer leaves it. The block is
        // repainted both before and after the change, so the part it loses and the part it gains
        // are both redrawn.
        end_ = QPoint(std::clamp(cursorCell().x(), 0, int(layer.width()) - 1),
                      std::clamp(cursorCell().y(), 0, int(layer.height()) - 1));
        invalidateCells(selectionCells());
    }
    invalidateCells(previewCells());
}

void LayerView::canvasMouseMove(int x, int y, Qt::MouseButtons buttons)
{
    if (!document_ || staleMessage())
        return;
    if (panning_) {
        panTo(x, y);
        return;
    }
    const ScrollModel::Point pos = scroll().position();
    const QPoint from = cursor_;
    // Pointer coordinates are relative to the client area; adding the scroll position turns them
    // into content pixels.
    moveCursor(x + pos.x, y + pos.y);
    feedStatus();
    // A released button ends the stroke. So does a press that started a Tab pan, through
    // pressPanned_, even after Tab is let go; that press never paints.
    if (!(buttons & Qt::LeftButton) || pressPanned_) {
        endStroke();
        return;
    }
    if (!stroking_) { // the button came down outside the view, or this is the click
        startStroke();
        pasteBrushAt(cursorCell());
        return;
    }
    // Dragging paints every cell between the last position and this one,
    // however far apart the two pointer messages are.
    const std::vector<GridCell> cells = cellsAlongLine(from.x(), from.y(), cursor_.x(), cursor_.y(), tileSize_);
    // Index 0 is skipped, because the previous position was already painted by the message before
    // this one.
    for (std::size_t i = 1; i < cells.size(); ++i)
        pasteBrushAt(QPoint(int(cells[i].x), int(cells[i].y)));
}

void LayerView::startStroke()
{
    // Everything the stroke paints until the button comes up is one undo step.
    stroking_ = true;
    // The step stays open until endStroke. endStroke returns early when no stroke is open, so
    // button-up, focus loss and deactivation can all call it safely.
    document_->beginEdit("Paint");
}

void LayerView::endStroke()
{
    if (!stroking_)
        return;
    stroking_ = false;
    if (document_)
        document_->endEdit();
}

void LayerView::canvasLeftButtonDown(int x, int y, Qt::KeyboardModifiers)
{
    if (!document_ || staleMessage())
        return;
    if (tabDown_) {
        // Tab + drag: the content point under the pointer stays under it.
        const ScrollModel::Point pos = scroll().position();
        panning_ = true;
        pressPanned_ = true;
        panGrip_ = QPoint(x + pos.x, y + pos.y);
        // The grab keeps move and button-up messages coming to this view while the pointer is
        // outside it. panTo ends the pan once the grab is lost.
        grabMouse();
        return;
    }
    // A stroke left open, such as one whose button-up came outside the view, is closed first, so
    // each click starts its own undo step. The move that follows then finds no stroke and paints
    // the clicked cell.
    endStroke();
    canvasMouseMove(x, y, Qt::LeftButton); // a click paints once
}

void LayerView::canvasLeftButtonUp(int, int, Qt::KeyboardModifiers)
{
    // Cleared on every button-up, so the next press can paint again.
    pressPanned_ = false;
    endStroke();
    if (panning_) {
        panning_ = false;
        releaseMouse();
    }
}

void LayerView::panTo(int x, int y)
{
    // The drag ends when Tab is let go or another window took the pointer.
    if (!tabDown_ || QWidget::mouseGrabber() != this) {
        panning_ = false;
        releaseMouse();
        return;
    }
    // The scroll is the grip minus the pointer, stopping at 0. With a grip of 300 and the pointer
    // at 100, the view scrolls to 200, which puts content pixel 300 back under the pointer.
    scrollTo(std::max(panGrip_.x() - x, 0), std::max(panGrip_.y() - y, 0));
    update();
}

void LayerView::canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers)
{
    // The menu opens at the click point, mapped from client coordinates to screen coordinates.
    if (sink_)
        sink_->popupMenu(ViewCommandSink::ContextMenu::Layers, mapToGlobal(clientRect().topLeft() + QPoint(x, y)));
}

void LayerView::viewDeactivated()
{
    // preview_ is cleared before the repaint is queued, so the brush no longer shows at the
    // cursor.
    if (preview_) {
        preview_ = false;
        invalidateCells(previewCells());
    }
    endSelecting();
    endStroke();
    if (panning_) {
        panning_ = false;
        releaseMouse();
    }
    if (sink_)
        sink_->showPointerCell(-1, -1, -1, NoCellWord);
}

void LayerView::endSelecting()
{
    if (!selecting_)
        return;
    invalidateCells(selectionCells());
    selecting_ = false;
}

void LayerView::pasteBrushAtCursor()
{
    pasteBrushAt(cursorCell());
}

void LayerView::pasteBrushAt(QPoint cell)
{
    if (!hasLayer() || !document_->brush.valid())
        return;
    if (stroking_ && !document_->undoStack().isOpen())
        document_->beginEdit("Paint"); // an undo during the drag closed the stroke's step: the rest is one more
    if (document_->brush.paste(*document_, layerIndex_, cell.x(), cell.y(), shiftDown()))
        invalidateCells(QRect(cell, QSize(document_->brush.width(), document_->brush.height())));
}

void LayerView::writeEvent(QPoint cell, std::uint32_t event)
{
    // Only the sprite layer holds events. NoCellWord, which grabEvent and the chooser use for "no
    // event", is never written.
    if (!document_ || layerIndex_ != SpriteLayerIndex || event == NoCellWord)
        return;
    // The repaint and the status update follow only when setCellEvent reports success.
    if (!document_->setCellEvent(layerIndex_, cell.x(), cell.y(), event, "Event"))
        return;
    invalidateCells(QRect(cell, QSize(1, 1)));
    feedStatus();
}

void LayerView::grabEvent()
{
    if (!document_ || layerIndex_ != SpriteLayerIndex)
        return;
    const QPoint cell = cursorCell();
    // Outside the layer, the held event becomes NoCellWord, which pasteEvent then ignores.
    currentEvent_ = cursorInsideLayer()
                        ? document_->layer(layerIndex_).event(std::uint32_t(cell.x()), std::uint32_t(cell.y()))
                        : NoCellWord;
}

void LayerView::pasteEvent()
{
    writeEvent(cursorCell(), currentEvent_);
}

void LayerView::selectEvent(const EventChooser& choose)
{
    if (!document_ || layerIndex_ != SpriteLayerIndex || !cursorInsideLayer())
        return;
    // The cell of this moment: the pointer may be elsewhere when the picker closes.
    const QPoint cell = cursorCell();
    // The chooser gets the cell's current event. Returning NoCellWord leaves both the cell and the
    // held event unchanged.
    const std::uint32_t chosen =
        choose(document_->layer(layerIndex_).event(std::uint32_t(cell.x()), std::uint32_t(cell.y())));
    if (chosen == NoCellWord)
        return;
    currentEvent_ = chosen;
    writeEvent(cell, chosen);
}

void LayerView::canvasKeyDown(QKeyEvent* event)
{
    if (!document_)
        return;
    TileBrush& brush = document_->brush;
    const QPoint cell = cursorCell();
    const bool sprite = layerIndex_ == SpriteLayerIndex;
    switch (event->key()) {
    case Qt::Key_Tab:
        // Tab only arms panning: the pan begins at the next left press and ends on Tab key-up or
        // when focus is lost.
        tabDown_ = true;
        break;
    case Qt::Key_Backspace: // an eraser of one cell
        endSelecting();
        // The preview is repainted before and after the brush changes, so both the old footprint
        // and the new one are redrawn.
        invalidateCells(previewCells());
        brush.fromTileRange(1, 1, 0, document_->tileset);
        invalidateCells(previewCells());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pasteBrushAtCursor();
        break;
    case Qt::Key_Shift:
        invalidateCells(previewCells()); // holes show as empty cells while Shift is held
        break;
    case Qt::Key_Space:
        endSelecting();
        invalidateCells(previewCells());
        brush.clear();
        break;
    case Qt::Key_B:
        // B toggles. The first press clears the brush and starts a block at the cursor cell. The
        // second press clamps the end into the layer and takes the block as the new brush.
        if (!selecting_) {
            invalidateCells(previewCells());
            brush.clear();
            anchor_ = end_ = cell;
            selecting_ = true;
            invalidateCells(selectionCells());
        } else if (hasLayer()) {
            const Layer& layer = document_->layer(layerIndex_);
            invalidateCells(selectionCells());
            end_ = QPoint(std::clamp(cell.x(), 0, int(layer.width()) - 1),
                          std::clamp(cell.y(), 0, int(layer.height()) - 1));
            selecting_ = false;
            const QRect block = selectionCells();
            brush.grab(layer, block.left(), block.top(), block.width(), block.height());
            invalidateCells(previewCells());
        }
        break;
    case Qt::Key_E:
        if (!sprite)
            break;
        // Shift+E writes the held event to the cell, Ctrl+E picks up the cell's event, and plain E
        // asks the sink for the SelectEvent command.
        if (shiftDown())
            writeEvent(cell, currentEvent_);
        else if (controlDown())
            grabEvent();
        else if (sink_)
            sink_->viewCommand(cmd::SelectEvent);
        break;
    case Qt::Key_F:
        brush.flipHorizontal();
        invalidateCells(previewCells());
        break;
    case Qt::Key_I:
        if (sprite && cursorInsideLayer()) {
            const EventWord word =
                document_->layer(layerIndex_).event(std::uint32_t(cell.x()), std::uint32_t(cell.y()));
            document_->setCellEvent(layerIndex_, cell.x(), cell.y(), word ^ EventIlluminate, "Illuminate");
            invalidateCells(QRect(cell, QSize(1, 1)));
            feedStatus();
        }
        break;
    case Qt::Key_Comma:
        endSelecting();
        if (cursorInsideLayer()) {
            invalidateCells(previewCells());
            // Takes the tile under the cursor as a 1 x 1 brush.
            brush.fromTileRange(1, 1, document_->layer(layerIndex_).tile(std::uint32_t(cell.x()), std::uint32_t(cell.y())),
                                document_->tileset);
            invalidateCells(previewCells());
        }
        break;
    default:
        break;
    }
}

void LayerView::focusOutEvent(QFocusEvent* event)
{
    CanvasView::focusOutEvent(event);
    // After focus is lost, the Tab key-up goes to another widget, so the flag is dropped here.
    // Otherwise the next left press would start a pan.
    tabDown_ = false;
    endStroke();
    if (panning_) {
        panning_ = false;
        releaseMouse();
    }
}

void LayerView::canvasKeyUp(QKeyEvent* event)
{
    // Auto-repeat releases arrive while the key is still held, so they must not end a pan or
    // redraw the Shift preview.
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Shift)
        invalidateCells(previewCells());
    else if (event->key() == Qt::Key_Tab) {
        tabDown_ = false;
        if (panning_) {
            panning_ = false;
            releaseMouse();
        }
    }
}

} // namespace tsl
