// Painting of the layer view. The exposed cells are composed into the
// view's one frame buffer, which is blitted once. A cell that shows only its
// tile is one block copy from the tile cache; a cell with a brush preview,
// an event label or the mask picture is composed on the 32 x 32 cell surface
// first, reduced to the tile size and copied. Labels are drawn once per
// text and colour (EventLabelCache), and a labelled cell without a preview
// is kept once composed (ComposedCellCache): a zoomed-out view of a large
// level shows a thousand of them.
#include "drawing/CellBlit.h"
#include "drawing/TileDrawing.h"
#include "level/LevelDocument.h"
#include "views/LayerView.h"
#include "views/SurfaceImage.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

namespace tsl {

namespace {


int zoomLevelOf(int size)
{
    return size == 32 ? 0 : size == 16 ? 1 : size == 8 ? 2 : 3;
}

template <int Size>
void copyRows32(const std::uint8_t* from, std::ptrdiff_t fromStride, std::uint8_t* to, std::ptrdiff_t toStride)
{
    for (int row = 0; row < Size; ++row, from += fromStride, to += toStride)
        std::memcpy(to, from, Size * 4);
}

// A square of 32-bit pixels, its size known to the compiler.
void copySquare(int size, const std::uint8_t* from, std::ptrdiff_t fromStride, std::uint8_t* to,
                std::ptrdiff_t toStride)
{
    switch (size) {
    case 4: return copyRows32<4>(from, fromStride, to, toStride);
    case 8: return copyRows32<8>(from, fromStride, to, toStride);
    case 16: return copyRows32<16>(from, fromStride, to, toStride);
    default: return copyRows32<32>(from, fromStride, to, toStride);
    }
}

// A square of kept pixels into a 32-bit frame, clipped, inverted for a selected cell.
void copyPixels(const std::uint32_t* pixels, int size, DibSurface& frame, int x, int y, bool inverted)
{
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + size, frame.width()), bottom = std::min(y + size, frame.height());
    for (int row = top; row < bottom; ++row) {
        const std::uint32_t* from = pixels + std::ptrdiff_t(row - y) * size - x;
        std::uint32_t* to = frame.row32(row);
        if (inverted)
            for (int column = left; column < right; ++column)
                to[column] = from[column] ^ 0xFFFFFFu;
        else if (right > left)
            std::memcpy(to + left, from + left, std::size_t(right - left) * 4);
    }
}

} // namespace

void LayerView::fillOutsideCells(const QRect& area, const CellRange& cells)
{
    // Whatever no cell covers lies outside the layer: the bands of the area
    // beside and below the cells (the cells start at its top left).
    const ScrollModel::Point pos = scroll().position();
    const QRect covered =
        cells.lastColumn < cells.firstColumn || cells.lastRow < cells.firstRow
            ? QRect()
            : QRect(QPoint(cells.firstColumn * tileSize_ - pos.x, cells.firstRow * tileSize_ - pos.y),
                    QPoint((cells.lastColumn + 1) * tileSize_ - pos.x - 1, (cells.lastRow + 1) * tileSize_ - pos.y - 1))
                  .intersected(area);
    auto fill = [this](const QRect& r) {
        if (!r.isEmpty())
            fillRect(*frameBuffer_, r.left(), r.top(), r.width(), r.height(), OutsideLayerColour);
    };
    if (covered.isEmpty()) {
        fill(area);
        return;
    }
    fill(QRect(QPoint(area.left(), area.top()), QPoint(area.right(), covered.top() - 1)));
    fill(QRect(QPoint(area.left(), covered.bottom() + 1), QPoint(area.right(), area.bottom())));
    fill(QRect(QPoint(area.left(), covered.top()), QPoint(covered.left() - 1, covered.bottom())));
    fill(QRect(QPoint(covered.right() + 1, covered.top()), QPoint(area.right(), covered.bottom())));
}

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
    labels_.draw(*cell_, id, definition.labelLine1, definition.labelLine2, eventLabelColour(event));
}

std::uint64_t LayerView::labelledCellKey(std::uint32_t slot, bool flip, std::uint32_t event, int level)
{
    std::uint32_t id = eventId(event);
    const bool generator = id == GeneratorEventId;
    if (generator)
        id = (event >> 12) & 0xFF;
    // The label as the event table has it now; a changed one makes the
    // cells composed with the old one useless.
    const EventDefinition& definition = document_->eventDefinitions.definition(id);
    labels_.refresh(id, definition.labelLine1, definition.labelLine2, eventLabelColour(event));
    composed_.validate(document_->tileCache.revision() << 32 ^ labels_.revision());
    return std::uint64_t(slot & TileIndexMask) | std::uint64_t(flip) << 10 | std::uint64_t(showMask_) << 11 |
           std::uint64_t(id) << 12 | std::uint64_t((event >> 8) & 3) << 20 | std::uint64_t(generator) << 22 |
           std::uint64_t(level) << 23;
}

void LayerView::composeCell(std::uint32_t slot, bool flip, const Preview& preview, std::uint32_t event, int x,
                            int y, bool inverted, const std::uint64_t* keepAs)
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
    if (keepAs)
        composed_.store(*keepAs, *cell_, tileSize_);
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
    const QRect area = exposed.translated(-client.topLeft());
    const ScrollModel::Point pos = scroll().position();
    const Layer& layer = document_->layer(layerIndex_);
    const bool eventsShown = showEvents_ && layer.isSpriteLayer();
    const QRect selection = selecting_ ? selectionCells() : QRect();
    const int size = tileSize_;
    const int level = zoomLevelOf(size);
    const std::uint32_t now = this->now();
    const CellRange cells = cellsIn(exposed, client);
    fillOutsideCells(area, cells);
    if (shownFrames_.size() > 4096)
        shownFrames_.clear();
    // What is the same for every cell, worked out once: a zoomed-out view
    // paints a hundred thousand cells.
    const bool previewing = preview_ && document_->brush.valid();
    const QRect previewArea = previewing ? previewCells() : QRect();
    bool fastCopies = frameBuffer_->valid() && frameBuffer_->depth() == 32 && cache.stripDepth() == 32;
    // The squares of slot t: strip t / 128, column t % 128; the mirrored ones below them.
    std::array<const std::uint8_t*, TileCache::StripsPerLevel> strips{};
    for (int k = 0; k < TileCache::StripsPerLevel; ++k) {
        const DibSurface& strip = cache.strip(level, k);
        fastCopies = fastCopies && strip.valid() && strip.stride() == cache.strip(level, 0).stride();
        strips[std::size_t(k)] = strip.bits();
    }
    const std::ptrdiff_t stripStride = cache.strip(level, 0).stride();
    const std::ptrdiff_t frameStride = frameBuffer_->stride();
    const int frameWidth = frameBuffer_->width(), frameHeight = frameBuffer_->height();
    for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
        const TileWord* words = layer.tileRow(std::uint32_t(row));
        const EventWord* events = eventsShown ? layer.events().data() + std::size_t(row) * layer.width() : nullptr;
        const int y = row * size - pos.y;
        const bool rowInside = y >= 0 && y + size <= frameHeight;
        std::uint8_t* frameRow = rowInside ? frameBuffer_->bits() + std::ptrdiff_t(y) * frameStride : nullptr;
        const bool rowSelected = row >= selection.top() && row <= selection.bottom();
        const bool rowPreviewed = row >= previewArea.top() && row <= previewArea.bottom();
        for (int column = cells.firstColumn; column <= cells.lastColumn; ++column) {
            const std::uint32_t word = words[column];
            // The mirror bit belongs to the cell, also when an animation supplies the frame.
            const bool flip = (word & TileMirrored) != 0;
            std::uint32_t slot = tileIndex(TileWord(word));
            if (word & TileAnimated) {
                const std::uint32_t frame = shownWord(layer, column, row, now);
                shownFrames_[std::uint32_t(row) * layer.width() + std::uint32_t(column)] = frame;
                slot = tileIndex(TileWord(frame));
            }
            const int x = column * size - pos.x;
            const bool inverted = rowSelected && column >= selection.left() && column <= selection.right();
            Preview preview;
            if (rowPreviewed && column >= previewArea.left() && column <= previewArea.right())
                preview = previewAt(column, row);
            std::uint32_t event = NoCellWord;
            if (events) {
                const std::uint32_t e = events[column];
                if (eventId(e) != 0 && e != NoCellWord)
                    event = e;
            }
            if (event != NoCellWord && !preview.shown && fastCopies) {
                // A labelled cell: composed once, then taken from the cache.
                const std::uint64_t key = labelledCellKey(slot, flip, event, level);
                if (const std::uint32_t* pixels = composed_.find(key))
                    copyPixels(pixels, size, *frameBuffer_, x, y, inverted);
                else
                    composeCell(slot, flip, preview, event, x, y, inverted, &key);
            } else if (preview.shown || event != NoCellWord || showMask_) {
                composeCell(slot, flip, preview, event, x, y, inverted);
            } else if (fastCopies && !inverted && rowInside && x >= 0 && x + size <= frameWidth &&
                       slot < std::uint32_t(TileSlotCount)) {
                // A whole square of a plain cell: straight from its strip.
                copySquare(size,
                           strips[slot / TileCache::SlotsPerStrip] + (flip ? size : 0) * stripStride +
                               std::ptrdiff_t(slot % TileCache::SlotsPerStrip) * size * 4,
                           stripStride, frameRow + x * 4, frameStride);
            } else {
                cache.copyCached(int(slot), level, flip, *frameBuffer_, x, y,
                                 inverted ? RasterOp::Invert : RasterOp::Copy);
            }
        }
    }
    painter.drawImage(exposed.topLeft(), imageOf(*frameBuffer_), area);
}

} // namespace tsl
