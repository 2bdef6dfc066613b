#include "views/TilesView.h"

#include "commands/CommandIds.h"
#include "level/LevelDocument.h"
#include "views/SurfaceImage.h"
#include "views/CaptionIcons.h"
#include "views/ViewCommandSink.h"

#include <QPainter>

namespace tsl {

namespace {
enum DropDownId { TilesetList = 1, OverlayList = 2 };
}

TilesView::TilesView(ViewCommandSink* sink, QWidget* parent)
    : CanvasView(CaptionDrag::None, parent), sink_(sink)
{
    setLineStep(32);
    addDropDown(TilesetList, "Select tile set to use for current level", 130, &tilesets_, &tilesetIndex_);
    addSeparator();
    addIconButton(IconTilesetManager, "Bring up Tile Set Manager", true);
    addSeparator();
    addDropDown(OverlayList, "Select overlay data for tiles", 64, &overlays_, &overlay_);
    addSeparator();
    addIconButton(IconHelp, "Show help for the Tiles View");
}

void TilesView::setOverlay(int mode)
{
    if (mode >= 0 && mode < int(overlays_.size())) {
        overlay_ = mode;
        update();
    }
}

void TilesView::setTilesets(std::vector<std::string> names, int selected)
{
    tilesets_ = std::move(names);
    tilesetIndex_ = selected;
    update();
}

void TilesView::setTileCount(int count)
{
    tileCount_ = count;
    refresh();
}

void TilesView::drawCaptionText(QPainter& painter, const QRect& rect)
{
    painter.drawText(rect.adjusted(6, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Tileset "));
}

void TilesView::captionCommand(int id)
{
    if (id == OverlayList)
        update();
    else if (sink_ && id == TilesetList && tilesetIndex_ >= 0 && tilesetIndex_ < int(tilesets_.size()))
        sink_->tilesetChosen(tilesetIndex_, tilesets_[std::size_t(tilesetIndex_)]);
    else if (sink_ && id == IconTilesetManager)
        sink_->viewCommand(cmd::TilesetOrganizer);
    else if (sink_ && id == IconHelp)
        sink_->showHelp("View_Tiles");
}

void TilesView::updateContentSize()
{
    const int rows = (tileCount_ + kColumns - 1) / kColumns;
    setContentSize(kColumns * 32, rows * 32, true, false);
}

void TilesView::canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers)
{
    if (sink_)
        sink_->popupMenu(ViewCommandSink::ContextMenu::Tiles, mapToGlobal(clientRect().topLeft() + QPoint(x, y)));
}

void TilesView::paintCanvas(QPainter& painter, const QRect& client)
{
    // Beyond the ten columns and below the last tile the palette shows its
    // background colour.
    const Rgb background{32, 24, 80};
    if (!document_ || !frameBuffer_ || client.isEmpty()) {
        painter.fillRect(client, QColor(background.r, background.g, background.b));
        return;
    }
    const TileCache& cache = document_->tileCache;
    if (frameBuffer_->width() != client.width() || frameBuffer_->height() != client.height() ||
        frameBuffer_->depth() != cache.stripDepth())
        frameBuffer_->create(client.width(), client.height(), cache.stripDepth());
    frameBuffer_->fill(background);
    const ScrollModel::Point pos = scroll().position();
    const int count = std::min<int>(tileCount_, TileSlotCount);
    const int lastRow = std::min((pos.y + client.height()) / 32, (count - 1) / kColumns);
    for (int row = pos.y / 32; row <= lastRow; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int slot = column + kColumns * row;
            if (slot < count)
                cache.copyCached(slot, 0, false, *frameBuffer_, column * 32 - pos.x, row * 32 - pos.y, RasterOp::Copy);
        }
    painter.drawImage(client.topLeft(), imageOf(*frameBuffer_));
}

void TilesView::setDocument(LevelDocument* document)
{
    if (document == document_)
        return;
    document_ = document;
    frameBuffer_ = document ? std::make_unique<DibSurface>(document->prompter()) : nullptr;
    update();
}

void TilesView::canvasMouseMove(int x, int y, Qt::MouseButtons)
{
    if (!sink_)
        return;
    const ScrollModel::Point pos = scroll().position();
    const int column = (x + pos.x) / 32;
    const int row = (y + pos.y) / 32;
    const int slot = column + kColumns * row;
    if (!document_ || column >= kColumns || slot >= std::min<int>(tileCount_, TileSlotCount)) {
        sink_->showPointerCell(-1, -1, -1, NoCellWord);
        return;
    }
    // The cursor cell, and the tile's own type and default event.
    const TileRecord& tile = document_->tileset.slots[std::size_t(slot)];
    sink_->showPointerCell(column, row, tile.tileType, tile.tileEvent);
}

void TilesView::viewDeactivated()
{
    if (sink_)
        sink_->showPointerCell(-1, -1, -1, NoCellWord);
}

} // namespace tsl
