// Painting of the layer view. The exposed cells are composed into the
// view's one frame buffer, which is blitted once. A cell that shows only its
// tile is one block copy from the tile cache; a cell with a brush preview,
// an event label or the mask picture is composed on the 32 x 32 cell surface
// first, reduced to the tile size and copied.
#include "drawing/CellBlit.h"
#include "drawing/TileDrawing.h"
#include "level/LevelDocument.h"
#include "views/LayerView.h"
#include "views/SurfaceImage.h"
#include "views/ViewResources.h"

#include <QFontMetrics>
#include <QPainter>

namespace tsl {

namespace {


int zoomLevelOf(int size)
{
    return size == 32 ? 0 : size == 16 ? 1 : size == 8 ? 2 : 3;
}

QColor labelColour(std::uint32_t event)
{
    switch ((event >> 8) & 3) {
    case 1: return QColor(255, 255, 0);
    case 2: return QColor(255, 0, 0);
    case 3: return QColor(255, 0, 255);
    default: return QColor(255, 255, 255);
    }
}

} // namespace

LayerView::Preview LayerView::previewAt(int column, int row) const
{
    Preview preview;
    const TileBrush& brush = document_->brush;
    if (!preview_ || !brush.valid())
        return preview;
    const QRect area = previewCells();
    if (!area.contains(column, row))
        return preview;
    const int c = column - area.left(), r = row - area.top();
    if (c >= brush.width() || r >= brush.height())
        return preview;
    std::uint32_t word = brush.tile(c, r);
    if (word == TileBrush::Hole) {
        if (!shiftDown())
            return preview;
        word = 0; // Shift paints holes as empty cells, and shows them so
    }
    const std::uint32_t flip = word & TileMirrored;
    if (word & TileAnimated) // an animated brush cell shows its first frame
        word = document_->animTile(int(tileIndex(TileWord(word)) % AnimTileCount)).frame(0);
    preview.shown = true;
    preview.word = (word & TileIndexMask) | flip;
    return preview;
}

void LayerView::drawEventLabel(std::uint32_t event)
{
    cell_->darken();
    std::uint32_t id = eventId(event);
    if (id == GeneratorEventId) {
        // A generator shows the event it makes.
        id = (event >> 12) & 0xFF;
        drawGeneratorMarker(*cell_, pixel32(GeneratorMarkerColour));
    }
    const EventDefinition& definition = document_->eventDefinitions.definition(id);
    QStringList lines{QString::fromLatin1(definition.labelLine1.c_str())};
    if (!definition.labelLine2.empty())
        lines << QString::fromLatin1(definition.labelLine2.c_str());
    QImage image = imageOf(*cell_);
    {
        QPainter painter(&image);
        const QFont& font = ViewResources::get().cellLabel;
        painter.setFont(font);
        const QFontMetrics metrics(font);
        int y = lines.size() == 2 ? 2 : 9;
        for (const QString& line : lines) {
            const int w = metrics.horizontalAdvance(line);
            const QRect shadow(17 - w / 2, y + 1, w + 2, 16);
            painter.setPen(Qt::black);
            painter.drawText(shadow, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, line);
            painter.setPen(labelColour(event));
            painter.drawText(shadow.translated(-1, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, line);
            y += 14;
        }
    } // the painter ends here: the text is in the pixels before they are read again
}

void LayerView::composeCell(std::uint32_t slot, bool flip, const Preview& preview, std::uint32_t event, int x,
                            int y, bool inverted)
{
    const TileRecord& tile = document_->tileset.slots[slot];
    const ColourTables& tables = document_->tileCache.colourTables();
    if (showMask_)
        drawMask(tile, *cell_, flip);
    else
        drawOpaque(tile, tables, cell_->bits(), cell_->stride(), flip);
    if (preview.shown)
        blendOver(document_->tileset.slots[tileIndex(TileWord(preview.word))], tables, *cell_,
                  (preview.word & TileMirrored) != 0);
    if (event != NoCellWord)
        drawEventLabel(event);
    if (tileSize_ < 32)
        reduceInPlace(*cell_, 32 / tileSize_);
    blitCell(*cell_, tileSize_, *frameBuffer_, x, y, inverted ? RasterOp::Invert : RasterOp::Copy);
}

void LayerView::paintCanvas(QPainter& painter, const QRect& client)
{
    if (!document_ || !frameBuffer_ || !cell_ || !cell_->valid() || client.isEmpty()) {
        painter.fillRect(client, QColor(16, 16, 20));
        return;
    }
    const QRect exposed = painter.clipBoundingRect().toAlignedRect().intersected(client);
    if (exposed.isEmpty())
        return;
    const TileCache& cache = document_->tileCache;
    if (frameBuffer_->width() != client.width() || frameBuffer_->height() != client.height() ||
        frameBuffer_->depth() != cache.stripDepth())
        frameBuffer_->create(client.width(), client.height(), cache.stripDepth());
    // Whatever no cell covers lies outside the layer.
    const QRect area = exposed.translated(-client.topLeft());
    fillRect(*frameBuffer_, area.left(), area.top(), area.width(), area.height(), OutsideLayerColour);

    const ScrollModel::Point pos = scroll().position();
    const Layer& layer = document_->layer(layerIndex_);
    const bool eventsShown = showEvents_ && layer.isSpriteLayer();
    const QRect selection = selecting_ ? selectionCells() : QRect();
    const int size = tileSize_;
    const int level = zoomLevelOf(size);
    const std::uint32_t now = this->now();
    const CellRange cells = cellsIn(exposed, client);
    if (shownFrames_.size() > 4096)
        shownFrames_.clear();
    for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
        for (int column = cells.firstColumn; column <= cells.lastColumn; ++column) {
            const std::uint32_t word = layer.tile(std::uint32_t(column), std::uint32_t(row));
            // The mirror bit belongs to the cell, also when an animation supplies the frame.
            const bool flip = (word & TileMirrored) != 0;
            std::uint32_t slot = tileIndex(TileWord(word));
            if (word & TileAnimated) {
                const std::uint32_t frame = shownWord(layer, column, row, now);
                shownFrames_[std::uint32_t(row) * layer.width() + std::uint32_t(column)] = frame;
                slot = tileIndex(TileWord(frame));
            }
            const int x = column * size - pos.x, y = row * size - pos.y;
            const bool inverted = selection.contains(column, row);
            const Preview preview = previewAt(column, row);
            std::uint32_t event = NoCellWord;
            if (eventsShown) {
                const std::uint32_t e = layer.event(std::uint32_t(column), std::uint32_t(row));
                if (eventId(e) != 0 && e != NoCellWord)
                    event = e;
            }
            if (!preview.shown && event == NoCellWord && !showMask_)
                cache.copyCached(int(slot), level, flip, *frameBuffer_, x, y,
                                 inverted ? RasterOp::Invert : RasterOp::Copy);
            else
                composeCell(slot, flip, preview, event, x, y, inverted);
        }
    }
    painter.drawImage(exposed.topLeft(), imageOf(*frameBuffer_), area);
}

} // namespace tsl
