// Painting of the tile palette. Plain tiles are block copies from the tile
// cache; a tile with an overlay (its default event or its type as a label
// over the darkened tile, or its mask) is composed on the 32 x 32 cell
// surface first.
#include "drawing/CellBlit.h"
#include "drawing/TileDrawing.h"
#include "level/LevelDocument.h"
#include "level/TileTypeNames.h"
#include "views/SurfaceImage.h"
#include "views/TilesView.h"

#include <QPainter>
#include <QPen>

namespace tsl {

namespace {

const Rgb kBackground{32, 24, 80};

} // namespace

void TilesView::drawTypeLabel(int type)
{
    // The whole name, on two lines when it has several words and is too
    // wide for one (cutting it to the width left "Wat" of "Water").
    const std::pair<std::string, std::string> lines = labelLinesOf(typeNames_ ? typeNames_->name(type) : std::string());
    typeLabels_.draw(*cell_, std::uint32_t(type), lines.first, lines.second, qRgb(255, 255, 255));
}
void TilesView::paintTile(int slot, int x, int y, bool inverted)
{
    const RasterOp op = inverted ? RasterOp::Invert : RasterOp::Copy;
    const TileRecord& tile = document_->tileset.slots[std::size_t(slot)];
    const bool labelled = (overlay_ == OverlayEvent && eventId(tile.tileEvent) != 0) ||
                          (overlay_ == OverlayTileType && tile.tileType != 0);
    if (overlay_ == OverlayMasks) {
        drawMask(tile, *cell_, false);
    } else if (labelled) {
        drawOpaque(tile, document_->tileCache.colourTables(), cell_->bits(), cell_->stride(), false);
        cell_->darken();
        if (overlay_ == OverlayEvent) {
            const std::uint32_t id = eventId(tile.tileEvent);
            const EventDefinition& definition = document_->eventDefinitions.definition(id);
            eventLabels_.draw(*cell_, id, definition.labelLine1, definition.labelLine2,
                              eventLabelColour(tile.tileEvent));
        } else {
            drawTypeLabel(tile.tileType);
        }
    } else {
        document_->tileCache.copyCached(slot, 0, false, *frameBuffer_, x, y, op);
        return;
    }
    blitCell(*cell_, TileSize, *frameBuffer_, x, y, op);
}

void TilesView::paintCanvas(QPainter& painter, const QRect& client)
{
    // Beyond the ten columns and below the last tile the palette shows its
    // background colour.
    if (!document_ || !frameBuffer_ || !cell_ || client.isEmpty()) {
        painter.fillRect(client, QColor(kBackground.r, kBackground.g, kBackground.b));
        return;
    }
    const TileCache& cache = document_->tileCache;
    if (frameBuffer_->width() != client.width() || frameBuffer_->height() != client.height() ||
        frameBuffer_->depth() != cache.stripDepth())
        frameBuffer_->create(client.width(), client.height(), cache.stripDepth());
    frameBuffer_->fill(kBackground);
    const ScrollModel::Point pos = scroll().position();
    const int count = shownTiles();
    const QRect selection = selecting_ ? selectionCells() : QRect();
    // A last row that is not full shows the tiles it has (they can be
    // picked like any other), then the background.
    const int lastRow = std::min((pos.y + client.height()) / 32, (count - 1) / kColumns);
    for (int row = pos.y / 32; row <= lastRow; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (column + kColumns * row < count)
                paintTile(column + kColumns * row, column * 32 - pos.x, row * 32 - pos.y,
                          selection.contains(column, row));
    painter.drawImage(client.topLeft(), imageOf(*frameBuffer_));
    // The brush's own tiles: a black and a white line, seen on any tile.
    const QRect framed = framedCells();
    if (!framed.isEmpty()) {
        const QRect outer(client.left() + framed.left() * 32 - pos.x, client.top() + framed.top() * 32 - pos.y,
                          framed.width() * 32, framed.height() * 32);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(outer.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(outer.adjusted(1, 1, -2, -2));
    }
}

QRect TilesView::framedCells() const
{
    if (!framed_)
        return {};
    return QRect(int(framed_->firstSlot % kColumns), int(framed_->firstSlot / kColumns), framed_->width,
                 framed_->height);
}

void TilesView::followBrush()
{
    std::optional<TileBrush::PaletteBlock> now;
    if (document_ && document_->brush.valid())
        now = document_->brush.paletteBlock();
    if (now == framed_)
        return;
    invalidateCells(framedCells());
    framed_ = now;
    invalidateCells(framedCells());
}

} // namespace tsl
