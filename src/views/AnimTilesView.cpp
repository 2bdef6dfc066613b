/*
 * Draws and edits the level's animated tiles as a grid of 32-pixel cells. Row r is animated tile
 * r: column 0 holds its live preview, columns 1..n its frames and column n+1 an empty append cell,
 * and the row after the last tile holds the new-tile cell. Painting goes into an off-screen
 * DibSurface the size of the client area, which is then copied to the widget. The frame each
 * preview last showed is remembered, so idle redraws touch only previews whose frame changed.
 * Selection lives in the document, and each edit goes through the level edit functions and then
 * animationsChanged.
 */
#include "views/AnimTilesView.h"

#include "drawing/CellBlit.h"
#include "level/AnimTileEdits.h"
#include "level/LevelDocument.h"
#include "views/CaptionIcons.h"
#include "views/SurfaceImage.h"
#include "views/ViewCommandSink.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace tsl {

namespace {
const Rgb kBackground{32, 24, 80};
const Rgb kAppendCell{24, 24, 48};
const Rgb kSelectedAppendCell{231, 231, 207};
} // namespace

AnimTilesView::AnimTilesView(ViewCommandSink* sink, QWidget* parent)
    : CanvasView(CaptionDrag::LeftColumn, parent), sink_(sink)
{
    // Arrow keys then scroll by one cell.
    setLineStep(kCell);
    addIconButton(IconDelete, "Delete selected frame or AnimTile");
    addSeparator();
    addIconButton(IconHelp, "Show help for the AnimTiles View");
}

void AnimTilesView::setDocument(LevelDocument* document)
{
    if (document == document_)
        return;
    document_ = document;
    // The buffer is made with the document's prompter, so it is remade for each document and
    // dropped when there is none.
    frameBuffer_ = document ? std::make_unique<DibSurface>(document->prompter()) : nullptr;
    refresh();
}

void AnimTilesView::drawCaptionText(QPainter& painter, const QRect& rect)
{
    drawCaptionTitle(painter, rect, QStringLiteral("Don't Look Here"));
}

void AnimTilesView::captionCommand(int id)
{
    if (id == IconDelete)
        deleteSelection();
    else if (sink_ && id == IconHelp)
        sink_->showHelp("View_AnimTiles");
}

void AnimTilesView::updateContentSize()
{
    int widest = 0;
    int used = 0;
    if (document_) {
        // Width is the longest frame list of any slot plus the preview and append columns. Height
        // is one row per used tile plus the new-tile row. Five tiles with at most three frames
        // give 160 x 192 pixels.
        for (int slot = 0; slot < AnimTileCount; ++slot)
            widest = std::max(widest, document_->animTile(slot).frameCount());
        used = document_->animTileCount();
    }
    setContentSize((widest + 2) * kCell, (used + 1) * kCell);
}

QRect AnimTilesView::cellRect(int column, int row) const
{
    const ScrollModel::Point pos = scroll().position();
    const QRect client = clientRect();
    // A cell's origin minus the scroll position: column 1, row 2 at scroll (10, 40) lands 22 and
    // 24 pixels into the client area.
    return QRect(client.left() + column * kCell - pos.x, client.top() + row * kCell - pos.y, kCell, kCell);
}

void AnimTilesView::paintFrameCell(std::uint32_t word, int x, int y, bool inverted)
{
    // Only the tile index bits of the word are drawn, and a selected cell is shown inverted.
    document_->tileCache.copyCached(int(word & TileIndexMask), 0, false, *frameBuffer_, x, y,
                                    inverted ? RasterOp::Invert : RasterOp::Copy);
}

void AnimTilesView::paintCanvas(QPainter& painter, const QRect& client)
{
    if (!document_ || !frameBuffer_ || client.isEmpty()) {
        painter.fillRect(client, QColor(kBackground.r, kBackground.g, kBackground.b));
        return;
    }
    const TileCache& cache = document_->tileCache;
    // The buffer is remade only when the client size or the tile cache's depth changes.
    if (frameBuffer_->width() != client.width() || frameBuffer_->height() != client.height() ||
        frameBuffer_->depth() != cache.stripDepth())
        frameBuffer_->create(client.width(), client.height(), cache.stripDepth());
    frameBuffer_->fill(kBackground);
    const ScrollModel::Point pos = scroll().position();
    const AnimCellSelection& selection = document_->animSelection;
    const std::uint32_t now = this->now();
    const int used = document_->animTileCount();
    // Only visible rows are drawn: scroll y 40 with a 100-pixel client gives rows 1 to 4, capped
    // at the new-tile row.
    const int firstRow = pos.y / kCell;
    const int lastRow = std::min(used, (pos.y + client.height()) / kCell);
    const int firstColumn = pos.x / kCell;
    const int lastColumn = (pos.x + client.width()) / kCell;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = row * kCell - pos.y;
        auto selected = [&](int column) { return selection.set && selection.row == row && selection.column == column; };
        // This row has a single cell, drawn only while column 0 is in view and the slot limit is
        // not reached.
        if (row == used) { // the new-tile row
            if (row < AnimTileCount && firstColumn == 0)
                fillRect(*frameBuffer_, -pos.x, y, kCell, kCell, selected(0) ? kSelectedAppendCell : kAppendCell);
            continue;
        }
        const AnimTile& anim = document_->animTile(row);
        const int frames = anim.frameCount();
        // Columns stop at frames + 1, the append cell, even when more of the view is visible.
        for (int column = firstColumn; column <= std::min(lastColumn, frames + 1); ++column) {
            const int x = column * kCell - pos.x;
            if (column == 0) {
                const std::uint32_t frame = anim.currentFrame(now);
                // The recorded frame lets redrawPreviews tell when the animation has moved on.
                shownFrames_[std::size_t(row)] = frame;
                paintFrameCell(frame, x, y, selected(0));
            } else if (column <= frames) {
                paintFrameCell(anim.frame(column - 1), x, y, selected(column));
            } else {
                fillRect(*frameBuffer_, x, y, kCell, kCell, selected(column) ? kSelectedAppendCell : kAppendCell);
            }
        }
    }
    painter.drawImage(client.topLeft(), imageOf(*frameBuffer_));
}

bool AnimTilesView::redrawPreviews()
{
    if (!document_ || !isVisible())
        return false;
    bool previewInView = false;
    const std::uint32_t now = this->now();
    const int used = document_->animTileCount();
    const QRect client = clientRect();
    for (int row = 0; row < used; ++row) {
        // Previews scrolled out of view are neither counted nor repainted.
        const QRect cell = cellRect(0, row).intersected(client);
        if (cell.isEmpty())
            continue;
        previewInView = true;
        if (document_->animTile(row).currentFrame(now) != shownFrames_[std::size_t(row)])
            update(cell);
    }
    return previewInView;
}

void AnimTilesView::canvasLeftButtonDown(int x, int y, Qt::KeyboardModifiers)
{
    if (!document_)
        return;
    const ScrollModel::Point pos = scroll().position();
    // Negative offsets are clamped to 0, so the cell numbers are never negative.
    const int column = std::max(x + pos.x, 0) / kCell;
    const int row = std::max(y + pos.y, 0) / kCell;
    if (sink_)
        sink_->showPointerCell(column, row, -1, NoCellWord);
    const int used = document_->animTileCount();
    AnimCellSelection& selection = document_->animSelection;
    // Any cell up to a used row's append cell can be selected, as can column 0 of the new-tile
    // row. Any other click changes nothing and skips the repaint.
    if (row < used && column <= document_->animTile(row).frameCount() + 1) {
        selection = {true, column, row};
        if (column == 0) // the animated tile becomes the brush
            document_->brush.fromTileRange(1, 1, TileAnimated + std::uint32_t(row), document_->tileset);
    } else if (row == used && row < AnimTileCount && column == 0) {
        selection = {true, 0, row};
    } else {
        return;
    }
    update();
}

void AnimTilesView::canvasRightButtonDown(int, int, Qt::KeyboardModifiers)
{
    if (!document_ || !editProperties_)
        return;
    const AnimCellSelection& selection = document_->animSelection;
    // Only a selected preview of a used row opens the editor.
    if (!selection.set || selection.column != 0 || selection.row >= document_->animTileCount())
        return;
    // The dialog edits a copy, so cancelling leaves the slot untouched. The views update only when
    // setAnimTiming reports true.
    AnimTile edited = document_->animTile(selection.row);
    if (!editProperties_(edited))
        return;
    if (setAnimTiming(*document_, selection.row, edited))
        animationsChanged();
}

void AnimTilesView::canvasKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete)
        deleteSelection();
    else if (event->key() == Qt::Key_C)
        copySelection();
}

void AnimTilesView::deleteSelection()
{
    if (document_ && removeAtSelection(*document_, document_->animSelection))
        animationsChanged();
}

void AnimTilesView::copySelection()
{
    if (document_ && copySelectedSlot(*document_, document_->animSelection))
        animationsChanged();
}

void AnimTilesView::animationsChanged()
{
    // refresh recomputes the content size, since rows or frames may have been added or removed.
    refresh();
    if (sink_)
        sink_->levelDataChanged();
}

} // namespace tsl
