/*
 * Builds the tile palette's caption row and ties the pane to a level. The constructor lays out the
 * tileset and overlay drop-downs and the icon buttons, and captionCommand turns their clicks into
 * calls on the command sink. setDocument makes the frame and cell surfaces with the new document's
 * prompter. The scrollable height follows the tile count, in 32-pixel rows of ten.
 */
#include "views/TilesView.h"

#include "commands/CommandIds.h"
#include "level/LevelDocument.h"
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
    // One scroll step is one 32-pixel tile row.
    setLineStep(32);
    setMouseTracking(true);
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

int TilesView::shownTiles() const
{
    // Tiles past TileSlotCount are never drawn or picked, whatever count the level reports.
    return std::min<int>(tileCount_, TileSlotCount);
}

void TilesView::drawCaptionText(QPainter& painter, const QRect& rect)
{
    drawCaptionTitle(painter, rect, QStringLiteral("Tileset"));
}

void TilesView::captionCommand(int id)
{
    // The overlay drop-down was handed overlay_ itself, so a repaint is enough for paintTile to
    // use the new choice; the tileset choice is range-checked before its text is read.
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
    // Rows round up, so a part row still counts: 25 tiles give (25 + 9) / 10 = 3 rows, 96 pixels
    // high.
    const int rows = (tileCount_ + kColumns - 1) / kColumns;
    setContentSize(kColumns * 32, rows * 32, true, false);
}

void TilesView::setDocument(LevelDocument* document)
{
    if (document == document_)
        return;
    document_ = document;
    frameBuffer_ = document ? std::make_unique<DibSurface>(document->prompter()) : nullptr;
    cell_ = document ? std::make_unique<DibSurface>(document->prompter()) : nullptr;
    // The cell surface is always 32-bit, one tile in size, whatever depth the frame buffer takes
    // later.
    if (cell_)
        cell_->create(TileSize, TileSize, 32);
    // A selection or frame from the previous level no longer means anything, so both are dropped.
    selecting_ = false;
    framed_.reset();
    update();
}

} // namespace tsl
