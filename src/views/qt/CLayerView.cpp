/*
 * Implements the layer pane's caption row, zoom and display flags, and a placeholder grid for the
 * canvas. The constructor builds the caption buttons. OnCaptionCommand handles zoom and the two
 * toggles inside the view, and passes every other button to the ViewCommandSink as a menu command
 * id or a help topic. Zoom steps through tile sizes 32, 16, 8 and 4, and the tile size sets the
 * scroll line step, the content size (cells times tile size) and the percentage shown in the
 * caption. A null sink leaves zoom and toggles working but silences the other buttons and the
 * context menu.
 */
#include "views/qt/CLayerView.h"

#include "app/CommandIds.h"
#include "views/qt/CaptionIcons.h"
#include "views/qt/ViewCommandSink.h"

#include <QPainter>

#include <cstdio>

namespace tsl {

namespace {
// Ids for the two toggles, given to addToggle and tested in OnCaptionCommand.
enum ToggleId { ToggleMasks = 1, ToggleEvents = 2 };

// Indexed by button position: entry i is the tooltip of IconLayer1 + i, and that button selects
// layer i + 1.
const char* const kLayerTooltips[8] = {
    "Switch to Foreground layer #2", "Switch to Foreground layer #1", "Switch to Sprite foreground layer",
    "Switch to Sprite layer", "Switch to Background layer #1", "Switch to Background layer #2",
    "Switch to Background layer #3", "Switch to Background layer",
};
} // namespace

CLayerView::CLayerView(ViewCommandSink* sink, QWidget* parent)
    : CTSLView(CaptionDrag::None, parent), sink_(sink)
{
    // One scroll line is one cell at the current zoom.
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
    // The toggles get the flags' addresses, so showMask_ and showEvents_ are what the buttons
    // show.
    addToggle(ToggleMasks, "Switch between showing Mask or Tiles", "Masks", &showMask_);
    addToggle(ToggleEvents, "Toggle showing of Events on top of the layer", "Events", &showEvents_);
    addSeparator();
    addIconButton(IconHelp, "Show help for the Layer View");
}

void CLayerView::setTileSize(int size)
{
    // Any other size is ignored with no change, so the view cannot sit between the four zoom
    // levels.
    if (size != 4 && size != 8 && size != 16 && size != 32)
        return;
    tileSize_ = size;
    // Keeps the line step at one cell after the zoom changes, as the constructor set it.
    setLineStep(size);
    refresh();
}

void CLayerView::setShowEvents(bool on)
{
    showEvents_ = on;
    update();
}

void CLayerView::setShowMask(bool on)
{
    showMask_ = on;
    update();
}

void CLayerView::setLayer(const std::string& name, int widthCells, int heightCells, bool tileX, bool tileY)
{
    layerName_ = name;
    widthCells_ = widthCells;
    heightCells_ = heightCells;
    tileX_ = tileX;
    tileY_ = tileY;
    refresh();
}

std::string CLayerView::captionText() const
{
    std::string text = "Layer " + layerName_;
    // At full size (32) no zoom mark is added.
    if (tileSize_ != 32) {
        char zoom[32];
        // The percentage is relative to 32 pixels: 16 gives 50%, 8 gives 25% and 4 gives 12.5%,
        // which %g prints without trailing zeros.
        std::snprintf(zoom, sizeof zoom, "  [%g%%]", tileSize_ * 3.125);
        text += zoom;
    }
    if (tileX_)
        text += "  [Tile X]";
    if (tileY_)
        text += "  [Tile Y]";
    return text;
}

void CLayerView::DrawCaptionText(QPainter& painter, const QRect& rect)
{
    painter.drawText(rect.adjusted(6, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(captionText().c_str()));
}

void CLayerView::OnCaptionCommand(int id)
{
    // Zoom and toggles are tested before the sink, so they work without one; at 32 Zoom In and at
    // 4 Zoom Out fail their first test and fall further down the chain.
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

void CLayerView::UpdateContentSize()
{
    // Content size in pixels: for example, 256 cells at tile size 16 give 4096.
    setContentSize(widthCells_ * tileSize_, heightCells_ * tileSize_);
}

void CLayerView::paintCanvas(QPainter& painter, const QRect& client)
{
    // Until the cells are drawn, a faint grid shows the layer's extent.
    painter.fillRect(client, QColor(16, 16, 20));
    const ScrollModel::Point pos = scroll().position();
    // The grid stops at the layer's right edge when that edge is inside the client area; the edge
    // is at left + cells × tile − scroll x.
    const int right = std::min(client.right(), client.left() + widthCells_ * tileSize_ - pos.x);
    const int bottom = std::min(client.bottom(), client.top() + heightCells_ * tileSize_ - pos.y);
    painter.setPen(QColor(40, 40, 52));
    // Lines start at the cell boundary at or before the client edge: with scroll x 40 and tile 32
    // the first candidate is left − 8, which is skipped, and the first line drawn is at left + 24.
    for (int x = client.left() - pos.x % tileSize_; x <= right; x += tileSize_)
        if (x >= client.left())
            painter.drawLine(x, client.top(), x, bottom);
    for (int y = client.top() - pos.y % tileSize_; y <= bottom; y += tileSize_)
        if (y >= client.top())
            painter.drawLine(client.left(), y, right, y);
}

void CLayerView::OnCanvasRButtonDown(int x, int y, Qt::KeyboardModifiers)
{
    if (sink_)
        sink_->popupMenu(ViewCommandSink::ContextMenu::Layers, mapToGlobal(clientRect().topLeft() + QPoint(x, y)));
}

} // namespace tsl
