#include "views/AnimTilesView.h"

#include "views/CaptionIcons.h"
#include "views/ViewCommandSink.h"

#include <QPainter>

namespace tsl {

AnimTilesView::AnimTilesView(ViewCommandSink* sink, QWidget* parent)
    : CanvasView(CaptionDrag::LeftColumn, parent), sink_(sink)
{
    addIconButton(IconDelete, "Delete selected frame or AnimTile");
    addSeparator();
    addIconButton(IconHelp, "Show help for the AnimTiles View");
}

void AnimTilesView::drawCaptionText(QPainter& painter, const QRect& rect)
{
    painter.drawText(rect.adjusted(6, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Don't Look Here"));
}

void AnimTilesView::captionCommand(int id)
{
    if (sink_ && id == IconHelp)
        sink_->showHelp("View_AnimTiles");
}

} // namespace tsl
