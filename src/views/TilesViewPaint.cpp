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
#include "views/ViewResources.h"

#include <QFontMetrics>
#include <QPainter>

namespace tsl {

namespace {

const Rgb kBackground{32, 24, 80};

QRgb eventLabelColour(std::uint32_t event)
{
    switch ((event >> 8) & 3) {
    case 1: return qRgb(255, 255, 0);
    case 2: return qRgb(255, 0, 0);
    case 3: return qRgb(255, 0, 255);
    default: return qRgb(255, 255, 255);
    }
}

} // namespace

void TilesView::drawTypeLabel(int type)
{
    const QFont& font = ViewResources::get().cellLabel;
    const QFontMetrics metrics(font);
    // The first ten characters, shortened until the name fits in the cell.
    QString name = QString::fromLatin1(typeNames_ ? typeNames_->name(type).c_str() : "").left(10);
    while (!name.isEmpty() && metrics.horizontalAdvance(name) >= 32)
        name.chop(1);
    QImage image = imageOf(*cell_);
    QPainter painter(&image);
    painter.setFont(font);
    const int width = metrics.horizontalAdvance(name);
    const int top = 9;
    painter.setPen(Qt::black);
    painter.drawText(17 - width / 2, top + 1 + metrics.ascent(), name);
    painter.setPen(Qt::white);
    painter.drawText(16 - width / 2, top + metrics.ascent(), name);
    painter.end(); // the pixels are read again right after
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
            labels_.draw(*cell_, id, definition.labelLine1, definition.labelLine2, eventLabelColour(tile.tileEvent));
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
}

} // namespace tsl
