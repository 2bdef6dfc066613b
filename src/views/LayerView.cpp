#include "views/LayerView.h"

#include "commands/CommandIds.h"
#include "level/LevelDocument.h"
#include "views/SurfaceImage.h"
#include "views/CaptionIcons.h"
#include "views/ViewCommandSink.h"

#include <QPainter>

#include <cstdio>

namespace tsl {

namespace {
enum ToggleId { ToggleMasks = 1, ToggleEvents = 2 };

const char* const kLayerTooltips[8] = {
    "Switch to Foreground layer #2", "Switch to Foreground layer #1", "Switch to Sprite foreground layer",
    "Switch to Sprite layer", "Switch to Background layer #1", "Switch to Background layer #2",
    "Switch to Background layer #3", "Switch to Background layer",
};
} // namespace

LayerView::LayerView(ViewCommandSink* sink, QWidget* parent)
    : CanvasView(CaptionDrag::None, parent), sink_(sink)
{
    setLineStep(tileSize_);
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
    if (size != 4 && size != 8 && size != 16 && size != 32)
        return;
    // The content point at the centre of the view stays in place.
    const QRect client = clientRect();
    const ScrollModel::Point pos = scroll().position();
    const std::int64_t centreX = (std::int64_t(pos.x) + client.width() / 2) * 32 / tileSize_;
    const std::int64_t centreY = (std::int64_t(pos.y) + client.height() / 2) * 32 / tileSize_;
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
    layerIndex_ = index;
    layerName_ = name;
    widthCells_ = widthCells;
    heightCells_ = heightCells;
    tileX_ = tileX;
    tileY_ = tileY;
    refresh();
}

std::string LayerView::captionText() const
{
    std::string text = "Layer " + layerName_;
    if (tileSize_ != 32) {
        char zoom[32];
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
    painter.drawText(rect.adjusted(6, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(captionText().c_str()));
}

void LayerView::captionCommand(int id)
{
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
    setContentSize(widthCells_ * tileSize_, heightCells_ * tileSize_);
}

LayerView::CellRange LayerView::cellsIn(const QRect& area, const QRect& client) const
{
    const ScrollModel::Point pos = scroll().position();
    const Layer& layer = document_->layer(layerIndex_);
    const int size = tileSize_;
    CellRange range;
    range.firstColumn = (pos.x + area.left() - client.left()) / size;
    range.firstRow = (pos.y + area.top() - client.top()) / size;
    range.lastColumn = std::min<int>(int(layer.width()) - 1, (pos.x + area.right() - client.left()) / size);
    range.lastRow = std::min<int>(int(layer.height()) - 1, (pos.y + area.bottom() - client.top()) / size);
    return range;
}

std::uint32_t LayerView::shownWord(const Layer& layer, int column, int row, std::uint32_t now) const
{
    std::uint32_t word = layer.tile(std::uint32_t(column), std::uint32_t(row));
    if (word & TileAnimated) // its frame of this moment
        word = document_->animTile(int(tileIndex(TileWord(word)) % AnimTileCount)).currentFrame(now);
    return word;
}

void LayerView::paintCanvas(QPainter& painter, const QRect& client)
{
    if (!document_ || !frameBuffer_ || client.isEmpty()) {
        painter.fillRect(client, QColor(16, 16, 20));
        return;
    }
    // The exposed cells are composed from the tile cache into one frame
    // buffer, and the exposed part of it is blitted once.
    const QRect exposed = painter.clipBoundingRect().toAlignedRect().intersected(client);
    if (exposed.isEmpty())
        return;
    const TileCache& cache = document_->tileCache;
    if (frameBuffer_->width() != client.width() || frameBuffer_->height() != client.height() ||
        frameBuffer_->depth() != cache.stripDepth())
        frameBuffer_->create(client.width(), client.height(), cache.stripDepth());
    frameBuffer_->fill(Rgb{0, 0, 0});
    const ScrollModel::Point pos = scroll().position();
    const Layer& layer = document_->layer(layerIndex_);
    const int size = tileSize_;
    const int level = size == 32 ? 0 : size == 16 ? 1 : size == 8 ? 2 : 3;
    const std::uint32_t now = this->now();
    const CellRange cells = cellsIn(exposed, client);
    if (shownFrames_.size() > 4096)
        shownFrames_.clear();
    for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
        for (int column = cells.firstColumn; column <= cells.lastColumn; ++column) {
            const std::uint32_t word = shownWord(layer, column, row, now);
            if (layer.tile(std::uint32_t(column), std::uint32_t(row)) & TileAnimated)
                shownFrames_[std::uint32_t(row) * layer.width() + std::uint32_t(column)] = word;
            if (word == 0 || (word & TileAnimated))
                continue;
            cache.copyCached(int(tileIndex(TileWord(word))), level, (word & TileMirrored) != 0, *frameBuffer_,
                             column * size - pos.x, row * size - pos.y, RasterOp::Copy);
        }
    }
    painter.drawImage(exposed.topLeft(), imageOf(*frameBuffer_), exposed.translated(-client.topLeft()));
}

void LayerView::redrawAnimatedTiles()
{
    if (!document_ || document_->animTileCount() == 0)
        return;
    const QRect client = clientRect();
    if (client.isEmpty() || !isVisible())
        return;
    const ScrollModel::Point pos = scroll().position();
    const Layer& layer = document_->layer(layerIndex_);
    const std::uint32_t now = this->now();
    const CellRange cells = cellsIn(client, client);
    for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
        const TileWord* words = layer.tileRow(std::uint32_t(row));
        for (int column = cells.firstColumn; column <= cells.lastColumn; ++column) {
            if (!(words[column] & TileAnimated))
                continue;
            const std::uint32_t word = shownWord(layer, column, row, now);
            const auto shown = shownFrames_.find(std::uint32_t(row) * layer.width() + std::uint32_t(column));
            if (shown != shownFrames_.end() && shown->second == word)
                continue;
            // Only the cell whose frame changed is repainted.
            update(QRect(client.left() + column * tileSize_ - pos.x, client.top() + row * tileSize_ - pos.y,
                         tileSize_, tileSize_).intersected(client));
        }
    }
}

void LayerView::canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers)
{
    if (sink_)
        sink_->popupMenu(ViewCommandSink::ContextMenu::Layers, mapToGlobal(clientRect().topLeft() + QPoint(x, y)));
}

void LayerView::setDocument(LevelDocument* document)
{
    if (document == document_)
        return;
    document_ = document;
    frameBuffer_ = document ? std::make_unique<DibSurface>(document->prompter()) : nullptr;
    update();
}

void LayerView::canvasMouseMove(int x, int y, Qt::MouseButtons)
{
    if (!sink_)
        return;
    const ScrollModel::Point pos = scroll().position();
    const int column = (x + pos.x) / tileSize_;
    const int row = (y + pos.y) / tileSize_;
    if (!document_ || column >= widthCells_ || row >= heightCells_) {
        sink_->showPointerCell(-1, -1, -1, NoCellWord);
        return;
    }
    const Layer& layer = document_->layer(layerIndex_);
    if (std::uint32_t(column) >= layer.width() || std::uint32_t(row) >= layer.height()) {
        sink_->showPointerCell(-1, -1, -1, NoCellWord);
        return;
    }
    const TileWord word = layer.tile(std::uint32_t(column), std::uint32_t(row));
    const int tileType = (word & TileAnimated) ? -1 : document_->tileset.slots[tileIndex(word)].tileType;
    const std::uint32_t event = layer.isSpriteLayer() ? layer.event(std::uint32_t(column), std::uint32_t(row))
                                                      : NoCellWord;
    sink_->showPointerCell(column, row, tileType, event);
}

void LayerView::viewDeactivated()
{
    if (sink_)
        sink_->showPointerCell(-1, -1, -1, NoCellWord);
}

} // namespace tsl
