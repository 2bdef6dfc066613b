#include "views/LayerView.h"

#include "commands/CommandIds.h"
#include "level/LevelDocument.h"
#include "views/CaptionIcons.h"
#include "views/ViewCommandSink.h"

#include <QPainter>

#include <cstdio>

namespace tsl {

namespace {
enum ToggleId { ToggleMasks = 1, ToggleEvents = 2 };

// Indexed by button order: the tooltip at i belongs to icon IconLayer1 + i, the button for layer
// index i.
const char* const kLayerTooltips[8] = {
    "Switch to Foreground layer #2", "Switch to Foreground layer #1", "Switch to Sprite foreground layer",
    "Switch to Sprite layer", "Switch to Background layer #1", "Switch to Background layer #2",
    "Switch to Background layer #3", "Switch to Background layer",
};
} // namespace

LayerView::LayerView(ViewCommandSink* sink, QWidget* parent)
    : CanvasView(CaptionDrag::None, parent), sink_(sink)
{
    // One scroll line is one cell at the current zoom.
    setLineStep(tileSize_);
    setMouseTracking(true);
    addIconButton(IconZoomIn, "Zoom In");
    addIconButton(IconZoomOut, "Zoom Out");
    addSeparator();
    addIconButton(IconLayerProperties, "Layer Properties");
    addIconButton(IconSearchReplace, "Search & Replace Events");
    addSeparator();
    for (int i = 0; i < 8; ++i)
        addIconButton(IconLayer1 + i, kLayerTooltips[i]);
    addSeparator();
    addIconButton(IconErase, "Erase Layer Contents");
    addSeparator();
    addToggle(ToggleMasks, "Switch between showing Mask or Tiles", "Masks", &showMask_);
    addToggle(ToggleEvents, "Toggle showing of Events on top of the layer", "Events", &showEvents_);
    addSeparator();
    addIconButton(IconHelp, "Show help for the Layer View");
}

void LayerView::setTileSize(int size)
{
    // Only the four sizes are accepted; a size already in use changes nothing.
    if ((size != 4 && size != 8 && size != 16 && size != 32) || size == tileSize_)
        return;
    // The content point at the centre of the view stays in place.
    const QRect client = clientRect();
    const ScrollModel::Point pos = scroll().position();
    // The centre is taken in full-size pixels: with the view scrolled to x 100, 400 pixels wide,
    // at size 16, it is (100 + 200) * 32 / 16 = 600, and at size 32 the view then scrolls to 600 -
    // 200 = 400.
    const std::int64_t centreX = (std::int64_t(pos.x) + client.width() / 2) * 32 / tileSize_;
    const std::int64_t centreY = (std::int64_t(pos.y) + client.height() / 2) * 32 / tileSize_;
    // The pointer stays where it is: its cell follows the new size.
    cursor_ = QPoint(int(std::int64_t(cursor_.x()) * size / tileSize_), int(std::int64_t(cursor_.y()) * size / tileSize_));
    tileSize_ = size;
    setLineStep(size);
    refresh();
    scrollTo(centreX * size / 32 - client.width() / 2, centreY * size / 32 - client.height() / 2);
}

void LayerView::setShowEvents(bool on)
{
    showEvents_ = on;
    update();
}

void LayerView::setShowMask(bool on)
{
    showMask_ = on;
    update();
}

void LayerView::setLayer(int index, const std::string& name, int widthCells, int heightCells, bool tileX, bool tileY)
{
    // Only a valid index other than the current one counts as a switch; a refresh of the same
    // layer keeps its selection and place.
    const bool switched = index != layerIndex_ && index >= 0 && index < int(layerPositions_.size());
    if (switched) {
        endSelecting();
        if (layerIndex_ >= 0 && layerIndex_ < int(layerPositions_.size())) {
            const ScrollModel::Point pos = scroll().position();
            // Stored at full size: x 80 at size 8 is kept as 320, and at size 16 comes back as
            // 160.
            layerPositions_[std::size_t(layerIndex_)] =
                QPoint(int(std::int64_t(pos.x) * 32 / tileSize_), int(std::int64_t(pos.y) * 32 / tileSize_));
        }
    }
    layerIndex_ = index;
    layerName_ = name;
    widthCells_ = widthCells;
    heightCells_ = heightCells;
    tileX_ = tileX;
    tileY_ = tileY;
    refresh(); // the new size clamps the position: a small layer would move every other one
    if (switched) {
        // A layer not left since the positions were forgotten keeps the place the refresh left.
        if (const std::optional<QPoint>& kept = layerPositions_[std::size_t(index)])
            scrollTo(std::int64_t(kept->x()) * tileSize_ / 32, std::int64_t(kept->y()) * tileSize_ / 32);
    }
}

void LayerView::forgetLayerPositions()
{
    // Every layer then starts afresh the next time it is shown.
    layerPositions_.fill(std::nullopt);
}

std::string LayerView::captionText() const
{
    std::string text = "Layer " + layerName_;
    if (tileSize_ != 32) {
        char zoom[32];
        // The size as a percentage of 32: 16 shows 50%, 8 shows 25% and 4 shows 12.5%.
        std::snprintf(zoom, sizeof zoom, "  [%g%%]", tileSize_ * 3.125);
        text += zoom;
    }
    if (tileX_)
        text += "  [Tile X]";
    if (tileY_)
        text += "  [Tile Y]";
    return text;
}

void LayerView::drawCaptionText(QPainter& painter, const QRect& rect)
{
    drawCaptionTitle(painter, rect, QString::fromLatin1(captionText().c_str()));
}

bool LayerView::captionButtonChosen(int iconId) const
{
    // The layer button matching the shown layer index is drawn as chosen.
    return iconId == IconLayer1 + layerIndex_;
}

void LayerView::captionCommand(int id)
{
    // Zoom steps stop at 32 and at 4; the other commands need a sink and are dropped without one,
    // and layer buttons pass a 1-based layer number.
    if (id == IconZoomIn && tileSize_ < 32)
        setTileSize(tileSize_ * 2);
    else if (id == IconZoomOut && tileSize_ > 4)
        setTileSize(tileSize_ / 2);
    else if (id == ToggleMasks || id == ToggleEvents)
        update();
    else if (!sink_)
        return;
    else if (id == IconLayerProperties)
        sink_->viewCommand(cmd::LayerProperties);
    else if (id == IconSearchReplace)
        sink_->viewCommand(cmd::ReplaceEvents);
    else if (id >= IconLayer1 && id <= IconLayer8)
        sink_->viewCommand(cmd::selectLayer(id - IconLayer1 + 1));
    else if (id == IconErase)
        sink_->viewCommand(cmd::ClearLayer);
    else if (id == IconHelp)
        sink_->showHelp("View_Layer");
}

void LayerView::updateContentSize()
{
    // The content is the layer's cell count times the current cell size, in pixels.
    setContentSize(widthCells_ * tileSize_, heightCells_ * tileSize_);
}

LayerView::CellRange LayerView::cellsIn(const QRect& area, const QRect& client) const
{
    const ScrollModel::Point pos = scroll().position();
    const Layer& layer = document_->layer(layerIndex_);
    const int size = tileSize_;
    CellRange range;
    // Content pixel over cell size: scrolled to x 40 with the area at the client's left edge and
    // size 16, the first column is 2. The last column and row are clamped to the layer, so a layer
    // with no cells yields an empty range.
    range.firstColumn = (pos.x + area.left() - client.left()) / size;
    range.firstRow = (pos.y + area.top() - client.top()) / size;
    range.lastColumn = std::min<int>(int(layer.width()) - 1, (pos.x + area.right() - client.left()) / size);
    range.lastRow = std::min<int>(int(layer.height()) - 1, (pos.y + area.bottom() - client.top()) / size);
    return range;
}

std::uint32_t LayerView::shownWord(const Layer& layer, int column, int row, std::uint32_t now) const
{
    std::uint32_t word = layer.tile(std::uint32_t(column), std::uint32_t(row));
    // The tile index modulo AnimTileCount picks the animated tile whose current frame is shown.
    if (word & TileAnimated) // its frame of this moment
        word = document_->animTile(int(tileIndex(TileWord(word)) % AnimTileCount)).currentFrame(now);
    return word;
}

bool LayerView::redrawAnimatedTiles()
{
    // Without animated tiles, or with nothing visible, there is nothing to redraw and the idle
    // work may stop.
    if (!document_ || document_->animTileCount() == 0)
        return false;
    const QRect client = clientRect();
    if (client.isEmpty() || !isVisible())
        return false;
    bool animatedInView = false;
    const ScrollModel::Point pos = scroll().position();
    const Layer& layer = document_->layer(layerIndex_);
    const std::uint32_t now = this->now();
    const CellRange cells = cellsIn(client, client);
    for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
        const TileWord* words = layer.tileRow(std::uint32_t(row));
        for (int column = cells.firstColumn; column <= cells.lastColumn; ++column) {
            if (!(words[column] & TileAnimated))
                continue;
            animatedInView = true;
            const std::uint32_t word = shownWord(layer, column, row, now);
            // Keyed by row * width + column; a cell whose recorded frame equals the current one is
            // left alone.
            const auto shown = shownFrames_.find(std::uint32_t(row) * layer.width() + std::uint32_t(column));
            if (shown != shownFrames_.end() && shown->second == word)
                continue;
            // Only the cell whose frame changed is repainted.
            update(QRect(client.left() + column * tileSize_ - pos.x, client.top() + row * tileSize_ - pos.y,
                         tileSize_, tileSize_).intersected(client));
        }
    }
    // True while any animated cell is in view, even when no frame changed this time.
    return animatedInView;
}

void LayerView::repaintCells(const CellRect& cells)
{
    // The cell rectangle is passed on unchanged as cell coordinates, not pixels.
    invalidateCells(QRect(cells.x, cells.y, cells.width, cells.height));
}

void LayerView::setDocument(LevelDocument* document)
{
    if (document == document_)
        return;
    document_ = document;
    // Composed cells belong to the old document's tiles and are dropped; both surfaces are remade
    // with the new document's prompter, or released when there is no document.
    composed_.clear();
    frameBuffer_ = document ? std::make_unique<DibSurface>(document->prompter()) : nullptr;
    cell_ = document ? std::make_unique<DibSurface>(document->prompter()) : nullptr;
    if (cell_)
        cell_->create(TileSize, TileSize, 32);
    // A selection cannot carry over to another document.
    selecting_ = false;
    update();
}

} // namespace tsl
