#pragma once
// The small pictures of the caption buttons, drawn as vector glyphs so they
// stay sharp at any screen scale. Views pass these ids to addIconButton.
#include <QPainter>
#include <QRect>

namespace tsl {

enum CaptionIcon : int {
    IconHelp = 300,
    IconZoomIn,
    IconZoomOut,
    IconLayerProperties,
    IconSearchReplace,
    IconLayer1, // IconLayer1 + n for layers 1..8
    IconLayer8 = IconLayer1 + 7,
    IconErase,
    IconTilesetManager,
    IconDelete,
};

// Draws the icon centred in `rect` in the given colour; unknown ids draw a dot.
void drawCaptionIcon(QPainter& painter, int iconId, const QRect& rect, const QColor& colour);

} // namespace tsl
