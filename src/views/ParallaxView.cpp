#include "views/ParallaxView.h"

#include "views/CaptionIcons.h"
#include "views/ViewCommandSink.h"

#include <QPainter>

#include <cstdio>

namespace tsl {

namespace {
constexpr int kViewportList = 1;
}

ParallaxView::ParallaxView(ViewCommandSink* sink, QWidget* parent)
    : CanvasView(CaptionDrag::RightColumn, parent), sink_(sink)
{
    addDropDown(kViewportList, "Select viewport size", 64, &viewports_, &viewport_);
    addSeparator();
    addIconButton(IconHelp, "Show help for the Parallax View");
}

std::string ParallaxView::captionText() const
{
    static const char* const kModes[] = {"", "[Absolute Mouse Scrolling]", "[Relative Mouse Scrolling]"};
    return std::string("w/ Background ") + kModes[mouseMode_];
}

void ParallaxView::drawCaptionText(QPainter& painter, const QRect& rect)
{
    painter.drawText(rect.adjusted(6, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(captionText().c_str()));
}

void ParallaxView::captionCommand(int id)
{
    if (id == kViewportList) {
        unsigned w = 0, h = 0;
        if (viewport_ > 0 && std::sscanf(viewports_[viewport_].c_str(), "%ux%u", &w, &h) == 2) {
            viewportWidth_ = int(w);
            viewportHeight_ = int(h);
        } else {
            viewportWidth_ = viewportHeight_ = -1;
        }
        update();
    } else if (sink_ && id == IconHelp) {
        sink_->showHelp("View_Parallax");
    }
}

} // namespace tsl
